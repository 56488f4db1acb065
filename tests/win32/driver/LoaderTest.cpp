// What the program is given when it starts: the Windows of the stage, and the client library it loads.
#include "DriverHelpers.h"
#include "BuildConfig.h"
#include "ErrorReports.h"
#include "InProcessCall.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <psapi.h>

namespace {

using namespace std::chrono_literals;

// The Windows a stage stands for: TARSILO_WINE_KIND, as scripts/wine-prefix made its prefix.
struct WindowsKind {
    std::string name;
    DWORD major, minor, firstBuild, lastBuild;
    std::wstring servicePack;
    bool wow64;   // a 32-bit program runs through WoW64 on a 64-bit Windows, its DLLs in syswow64
};

WindowsKind stagesWindowsKind()
{
    const char* chosen = std::getenv("TARSILO_WINE_KIND");
    const std::string kind = chosen && *chosen ? chosen : "win10";
    if (kind == "win7")
        return {kind, 6, 1, 7601, 7601, L"Service Pack 1", false};
    return {kind, 10, 0, 10240, 0xffff, L"", true};
}

// Calls function(&block) on a thread of the program's own process; block is copied there and back.
template <class Block>
DWORD callInProcess(const Program& program, void* function, Block& block)
{
    return ::callInProcess(program.handle(), program.id(), function, &block, sizeof block);
}

void* systemFunction(const char* dll, const char* name)
{
    return reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA(dll), name));
}

std::string versionText(const OSVERSIONINFOW& version)
{
    std::string servicePack;
    for (const wchar_t* c = version.szCSDVersion; *c; ++c)
        servicePack += static_cast<char>(*c);
    return std::to_string(version.dwMajorVersion) + "." + std::to_string(version.dwMinorVersion) + "."
        + std::to_string(version.dwBuildNumber) + (servicePack.empty() ? "" : " " + servicePack);
}

TEST_F(Win32Shell, ProgramIsToldTheWindowsOfTheStagesKind)
{
    const WindowsKind kind = stagesWindowsKind();
    Program program;
    ASSERT_TRUE(program.started());
    const HWND form = program.waitForWindow("TForm1", "Tarsilo");
    ASSERT_NE(form, nullptr) << "no window, exit status " << program.waitForExit();

    // The window painted and its loop answering, so that the calls below find the program idle.
    DWORD_PTR answer = 0;
    ASSERT_NE(SendMessageTimeoutW(form, WM_NULL, 0, 0, SMTO_ABORTIFHUNG,
                                  static_cast<UINT>(std::chrono::milliseconds(patience).count()), &answer), 0);
    // What the program itself is told: the kernel's version, and GetVersionEx under its manifest.
    OSVERSIONINFOW kernel{}, api{};
    kernel.dwOSVersionInfoSize = api.dwOSVersionInfoSize = sizeof(OSVERSIONINFOW);
    ASSERT_EQ(callInProcess(program, systemFunction("ntdll.dll", "RtlGetVersion"), kernel), 0u);   // STATUS_SUCCESS
    ASSERT_NE(callInProcess(program, systemFunction("kernel32.dll", "GetVersionExW"), api), 0u);
    BOOL wow64 = FALSE;
    ASSERT_TRUE(IsWow64Process(program.handle(), &wow64));
    char wow64Folder[MAX_PATH] = {};
    const bool wow64FolderFound = GetSystemWow64DirectoryA(wow64Folder, sizeof wow64Folder) != 0;
    DWORD unused = 0;   // IsProcessDPIAware takes no argument; the thread's return value is its answer
    const bool dpiAware = callInProcess(program, systemFunction("user32.dll", "IsProcessDPIAware"), unused) == TRUE;

    std::printf("tarsilo.exe on %s: RtlGetVersion %s, GetVersionEx %s, %s, %s\n", kind.name.c_str(),
                versionText(kernel).c_str(), versionText(api).c_str(),
                wow64 ? "WoW64" : "no WoW64", dpiAware ? "DPI-aware" : "not DPI-aware");
    // Without the manifest's Windows 10 entry, Windows (and Wine) tell a program 6.2 at most.
    OSVERSIONINFOW driver{};
    driver.dwOSVersionInfoSize = sizeof driver;
    GetVersionExW(&driver);
    std::printf("  GetVersionEx of this driver (no manifest) on %s: %s\n", kind.name.c_str(), versionText(driver).c_str());
    for (const auto* function : {"kernel32.dll SetDefaultDllDirectories", "kernel32.dll GetTickCount64",
                                 "user32.dll SetProcessDpiAwarenessContext", "user32.dll GetDpiForWindow",
                                 "user32.dll SetProcessDPIAware"}) {
        const std::string entry = function;
        const std::string dll = entry.substr(0, entry.find(' ')), name = entry.substr(entry.find(' ') + 1);
        std::printf("  %s on %s: %s\n", name.c_str(), kind.name.c_str(),
                    LoadLibraryA(dll.c_str()) && systemFunction(dll.c_str(), name.c_str()) ? "provided" : "absent");
    }

    for (const OSVERSIONINFOW* seen : {&kernel, &api}) {
        EXPECT_EQ(seen->dwMajorVersion, kind.major) << kind.name;
        EXPECT_EQ(seen->dwMinorVersion, kind.minor) << kind.name;
        EXPECT_GE(seen->dwBuildNumber, kind.firstBuild) << kind.name;
        EXPECT_LE(seen->dwBuildNumber, kind.lastBuild) << kind.name;
        EXPECT_EQ(std::wstring(seen->szCSDVersion), kind.servicePack) << kind.name;
    }
    EXPECT_EQ(wow64 != FALSE, kind.wow64) << kind.name;
    EXPECT_EQ(wow64FolderFound, kind.wow64) << kind.name << " " << wow64Folder;
    EXPECT_TRUE(dpiAware) << kind.name << ": the manifest's DPI awareness was not applied";

    post(form, WM_CLOSE);
    EXPECT_EQ(program.waitForExit(), 0u);
}

std::wstring fileNameOf(const std::wstring& path)
{
    return path.substr(path.find_last_of(L'\\') + 1);
}

// The client library the program under test is shipped with: the one beside it.
std::wstring bundledLibrary()
{
    return folderOf(programPathW()) + L"\\libmariadb.dll";
}

std::vector<std::wstring> clientLibraryNames()
{
    std::vector<std::wstring> names;
    for (const char* name : buildconfig::clientLibraryNames)
        names.push_back(wideOf(name));
    return names;
}

bool isClientLibraryName(const std::wstring& fileName)
{
    for (const std::wstring& name : clientLibraryNames()) {
        if (_wcsicmp(fileName.c_str(), name.c_str()) == 0)
            return true;
    }
    return false;
}

// The files of the process's modules that carry a client library's name, as the process's loader lists them.
std::vector<std::wstring> clientLibrariesLoadedBy(DWORD processId)
{
    std::vector<std::wstring> found;
    const HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId);
    if (!process)
        return found;
    std::vector<HMODULE> modules(1024);
    DWORD needed = 0;
    if (EnumProcessModules(process, modules.data(), static_cast<DWORD>(modules.size() * sizeof(HMODULE)), &needed)) {
        modules.resize(std::min<std::size_t>(modules.size(), needed / sizeof(HMODULE)));
        for (HMODULE module : modules) {
            wchar_t path[MAX_PATH * 4];
            const DWORD length = GetModuleFileNameExW(process, module, path, MAX_PATH * 4);
            const std::wstring file(path, length);
            if (isClientLibraryName(fileNameOf(file)))
                found.push_back(file);
        }
    }
    CloseHandle(process);
    return found;
}

std::string shown(const std::vector<std::wstring>& files)
{
    std::string text;
    for (const std::wstring& file : files)
        text += (text.empty() ? "" : ", ") + utf8Of(file);
    return text.empty() ? "none" : text;
}

// The program's folder as a shop might name it (a space, "ñ", and a letter outside the ANSI code
// page); a working folder holding a copy of the client library under every name the program tries;
// and whatever the system folder is given.
class Win32ShellClientLibrary : public Win32Shell {
protected:
    void SetUp() override
    {
        Win32Shell::SetUp();
        for (const std::wstring& name : clientLibraryNames()) {
            ASSERT_EQ(GetFileAttributesW((systemFolder() + L"\\" + name).c_str()), INVALID_FILE_ATTRIBUTES)
                << "the system folder already holds " << utf8Of(name);
            ASSERT_TRUE(m_working.place(bundledLibrary(), name)) << utf8Of(m_working.path(name));
        }
        ASSERT_TRUE(m_program.place(programPathW(), L"tarsilo.exe")) << utf8Of(m_program.path(L"tarsilo.exe"));
    }

    Program start() { return Program(m_program.path(L"tarsilo.exe"), m_working.folder()); }

    PlacedFiles m_program{tempFolder(L"Tarsilo Baru \u00f1 \u011f")};
    PlacedFiles m_working{tempFolder(L"tarsilo-working")};
    PlacedFiles m_system{systemFolder()};
};

TEST_F(Win32ShellClientLibrary, TheBundledLibraryIsLoadedWhateverTheSystemAndWorkingFoldersHold)
{
    ASSERT_TRUE(m_program.place(bundledLibrary(), L"libmariadb.dll"));
    ASSERT_TRUE(m_system.place(bundledLibrary(), L"libmysql41.dll")) << "cannot write to " << utf8Of(systemFolder());
    const int before = updatesReceived();
    Program program = start();
    ASSERT_TRUE(program.started()) << GetLastError();
    const HWND form = program.waitForWindow("TForm1", "Tarsilo");
    ASSERT_NE(form, nullptr) << "no window, exit status " << program.waitForExit();
    const std::vector<std::wstring> loaded = clientLibrariesLoadedBy(program.id());
    std::cout << "client library loaded: " << shown(loaded) << std::endl;
    ASSERT_EQ(loaded.size(), 1u) << shown(loaded);
    EXPECT_EQ(_wcsicmp(loaded[0].c_str(), m_program.path(L"libmariadb.dll").c_str()), 0) << shown(loaded);

    const HWND button = button1Of(form);
    post(button, BM_CLICK);
    EXPECT_TRUE(updatesReach(before + 1, button));
    EXPECT_EQ(rowsWithTheUrl(), 2);
    post(form, WM_CLOSE);
    EXPECT_EQ(program.waitForExit(), 0u);
}

TEST_F(Win32ShellClientLibrary, WithoutTheBundledLibraryTheSystemFoldersOneIsTaken)
{
    ASSERT_TRUE(m_system.place(bundledLibrary(), L"libmysql41.dll")) << "cannot write to " << utf8Of(systemFolder());
    Program program = start();
    ASSERT_TRUE(program.started()) << GetLastError();
    const HWND form = program.waitForWindow("TForm1", "Tarsilo");
    ASSERT_NE(form, nullptr) << "no window, exit status " << program.waitForExit();
    const std::vector<std::wstring> loaded = clientLibrariesLoadedBy(program.id());
    std::cout << "client library loaded: " << shown(loaded) << std::endl;
    ASSERT_EQ(loaded.size(), 1u) << shown(loaded);
    EXPECT_EQ(_wcsicmp(fileNameOf(loaded[0]).c_str(), L"libmysql41.dll"), 0) << shown(loaded);
    EXPECT_NE(_wcsicmp(folderOf(loaded[0]).c_str(), m_working.folder().c_str()), 0) << shown(loaded);
    post(form, WM_CLOSE);
    EXPECT_EQ(program.waitForExit(), 0u);
}

TEST_F(Win32ShellClientLibrary, NoUsableLibraryBesideTheProgramFailsTheStartWithStatusOne)
{
    const struct {
        const char* placement;
        std::wstring library;   // put beside the program as libmariadb.dll; none when empty
    } cases[] = {
        {"bundled library missing", L""},
        {"library of the other processor", wideOf(windowsPath(OTHER_BITNESS_DLL))},
        {"library without the client functions", wideOf(windowsPath(INCOMPLETE_CLIENT_PATH))},
    };
    std::string list;
    for (const char* name : buildconfig::clientLibraryNames)
        list += (list.empty() ? "" : ", ") + std::string(name);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.placement);
        PlacedFiles beside(m_program.folder());
        if (!c.library.empty()) {
            ASSERT_TRUE(beside.place(c.library, L"libmariadb.dll")) << utf8Of(c.library);
        }
        Program program = start();
        ASSERT_TRUE(program.started()) << GetLastError();
        bool windowSeen = false;
        const HWND box = waitForStartupErrorBox(program, windowSeen);
        ASSERT_NE(box, nullptr) << "no Application Error box; exit status " << program.waitForExit();
        std::cout << c.placement << ": client library loaded: " << shown(clientLibrariesLoadedBy(program.id()))
                  << std::endl;
        const std::string text = boxText(box);
        const std::string start = "Exception Exception in module tarsilo.exe at ";
        ASSERT_EQ(text.rfind(start, 0), 0u) << text;
        const std::uintptr_t offset = std::strtoul(text.substr(start.size(), 8).c_str(), nullptr, 16);
        EXPECT_EQ(text, lastResortText("Exception", "tarsilo.exe", offset,
                                       "No dynamic library from the list " + list + " found"));
        post(GetDlgItem(box, IDOK), BM_CLICK);
        EXPECT_EQ(program.waitForExit(), 1u);
        EXPECT_FALSE(windowSeen) << "the main window was made";
    }
}

} // namespace

#include "Platform.h"
#include "PlantedMarkers.h"
#include "ProcessModules.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>
#include <windows.h>

namespace {

TEST(PlatformWindows, LoadLibraryReusesALoadedModuleAndFailsForAMissingOne)
{
    // kernel32.dll is already loaded in a Win32 process, so loading it again must give the same
    // module handle.
    void* kernel = platform::loadLibrary("kernel32.dll");
    ASSERT_EQ(kernel, GetModuleHandleA("kernel32.dll"));
    EXPECT_EQ(platform::findSymbol(kernel, "GetTickCount"),
              reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetTickCount")));
    EXPECT_EQ(platform::findSymbol(kernel, "tarsilo_no_such_function"), nullptr);
    EXPECT_EQ(platform::loadLibrary("tarsilo-absent-client.dll"), nullptr);
}

std::wstring moduleFullPathW(void* module)
{
    wchar_t path[MAX_PATH * 4];
    // A null module means the running executable. A failed call returns length 0 and so gives an
    // empty path.
    const DWORD length = GetModuleFileNameW(static_cast<HMODULE>(module), path, MAX_PATH * 4);
    return std::wstring(path, length);
}

std::wstring folderOf(const std::wstring& path)
{
    // The separator is dropped, so "C:\a\b.dll" gives "C:\a"; a path without a backslash comes
    // back whole.
    return path.substr(0, path.find_last_of(L'\\'));
}

// A working folder holding copies of the client library beside this test under the names the
// program tries, and one under a name found nowhere else; made current, and gone with this object.
class PlantedWorkingFolder {
public:
    PlantedWorkingFolder()
    {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        // The process id keeps the folders of test processes running at the same time apart.
        m_folder = std::wstring(temp) + L"tarsilo-planted-" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(m_folder.c_str(), nullptr);
        const std::wstring bundled = folderOf(moduleFullPathW(nullptr)) + L"\\libmariadb.dll";
        for (const wchar_t* name : {L"libmariadb.dll", L"libmysql41.dll", L"tarsilo-planted.dll"}) {
            const std::wstring copy = m_folder + L"\\" + name;
            // Only copies that succeeded are listed, so planted() shows whether the set is
            // complete and the destructor deletes just these.
            if (CopyFileW(bundled.c_str(), copy.c_str(), FALSE))
                m_files.push_back(copy);
        }
        // The buffer is reused here; the old working folder must be saved before it is changed.
        GetCurrentDirectoryW(MAX_PATH, temp);
        m_previous = temp;
        SetCurrentDirectoryW(m_folder.c_str());
    }
    ~PlantedWorkingFolder()
    {
        // The order matters: Windows does not remove a folder that is a process's current
        // directory, nor one that still holds files.
        SetCurrentDirectoryW(m_previous.c_str());
        for (const std::wstring& file : m_files)
            DeleteFileW(file.c_str());
        RemoveDirectoryW(m_folder.c_str());
    }
    PlantedWorkingFolder(const PlantedWorkingFolder&) = delete;
    PlantedWorkingFolder& operator=(const PlantedWorkingFolder&) = delete;

    std::size_t planted() const { return m_files.size(); }

private:
    std::wstring m_folder, m_previous;
    std::vector<std::wstring> m_files;
};

// Either way of restricting the search: a bare name comes from this program's folder, never from the
// working folder; a path is that file. Each case runs in a process of its own under CTest.
void expectLibrariesFromOwnFolderOnly(platform::LibrarySearch expected, bool allowDefaultDirectories)
{
    PlantedWorkingFolder planted;
    // Without all three copies, a failed load further down would prove nothing about the search.
    ASSERT_EQ(planted.planted(), 3u);
    EXPECT_EQ(platform::restrictLibrarySearch(allowDefaultDirectories), expected);

    void* client = platform::loadLibrary("libmariadb.dll");
    ASSERT_NE(client, nullptr);
    // A library of the same name lies in the working folder, so only the full path tells which of
    // the two was loaded.
    EXPECT_EQ(moduleFullPathW(client), folderOf(moduleFullPathW(nullptr)) + L"\\libmariadb.dll");
    EXPECT_NE(platform::findSymbol(client, "mysql_real_connect"), nullptr);
    // Each library is unloaded again; a copy still loaded from the planted folder could not be
    // deleted by its destructor.
    platform::unloadLibrary(client);

    // This name exists only in the working folder, so a non-null result would mean that folder was
    // searched.
    EXPECT_EQ(platform::loadLibrary("tarsilo-planted.dll"), nullptr) << "loaded from the working folder";
    void* byPath = platform::loadLibrary(".\\tarsilo-planted.dll");   // named as a path: that file
    ASSERT_NE(byPath, nullptr);
    platform::unloadLibrary(byPath);
    void* system = platform::loadLibrary("version.dll");
    ASSERT_NE(system, nullptr);
    wchar_t systemFolder[MAX_PATH];
    GetSystemDirectoryW(systemFolder, MAX_PATH);
    // The restricted search must still reach the system folder. Case is ignored because Windows
    // may spell the same folder in different ways.
    EXPECT_EQ(_wcsicmp(folderOf(moduleFullPathW(system)).c_str(), systemFolder), 0);
    platform::unloadLibrary(system);
}

// Which way the system offers is printed, so that a run on another Windows says which one it took.
TEST(PlatformWindows, LibrarySearchTakesTheDefaultDirectoriesWhereTheSystemHasThem)
{
    // The function is looked up at run time, as older systems do not export it.
    const bool available = GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories") != nullptr;
    std::cout << "library search: " << (available ? "SetDefaultDllDirectories" : "SetDllDirectoryW(L\"\") and full paths")
              << std::endl;
    expectLibrariesFromOwnFolderOnly(available ? platform::LibrarySearch::DefaultDirectories
                                               : platform::LibrarySearch::FullPathsOnly, true);
}

TEST(PlatformWindows, LibrarySearchWithoutTheDefaultDirectoriesStillSkipsTheWorkingFolder)
{
    // Passing false must lead to the full path method even where the system offers the default
    // directories.
    expectLibrariesFromOwnFolderOnly(platform::LibrarySearch::FullPathsOnly, false);
}

std::string utf8Of(const std::wstring& text)
{
    std::string converted(text.size() * 3, '\0');
    converted.resize(WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), converted.data(),
                                         static_cast<int>(converted.size()), nullptr, nullptr));
    return converted;
}

std::string shown(const std::vector<std::wstring>& files)
{
    std::string text;
    for (const std::wstring& file : files)
        text += (text.empty() ? "" : ", ") + utf8Of(file);
    return text.empty() ? "none" : text;
}

// The system libraries the client library imports that are no KnownDLLs, so that a copy beside
// it could be taken for them (its import table: objdump -p libmariadb.dll).
const std::vector<std::wstring> plantableImports = {L"crypt32.dll", L"bcrypt.dll", L"secur32.dll"};

// The client library in a folder of its own, as the program's, beside markers under the names of
// its plantable imports; loaded by full path, as the program loads the bundled one. CTest runs
// these cases with WINEDLLOVERRIDES preferring a native copy of those names.
void expectSystemImportsFromTheSystemFolder(bool allowDefaultDirectories)
{
    platform::restrictLibrarySearch(allowDefaultDirectories);
    PlantedMarkers beside(unusedTempFolder(L"tarsilo-program"), plantableImports);
    ASSERT_TRUE(beside.planted());
    ASSERT_TRUE(beside.add(folderOf(moduleFullPathW(nullptr)) + L"\\libmariadb.dll", L"libmariadb.dll"));
    for (const std::wstring& name : plantableImports)
        ASSERT_EQ(GetModuleHandleW(name.c_str()), nullptr) << utf8Of(name) << " loaded before the test";

    std::string path(MAX_PATH * 2, '\0');
    path.resize(WideCharToMultiByte(CP_ACP, 0, beside.folder().c_str(), -1, path.data(),
                                    static_cast<int>(path.size()), nullptr, nullptr) - 1);
    void* client = platform::loadLibrary(path + "\\libmariadb.dll");
    const DWORD error = GetLastError();
    // A marker fails its loading, and so the library's: the markers say which were taken.
    std::cout << "markers run: " << shown(beside.loaded()) << std::endl;
    EXPECT_EQ(beside.loaded(), std::vector<std::wstring>());
    ASSERT_NE(client, nullptr) << "error " << error;
    const std::vector<std::wstring> modules = modulesOf(GetCurrentProcess());
    for (const std::wstring& name : plantableImports) {
        const std::wstring loaded = moduleNamed(modules, name);
        std::cout << "module " << utf8Of(name) << ": " << (loaded.empty() ? "not loaded" : utf8Of(loaded)) << std::endl;
        EXPECT_TRUE(inSystemFolder(loaded)) << utf8Of(name) << " from " << (loaded.empty() ? "nowhere" : utf8Of(loaded));
    }
    EXPECT_NE(platform::findSymbol(client, "mysql_real_connect"), nullptr);
    platform::unloadLibrary(client);
}

TEST(PlatformWindowsPlanted, ClientLibraryTakesItsSystemImportsFromTheSystemFolder)
{
    expectSystemImportsFromTheSystemFolder(true);
}

// Wine always has SetDefaultDllDirectories; the way without it is taken here on purpose.
TEST(PlatformWindowsPlanted, WithoutTheDefaultDirectoriesTheSystemImportsStillComeFromTheSystemFolder)
{
    expectSystemImportsFromTheSystemFolder(false);
}

TEST(PlatformWindows, ExecutablePathIsTheFullWindowsPath)
{
    const std::string path = platform::executablePath();
    // Guards the substr below: the shortest path that passes has a drive letter, ":\" and one more
    // character.
    ASSERT_GT(path.size(), 3u);
    EXPECT_EQ(path.substr(1, 2), ":\\") << path;
    EXPECT_EQ(platform::fileNameOf(path), "win32_platform_test.exe");
}

TEST(PlatformWindows, FileNameIsThePartAfterTheLastSeparator)
{
    // Both kinds of slash separate, and whichever comes last counts: "C:\a\b/updater.exe" is cut
    // at the slash. A path ending in a separator has an empty name.
    const struct { const char* path; const char* name; } cases[] = {
        {"C:\\Program Files\\Sarvelo\\UPDATER.V2.EXE", "UPDATER.V2.EXE"},
        {"C:/tools/shop.tool.exe", "shop.tool.exe"},
        {"C:\\a/b\\updater.exe", "updater.exe"},
        {"C:\\a\\b/updater.exe", "updater.exe"},
        {"updater.exe", "updater.exe"},
        {"C:\\folder\\", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::fileNameOf(c.path), c.name) << c.path;
}

TEST(PlatformWindows, TextConversionsFollowTheSystemCodePages)
{
    // The same byte stands for different letters in other code pages, so the expected bytes hold
    // only for this pair.
    if (GetOEMCP() != 437 || GetACP() != 1252)
        GTEST_SKIP() << "expectations are for OEM 437 and ANSI 1252";
    // OEM 0x8E and 0x84 are A and a with diaeresis; ANSI has them at 0xC4 and 0xE4.
    EXPECT_EQ(platform::oemToAnsi("C:\\TOKO\\\x8E\x84.EXE"), "C:\\TOKO\\\xC4\xE4.EXE");
    EXPECT_EQ(platform::oemToAnsi(""), "");
    EXPECT_EQ(platform::lowerCaseByLocale("UPDATER.V2.EXE"), "updater.v2.exe");
    // In code page 1252 these are the capital umlauts A, O and U, which lie outside ASCII and need
    // the locale's own rules.
    EXPECT_EQ(platform::lowerCaseByLocale("\xC4\xD6\xDC-01"), "\xE4\xF6\xFC-01");
    // The explicit length of 3 keeps the zero byte in the string; the conversion must go by size
    // and not stop there.
    EXPECT_EQ(platform::lowerCaseByLocale(std::string("A\0B", 3)), std::string("a\0b", 3));
}

// Starts the probe beside this test with the given start-up information; returns its exit code.
DWORD showStateOfChild(DWORD flags, WORD showWindow)
{
    std::string probe = platform::executablePath();
    // Cuts off only the file name, so the folder and its trailing separator stay in front of the
    // probe's name.
    probe.replace(probe.size() - platform::fileNameOf(probe).size(), std::string::npos, "win32_show_state_probe.exe");
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = flags;
    startup.wShowWindow = showWindow;
    PROCESS_INFORMATION process{};
    // The quotes keep a path with spaces together as one argument.
    std::string commandLine = "\"" + probe + "\"";
    if (!CreateProcessA(probe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return 0xFFFFFFFF;
    // The exit code is final only after the process has ended. 0xFFFFFFFF marks a failure, because
    // 0 is a valid answer, SW_HIDE.
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 0xFFFFFFFF;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return exitCode;
}

TEST(PlatformWindows, StartupShowStateIsThePassedOneOrTheNormalDefault)
{
    // 10 is SW_SHOWDEFAULT: without the flag the passed value 3 must not come through. With the
    // flag, the probe returns the passed state itself: 3, 7 or 0.
    EXPECT_EQ(showStateOfChild(0, SW_SHOWMAXIMIZED), 10u) << "ignored without STARTF_USESHOWWINDOW";
    EXPECT_EQ(showStateOfChild(STARTF_USESHOWWINDOW, SW_SHOWMAXIMIZED), 3u);
    EXPECT_EQ(showStateOfChild(STARTF_USESHOWWINDOW, SW_SHOWMINNOACTIVE), 7u);
    EXPECT_EQ(showStateOfChild(STARTF_USESHOWWINDOW, SW_HIDE), 0u);
}

TEST(PlatformWindows, ModuleOffsetAndNameLocateCode)
{
    // Any function of this executable would do; its offset is its address minus the address where
    // the module is loaded.
    const void* own = reinterpret_cast<const void*>(&showStateOfChild);
    EXPECT_EQ(platform::moduleFileName(own), "win32_platform_test.exe");
    EXPECT_EQ(platform::moduleOffset(own),
              reinterpret_cast<std::uintptr_t>(own) - reinterpret_cast<std::uintptr_t>(GetModuleHandleA(nullptr)));

    const HMODULE kernel = GetModuleHandleA("kernel32.dll");
    const void* tick = reinterpret_cast<const void*>(GetProcAddress(kernel, "GetTickCount"));
    // Lower-cased first, since the system may report the module's name in capitals.
    EXPECT_EQ(platform::lowerCaseByLocale(platform::moduleFileName(tick)), "kernel32.dll");
    EXPECT_EQ(platform::moduleOffset(tick),
              reinterpret_cast<std::uintptr_t>(tick) - reinterpret_cast<std::uintptr_t>(kernel));

    // A null address lies in no module, so the offset falls back to 0.
    EXPECT_EQ(platform::moduleOffset(nullptr), 0u);
    EXPECT_EQ(platform::moduleFileName(nullptr), "win32_platform_test.exe") << "unknown code: the executable";
}

TEST(PlatformWindows, EnvironmentValueTellsAbsentFromSet)
{
    ASSERT_EQ(_putenv_s("TARSILO_PLATFORM_PROBE", "root"), 0);
    bool present = false;
    // The flag is needed because an absent variable also gives an empty string; the second half of
    // the test relies on it alone to tell the two apart.
    EXPECT_EQ(platform::environmentValue("TARSILO_PLATFORM_PROBE", &present), "root");
    EXPECT_TRUE(present);
    ASSERT_EQ(_putenv_s("TARSILO_PLATFORM_PROBE", ""), 0);   // removes it on Windows
    EXPECT_EQ(platform::environmentValue("TARSILO_PLATFORM_PROBE", &present), "");
    EXPECT_FALSE(present);
}

} // namespace

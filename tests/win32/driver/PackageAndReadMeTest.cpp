// What the shipped files carry (manifest, version), and the read-me's command lines, as a technician
// types them.
#include "DriverHelpers.h"

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

namespace {

using namespace std::chrono_literals;

// The data of a resource of the program's file, read as Explorer reads it: without running it.
std::string resourceOf(const std::string& path, LPCSTR name, LPCSTR type)
{
    const HMODULE image = LoadLibraryExA(windowsPath(path).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!image)
        return {};
    std::string data;
    if (HRSRC resource = FindResourceA(image, name, type)) {
        const auto* bytes = static_cast<const char*>(LockResource(LoadResource(image, resource)));
        data.assign(bytes, SizeofResource(image, resource));
    }
    FreeLibrary(image);
    return data;
}

TEST_F(Win32Shell, ManifestAsksForSystemDpiThemedControlsWindows7To11AndTheUsersRights)
{
    // The manifest Windows applies when it starts the program (resource 1 of type RT_MANIFEST).
    const std::string manifest = resourceOf(programPath(), MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
    ASSERT_FALSE(manifest.empty()) << "no manifest";
    const auto holds = [&](const std::string& text) { return manifest.find(text) != std::string::npos; };
    EXPECT_TRUE(holds("<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true</dpiAware>"));
    EXPECT_TRUE(holds("<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">system</dpiAwareness>"));
    EXPECT_TRUE(holds("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""));
    EXPECT_TRUE(holds("publicKeyToken=\"6595b64144ccf1df\""));
    EXPECT_TRUE(holds("<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>"));
    const char* supportedOs[] = {
        "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",   // Windows 7
        "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",   // Windows 8
        "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",   // Windows 8.1
        "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",   // Windows 10 and 11
    };
    for (const char* id : supportedOs)
        EXPECT_TRUE(holds("<supportedOS Id=\"" + std::string(id) + "\"/>")) << id;
}

TEST_F(Win32Shell, VersionResourceSaysWhatTheFileIs)
{
    const std::string path = windowsPath(programPath());
    DWORD ignored = 0;
    std::string data(GetFileVersionInfoSizeA(path.c_str(), &ignored), '\0');
    ASSERT_FALSE(data.empty()) << "no version resource";
    ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, static_cast<DWORD>(data.size()), data.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    const std::string version = TARSILO_VERSION;
    int major = 0, minor = 0, patch = 0;
    ASSERT_EQ(std::sscanf(version.c_str(), "%d.%d.%d", &major, &minor, &patch), 3) << version;
    EXPECT_EQ(fixed->dwFileVersionMS, static_cast<DWORD>(MAKELONG(minor, major)));
    EXPECT_EQ(fixed->dwFileVersionLS, static_cast<DWORD>(MAKELONG(0, patch)));
    EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
    EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

    // The strings in the language the file lists first, as Explorer's properties show them.
    struct Translation { WORD language, codePage; }* translation = nullptr;
    ASSERT_TRUE(VerQueryValueA(data.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length));
    char block[64];
    std::snprintf(block, sizeof block, "\\StringFileInfo\\%04x%04x\\", translation->language, translation->codePage);
    const auto value = [&](const std::string& name) {
        char* text = nullptr;
        UINT size = 0;
        return VerQueryValueA(data.data(), (block + name).c_str(), reinterpret_cast<void**>(&text), &size) && text
                   ? std::string(text) : std::string("(missing)");
    };
    EXPECT_EQ(value("ProductName"), "Tarsilo");
    EXPECT_EQ(value("FileDescription").rfind("Tarsilo", 0), 0u) << value("FileDescription");
    EXPECT_EQ(value("FileVersion"), version);
    EXPECT_EQ(value("ProductVersion"), version);
    EXPECT_EQ(value("OriginalFilename"), "tarsilo.exe");
    EXPECT_EQ(value("LegalCopyright"), "Copyright (c) 2026 the Tarsilo developers");
}

// The file's lines, CR LF or LF.
std::vector<std::string> linesOfFile(const std::wstring& path)
{
    std::vector<std::string> lines;
    FILE* file = _wfopen(path.c_str(), L"rb");
    if (!file)
        return lines;
    std::string text;
    char chunk[4096];
    for (std::size_t read; (read = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
        text.append(chunk, read);
    std::fclose(file);
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Every run of lines that are a command prompt's commands for the program: set "TARSILO_DB_...=..."
// and tarsilo.exe, written indented.
std::vector<std::vector<std::string>> commandBlocksOf(const std::vector<std::string>& lines)
{
    std::vector<std::vector<std::string>> blocks;
    bool inBlock = false;
    for (const std::string& line : lines) {
        const std::size_t start = line.find_first_not_of(' ');
        const std::string command = start == std::string::npos ? std::string() : line.substr(start);
        const bool isCommand = start > 0 && (command.rfind("set \"TARSILO_DB_", 0) == 0 || command == "tarsilo.exe");
        if (isCommand && !inBlock)
            blocks.emplace_back();
        if (isCommand)
            blocks.back().push_back(command);
        inBlock = isCommand;
    }
    return blocks;
}

// The value a line set "NAME=value" gives NAME.
std::string valueSetFor(const std::vector<std::string>& commands, const std::string& name)
{
    const std::string start = "set \"" + name + "=";
    for (const std::string& command : commands) {
        if (command.rfind(start, 0) == 0 && command.back() == '"')
            return command.substr(start.size(), command.size() - start.size() - 1);
    }
    return {};
}

// A visible main window of a process started from the given file.
HWND mainWindowOfProgram(const std::wstring& path, DWORD* processId)
{
    std::vector<HWND> windows;
    EnumWindows(addWindow, reinterpret_cast<LPARAM>(&windows));
    for (HWND window : windows) {
        if (!IsWindowVisible(window) || classOf(window) != "TForm1" || textOf(window) != "Tarsilo")
            continue;
        GetWindowThreadProcessId(window, processId);
        const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, *processId);
        if (!process)
            continue;
        wchar_t image[MAX_PATH * 4];
        DWORD length = MAX_PATH * 4;
        const bool same = QueryFullProcessImageNameW(process, 0, image, &length)
            && _wcsicmp(image, path.c_str()) == 0;
        CloseHandle(process);
        if (same)
            return window;
    }
    return nullptr;
}

// Runs with the unpacked package (TARSILO_WIN32_EXE): its read-me beside its tarsilo.exe.
class Win32ShellPackage : public Win32Shell {};

TEST_F(Win32ShellPackage, ReadMeCommandLinesStartTheProgramWithTheAccountTheyName)
{
    const std::wstring unpacked = folderOf(programPathW());
    const std::vector<std::vector<std::string>> blocks = commandBlocksOf(linesOfFile(unpacked + L"\\BACA-SAYA.txt"));
    ASSERT_FALSE(blocks.empty()) << "no command lines in " << utf8Of(unpacked) << "\\BACA-SAYA.txt";
    for (const auto& block : blocks)
        EXPECT_EQ(block, blocks.front()) << "the languages give other command lines";
    const std::vector<std::string>& commands = blocks.front();
    ASSERT_EQ(commands.back(), "tarsilo.exe");
    const std::string user = valueSetFor(commands, "TARSILO_DB_USER");
    const std::string password = valueSetFor(commands, "TARSILO_DB_PASSWORD");
    ASSERT_FALSE(user.empty());
    ASSERT_FALSE(password.empty());
    ASSERT_NE(user, "root") << "the lines must show another account than the program's own";

    // The account the lines name, with its password; the package's files in a folder a shop might name.
    admin("drop user if exists '" + user + "'@'%'");
    admin("create user '" + user + "'@'%' identified by '" + password + "'");
    admin("grant select, update on toko_1_3.* to '" + user + "'@'%'");
    PlacedFiles folder(tempFolder(L"Tarsilo Baru \u00f1"));
    for (const wchar_t* file : {L"tarsilo.exe", L"libmariadb.dll", L"BACA-SAYA.txt"})
        ASSERT_TRUE(folder.place(unpacked + L"\\" + file, file)) << utf8Of(file);
    SetEnvironmentVariableW(L"TARSILO_DB_USER", nullptr);
    SetEnvironmentVariableW(L"TARSILO_DB_PASSWORD", nullptr);

    // cmd.exe in that folder, reading the lines as typed.
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    HANDLE typedIn = nullptr, keyboard = nullptr;
    ASSERT_TRUE(CreatePipe(&typedIn, &keyboard, &inheritable, 0));
    SetHandleInformation(keyboard, HANDLE_FLAG_INHERIT, 0);
    const std::wstring transcript = folder.path(L"cmd-output.txt");
    const HANDLE output = CreateFileW(transcript.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inheritable,
                                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = typedIn;
    startup.hStdOutput = startup.hStdError = output;
    PROCESS_INFORMATION shell{};
    const std::wstring cmd = systemFolder() + L"\\cmd.exe";
    std::wstring commandLine = L"cmd.exe";
    ASSERT_TRUE(CreateProcessW(cmd.c_str(), commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                               folder.folder().c_str(), &startup, &shell)) << GetLastError();
    CloseHandle(typedIn);
    auto type = [&](const std::string& line) {
        const std::string typed = line + "\r\n";
        DWORD written = 0;
        return WriteFile(keyboard, typed.data(), static_cast<DWORD>(typed.size()), &written, nullptr)
            && written == typed.size();
    };
    // Each line once cmd shows its prompt, as a person types: Wine's cmd.exe loses what a pipe holds
    // beyond the line it reads.
    const std::string prompt = "-" + std::to_string(GetCurrentProcessId()) + ">";
    auto promptsShown = [&] {
        std::size_t count = 0;
        for (const std::string& line : linesOfFile(transcript)) {
            for (std::size_t at = line.find(prompt); at != std::string::npos; at = line.find(prompt, at + 1))
                ++count;
        }
        return count;
    };
    for (std::size_t i = 0; i < commands.size(); ++i) {
        EXPECT_TRUE(waitUntil([&] { return promptsShown() > i; })) << "no prompt before " << commands[i];
        EXPECT_TRUE(type(commands[i])) << commands[i];
    }

    const int before = updatesReceived();
    DWORD programId = 0;
    HWND form = nullptr;
    EXPECT_TRUE(waitUntil([&] {
        return (form = mainWindowOfProgram(folder.path(L"tarsilo.exe"), &programId)) != nullptr
            || WaitForSingleObject(shell.hProcess, 0) == WAIT_OBJECT_0;
    }));
    if (form) {
        const HANDLE program = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, programId);
        const HWND button = button1Of(form);
        post(button, BM_CLICK);
        EXPECT_TRUE(updatesReach(before + 1, button));
        EXPECT_EQ(rowsWithTheUrl(), 2);
        post(form, WM_CLOSE);
        EXPECT_EQ(WaitForSingleObject(program, 30000), WAIT_OBJECT_0);
        DWORD status = STILL_ACTIVE;
        GetExitCodeProcess(program, &status);
        EXPECT_EQ(status, 0u);
        CloseHandle(program);
    } else {
        std::string open;
        std::vector<HWND> windows;
        EnumWindows(addWindow, reinterpret_cast<LPARAM>(&windows));
        for (HWND window : windows) {
            if (IsWindowVisible(window))
                open += " [" + classOf(window) + " \"" + textOf(window) + "\" " + boxText(window) + "]";
        }
        ADD_FAILURE() << "no window from the read-me's lines; visible windows:" << open;
    }
    waitUntil([&] { return promptsShown() > commands.size(); });
    type("exit");
    CloseHandle(keyboard);
    if (WaitForSingleObject(shell.hProcess, 30000) != WAIT_OBJECT_0)
        TerminateProcess(shell.hProcess, 99);
    CloseHandle(shell.hThread);
    CloseHandle(shell.hProcess);
    // The program logged in as the account the lines name, not as root.
    std::ifstream log(m_generalLog, std::ios::binary);
    bool connectedAsUser = false;
    for (std::string line; std::getline(log, line);)
        connectedAsUser = connectedAsUser || line.find("Connect\t" + user + "@") != std::string::npos;
    EXPECT_TRUE(connectedAsUser) << "no connection as " << user << " in the server's log";
    CloseHandle(output);
    if (HasFailure()) {
        for (const std::string& line : linesOfFile(transcript))
            std::cout << "cmd: " << line << "\n";
    }
    DeleteFileW(transcript.c_str());
    admin("drop user '" + user + "'@'%'");
}

} // namespace

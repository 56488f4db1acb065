// What the shipped files carry (manifest, version), and the read-me's command lines, as a technician
// types them.
#include "DriverHelpers.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <regex>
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

// Every run of lines that are a command prompt's commands for the program: set "TARSILO_DB_...=...",
// set /p "TARSILO_DB_...=..." and tarsilo.exe, written indented.
std::vector<std::vector<std::string>> commandBlocksOf(const std::vector<std::string>& lines)
{
    std::vector<std::vector<std::string>> blocks;
    bool inBlock = false;
    for (const std::string& line : lines) {
        const std::size_t start = line.find_first_not_of(' ');
        const std::string command = start == std::string::npos ? std::string() : line.substr(start);
        const bool isCommand = start > 0
            && (command.rfind("set \"TARSILO_DB_", 0) == 0 || command.rfind("set /p \"TARSILO_DB_", 0) == 0
                || command == "tarsilo.exe");
        if (isCommand && !inBlock)
            blocks.emplace_back();
        if (isCommand)
            blocks.back().push_back(command);
        inBlock = isCommand;
    }
    return blocks;
}

// The value a line set "NAME=value" gives NAME, or with set /p the prompt it shows before it reads
// the value typed.
std::string valueSetFor(const std::vector<std::string>& commands, const std::string& name,
                        const std::string& set = "set ")
{
    const std::string start = set + "\"" + name + "=";
    for (const std::string& command : commands) {
        if (command.rfind(start, 0) == 0 && command.back() == '"')
            return command.substr(start.size(), command.size() - start.size() - 1);
    }
    return {};
}

std::string inCodePage(const std::wstring& text, UINT codePage)
{
    std::string bytes(text.size() * 4, '\0');
    bytes.resize(WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                                     static_cast<int>(bytes.size()), nullptr, nullptr));
    return bytes;
}

// The account's logins since the offset of the server's general query log: the refused ones, the
// sessions that ran the update, and the log's lines of them.
struct Logins {
    int refused = 0;
    int updated = 0;
    std::vector<std::string> lines;
};

Logins loginsOf(const std::string& logPath, std::streamoff from, const std::string& user)
{
    static const std::regex entry(R"(^(?:\d{6}\s+\d{1,2}:\d\d:\d\d)?\s+(\d+) (\w[\w ]*?)\t(.*)$)");
    const std::string update = UpdateUrlStatement().substr(0, UpdateUrlStatement().size() - 1);
    std::ifstream log(logPath, std::ios::binary);
    log.seekg(from);
    Logins logins;
    std::vector<std::string> sessions;   // the thread ids of the account's connects
    for (std::string line; std::getline(log, line);) {
        std::smatch match;
        if (!std::regex_match(line, match, entry))
            continue;
        const std::string thread = match[1], command = match[2], argument = match[3];
        const bool ofTheAccount = std::find(sessions.begin(), sessions.end(), thread) != sessions.end();
        if (command == "Connect" && argument.rfind(user + "@", 0) == 0)
            sessions.push_back(thread);
        else if (command == "Connect" && argument.rfind("Access denied for user '" + user + "'@", 0) == 0)
            ++logins.refused;
        else if (!ofTheAccount || !(command == "Query" && argument == update))
            continue;
        else
            ++logins.updated;
        logins.lines.push_back(line);
    }
    return logins;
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

// Typed at the read-me's set /p line. Each of the first ones cmd took apart in a set "...=..."
// command: a space, &, %, ^, !, a quote, a trailing space, a quote before & (which ended the value),
// a variable's name between % (which cmd expanded). The last is accented, its account made over
// UTF-8, as today's mysql client makes it, where tarsilo.exe sends the ANSI code page's bytes first.
const wchar_t* const typedPasswords[] = {
    L"toko maju 99", L"Maju&Jaya", L"100%Aman", L"Top^2024", L"Toko!2024!", L"ab\"cd", L"sandi ",
    L"a%OS%b", L"x\"y&z", L"kaf\u00e9" L"123",
};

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
    const std::string asked = valueSetFor(commands, "TARSILO_DB_PASSWORD", "set /p ");
    ASSERT_FALSE(user.empty());
    ASSERT_NE(user, "root") << "the lines must show another account than the program's own";
    ASSERT_FALSE(asked.empty()) << "the password is not read with set /p";
    EXPECT_EQ(valueSetFor(commands, "TARSILO_DB_PASSWORD"), "") << "a password written in a set command";

    // The package's files in a folder a shop might name.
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
    // Each line once cmd shows its prompt, or set /p its own, as a person types: Wine's cmd.exe loses
    // what a pipe holds beyond the line it reads.
    auto shown = [&](const std::string& text) {
        std::size_t count = 0;
        for (const std::string& line : linesOfFile(transcript)) {
            for (std::size_t at = line.find(text); at != std::string::npos; at = line.find(text, at + 1))
                ++count;
        }
        return count;
    };
    const std::string prompt = "-" + std::to_string(GetCurrentProcessId()) + ">";
    std::size_t prompts = 0, asks = 0;
    auto typeAt = [&](const std::string& text, std::size_t& count, const std::string& line) {
        ++count;
        EXPECT_TRUE(waitUntil([&] { return shown(text) >= count; })) << "no \"" << text << "\" before " << line;
        EXPECT_TRUE(type(line)) << line;
    };

    for (const wchar_t* password : typedPasswords) {
        const std::string utf8 = utf8Of(password);
        SCOPED_TRACE("password [" + utf8 + "]");
        // Made over UTF-8: the statement's bytes are the password's in UTF-8.
        {
            ConnectionSettings settings = form1Definition().connection;
            settings.database.clear();
            TZConnection maker;
            maker.applySettings(settings);
            maker.executeCommand("set names utf8mb4");
            maker.executeCommand("drop user if exists '" + user + "'@'%'");
            maker.executeCommand("create user '" + user + "'@'%' identified by '" + utf8 + "'");
            maker.executeCommand("grant select, update on toko_1_3.* to '" + user + "'@'%'");
        }
        admin("update toko_1_3.setup_perusahaan set urlserver = ''");
        std::streamoff logStart = 0;
        {
            std::ifstream log(m_generalLog, std::ios::binary | std::ios::ate);
            logStart = log.tellg();
        }

        for (const std::string& command : commands) {
            typeAt(prompt, prompts, command);
            if (command.rfind("set /p ", 0) == 0)   // typed keys reach cmd in the console's code page
                typeAt(asked, asks, inCodePage(password, GetOEMCP()));
        }
        DWORD programId = 0;
        HWND form = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            return (form = mainWindowOfProgram(folder.path(L"tarsilo.exe"), &programId)) != nullptr
                || WaitForSingleObject(shell.hProcess, 0) == WAIT_OBJECT_0;
        }));
        if (form) {
            const HANDLE program = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, programId);
            const int before = updatesReceived();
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
                if (IsWindowVisible(window)) {
                    open += " [" + classOf(window) + " \"" + textOf(window) + "\" " + boxText(window) + "]";
                    if (classOf(window) == "#32770")
                        post(GetDlgItem(window, IDOK), BM_CLICK);
                }
            }
            ADD_FAILURE() << "no window from the read-me's lines; visible windows:" << open;
        }

        // The server let the account in and took the update from it; the accented password after
        // one refusal at most.
        const Logins logins = loginsOf(m_generalLog, logStart, user);
        const bool accented = std::any_of(utf8.begin(), utf8.end(), [](char c) { return (c & 0x80) != 0; });
        EXPECT_EQ(logins.updated, 1);
        EXPECT_LE(logins.refused, accented ? 1 : 0);
        if (accented || HasFailure()) {
            std::cout << "server log, password [" << utf8 << "] typed at \"" << asked << "\":\n";
            for (const std::string& line : logins.lines)
                std::cout << "  " << line << "\n";
        }
    }

    typeAt(prompt, prompts, "exit");
    CloseHandle(keyboard);
    if (WaitForSingleObject(shell.hProcess, 30000) != WAIT_OBJECT_0)
        TerminateProcess(shell.hProcess, 99);
    CloseHandle(shell.hThread);
    CloseHandle(shell.hProcess);
    CloseHandle(output);
    if (HasFailure()) {
        for (const std::string& line : linesOfFile(transcript))
            std::cout << "cmd: " << line << "\n";
    }
    DeleteFileW(transcript.c_str());
    admin("drop user '" + user + "'@'%'");
}

} // namespace

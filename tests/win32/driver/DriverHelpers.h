// What the suites of the Windows driver share. The driver runs the real tarsilo.exe from outside,
// as a user would: finds its windows, reads their texts, presses the button and closes the window,
// and checks the effect on the server.
#pragma once

#include "FormDefinition.h"
#include "TZConnection.h"
#include "UrlUpdate.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>
#include <windows.h>

inline constexpr std::chrono::seconds patience{30};

// A path the Unix side gave (ctest, the test script) as Wine shows it.
std::string windowsPath(std::string path);

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = patience);

std::string textOf(HWND window);

std::string classOf(HWND window);

// Enumeration callbacks are __stdcall on 32-bit Windows, which a lambda cannot be.
BOOL CALLBACK addWindow(HWND window, LPARAM list);

std::vector<HWND> childrenOf(HWND parent);

std::vector<HWND> topLevelWindowsOf(DWORD processId);

// A window the user can see: made, filled and shown.
HWND visibleWindow(DWORD processId, const std::string& className, const std::string& caption);

// A window made, whether shown or not.
HWND windowOfClass(DWORD processId, const std::string& className);

// The text of a message box: its STATIC control that holds text (the other one is the icon).
std::string boxText(HWND box);

RECT clientRectOf(HWND control);

SIZE extentInWindowFont(const std::string& text, int fontHeight = -16);

// The executable under test: the one built beside the tests, or TARSILO_WIN32_EXE (an unpacked package).
std::string programPath();

// The program under another file name, in a folder of its own; gone again with this object.
class RenamedProgram {
public:
    explicit RenamedProgram(const std::string& fileName)
    {
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        m_folder = std::string(temp) + "tarsilo-driver-" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(m_folder.c_str(), nullptr);
        m_path = m_folder + "\\" + fileName;
        m_library = m_folder + "\\libmariadb.dll";
        const std::string program = windowsPath(programPath());
        const std::string library = program.substr(0, program.find_last_of('\\') + 1) + "libmariadb.dll";
        m_copied = CopyFileA(program.c_str(), m_path.c_str(), FALSE)
            && CopyFileA(library.c_str(), m_library.c_str(), FALSE);   // the program takes it from its folder
    }
    ~RenamedProgram()
    {
        DeleteFileA(m_path.c_str());
        DeleteFileA(m_library.c_str());
        RemoveDirectoryA(m_folder.c_str());
    }
    RenamedProgram(const RenamedProgram&) = delete;
    RenamedProgram& operator=(const RenamedProgram&) = delete;

    bool copied() const { return m_copied; }
    const std::string& path() const { return m_path; }

private:
    std::string m_folder, m_path, m_library;
    bool m_copied = false;
};

// Posted, never sent: a handler that opens a modal box would block a sender.
void post(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

// Return pressed and released on a box's button, as a person closes the box. The box closes on the
// press, so on a busy machine it can be gone before the release is posted; the release then has
// nowhere to go, as a person's does.
void pressReturnToClose(HWND button);

bool pushed(HWND button);

// A thread handles the messages posted to it in the order they came. Once the button shows the
// pushed state posted after them, and then its release, all posted before have been handled.
bool postedBeforeHandled(HWND button);

// Keys as the keyboard gives them: to the foreground window's focused control, modifiers included.
void typeKeys(std::initializer_list<std::pair<WORD, bool>> keys);   // (virtual key, pressed)

// tarsilo.exe started as from Explorer; killed if a test leaves it running.
class Program {
public:
    // showState: the show state passed in the start-up information, as a shortcut's "Run" setting does.
    explicit Program(int showState = -1, const std::string& path = programPath())
    {
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        if (showState >= 0) {
            startup.dwFlags = STARTF_USESHOWWINDOW;
            startup.wShowWindow = static_cast<WORD>(showState);
        }
        std::string commandLine = "\"" + windowsPath(path) + "\"";
        m_started = CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                   &startup, &m_process);
    }
    // Started from a command prompt's current folder, by a path that may lie outside the ANSI code page.
    Program(const std::wstring& path, const std::wstring& workingFolder)
    {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        std::wstring commandLine = L"\"" + path + L"\"";
        m_started = CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                   workingFolder.c_str(), &startup, &m_process);
    }
    ~Program()
    {
        if (!m_started)
            return;
        if (WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(m_process.hProcess, 99);
        CloseHandle(m_process.hThread);
        CloseHandle(m_process.hProcess);
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool started() const { return m_started; }
    HANDLE handle() const { return m_process.hProcess; }
    DWORD id() const { return m_process.dwProcessId; }
    DWORD threadId() const { return m_process.dwThreadId; }
    bool running() const { return WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT; }

    // The exit status, or STILL_ACTIVE when it did not end in time.
    DWORD waitForExit()
    {
        WaitForSingleObject(m_process.hProcess, static_cast<DWORD>(std::chrono::milliseconds(patience).count()));
        DWORD status = STILL_ACTIVE;
        GetExitCodeProcess(m_process.hProcess, &status);
        return status;
    }

    HWND waitForWindow(const std::string& className, const std::string& caption)
    {
        HWND found = nullptr;
        waitUntil([&] { return (found = visibleWindow(id(), className, caption)) || !running(); });
        return found;
    }

    // The application window: the owner of the main window, made before it.
    HWND applicationWindow()
    {
        HWND found = nullptr;
        waitUntil([&] { return (found = windowOfClass(id(), "TApplication")) || !running(); });
        return found;
    }

    HWND focusedControl() const
    {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        return GetGUIThreadInfo(threadId(), &info) ? info.hwndFocus : nullptr;
    }

private:
    PROCESS_INFORMATION m_process{};
    bool m_started = false;
};

// A statement run on the server as the driver's own account, with no default database; its count.
long long admin(const std::string& statement);

// How many rows of setup_perusahaan hold the web-report URL.
long long rowsWithTheUrl();

// Waits for a failing start's "Application Error" box (nullptr if the program ended without one);
// windowSeen tells whether the main window was made meanwhile.
HWND waitForStartupErrorBox(const Program& program, bool& windowSeen);

class Win32Shell : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Never a server that happens to listen on 3306: the tests drop and create toko_1_3.
        const char* serverDir = std::getenv("TARSILO_TEST_SERVER_DIR");
        ASSERT_NE(serverDir, nullptr) << "run the tests through scripts/test-windows";
        m_generalLog = windowsPath(serverDir) + "\\general.log";
        createShopDatabase();
    }

    static void createShopDatabase()
    {
        admin("drop database if exists toko_1_3");
        admin("create database toko_1_3");
        admin("create table toko_1_3.setup_perusahaan (kode varchar(10) primary key, urlserver varchar(200))");
        admin("insert into toko_1_3.setup_perusahaan values ('B-01', ''), ('B-02', 'http://old')");
    }

    // How often the server received the update statement (the general query log lists each one).
    int updatesReceived() const
    {
        const std::string statement = UpdateUrlStatement().substr(0, UpdateUrlStatement().size() - 1);
        std::ifstream log(m_generalLog, std::ios::binary);
        int count = 0;
        for (std::string line; std::getline(log, line);) {
            if (line.size() >= statement.size() && line.compare(line.size() - statement.size(), statement.size(), statement) == 0)
                ++count;
        }
        return count;
    }

    // Reached, and no more once everything posted to the button before has been handled.
    bool updatesReach(int expected, HWND button) const
    {
        if (!waitUntil([&] { return updatesReceived() >= expected; }) || !postedBeforeHandled(button))
            return false;
        return updatesReceived() == expected;
    }

    static HWND button1Of(HWND form)
    {
        for (HWND child : childrenOf(form)) {
            if (classOf(child) == "Button")
                return child;
        }
        return nullptr;
    }

    std::string m_generalLog;
};

// Paths as wide strings, for folders whose names lie outside the ANSI code page.
std::wstring wideOf(const std::string& text);

std::string utf8Of(const std::wstring& text);

std::wstring folderOf(const std::wstring& path);

std::wstring programPathW();

// The system folder as a program of this processor sees it (on 64-bit Windows a 32-bit program's
// system32 is redirected to SysWOW64, for tarsilo.exe and this driver alike).
std::wstring systemFolder();

std::wstring tempFolder(const std::wstring& name);

// Files copied into a folder (made if missing); only those, and the folder if made here, go again.
class PlacedFiles {
public:
    explicit PlacedFiles(std::wstring folder) : m_folder(std::move(folder))
    {
        m_madeFolder = CreateDirectoryW(m_folder.c_str(), nullptr);
    }
    ~PlacedFiles()
    {
        for (const std::wstring& file : m_files)
            DeleteFileW(file.c_str());
        if (m_madeFolder)
            RemoveDirectoryW(m_folder.c_str());
    }
    PlacedFiles(const PlacedFiles&) = delete;
    PlacedFiles& operator=(const PlacedFiles&) = delete;

    // Never over a file already there.
    bool place(const std::wstring& source, const std::wstring& name)
    {
        const std::wstring target = m_folder + L"\\" + name;
        if (!CopyFileW(source.c_str(), target.c_str(), TRUE))
            return false;
        m_files.push_back(target);
        return true;
    }
    std::wstring path(const std::wstring& name) const { return m_folder + L"\\" + name; }
    const std::wstring& folder() const { return m_folder; }

private:
    std::wstring m_folder;
    std::vector<std::wstring> m_files;
    bool m_madeFolder = false;
};

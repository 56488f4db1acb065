// Drives the real tarsilo.exe from outside, as a user would: finds its windows, reads their texts,
// presses the button and closes the window, and checks the effect on the server.
#include "BuildConfig.h"
#include "ErrorReports.h"
#include "EZSQLException.h"
#include "FormDefinition.h"
#include "TZConnection.h"
#include "UrlUpdate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>
#include <windows.h>
#include <psapi.h>
#include <tlhelp32.h>

namespace {

using namespace std::chrono_literals;

const auto patience = 30s;

// A path the Unix side gave (ctest, the test script) as Wine shows it.
std::string windowsPath(std::string path)
{
    if (path.empty() || path[0] != '/')
        return path;
    for (char& c : path) {
        if (c == '/')
            c = '\\';
    }
    return "Z:" + path;
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = patience)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

std::string textOf(HWND window)
{
    std::string text(GetWindowTextLengthA(window) + 1, '\0');
    text.resize(GetWindowTextA(window, text.data(), static_cast<int>(text.size())));
    return text;
}

std::string classOf(HWND window)
{
    char name[256] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

// Under Wine: what the X window manager shows of a top-level window ("Normal", "Iconic"), read
// with xprop; empty on Windows or where it cannot be read. The manager follows a window's state
// a moment later, and Wine acts on its late view too: a manager that iconifies a window after the
// window was restored has Wine minimize it again.
std::string windowManagerState(HWND window)
{
    const auto xWindow = reinterpret_cast<std::uintptr_t>(GetPropA(window, "__wine_x11_whole_window"));
    if (!xWindow)
        return {};
    // Wine starts a Unix program given by its path, but hands back no handle to wait for: the
    // answer is complete once its file has its final name.
    char folder[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, folder);
    const std::string answer = std::string(folder) + "tarsilo-wm-state-" + std::to_string(GetCurrentProcessId());
    DeleteFileA(answer.c_str());
    using UnixName = char*(CDECL*)(const WCHAR*);
    const auto unixName = reinterpret_cast<UnixName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (!unixName)
        return {};
    const std::wstring wideAnswer(answer.begin(), answer.end());
    char* unixAnswer = unixName(wideAnswer.c_str());
    if (!unixAnswer)
        return {};
    const std::string target = unixAnswer;
    HeapFree(GetProcessHeap(), 0, unixAnswer);
    std::string commandLine = "sh -c \"xprop -id " + std::to_string(xWindow) + " WM_STATE >'" + target
        + ".part' 2>&1; mv '" + target + ".part' '" + target + "'\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION shell{};
    if (!CreateProcessA("Z:\\bin\\sh", commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &shell))
        return {};
    if (shell.hProcess)
        CloseHandle(shell.hProcess);
    if (shell.hThread)
        CloseHandle(shell.hThread);
    if (!waitUntil([&] { return GetFileAttributesA(answer.c_str()) != INVALID_FILE_ATTRIBUTES; }))
        return {};
    std::ifstream file(answer);
    const std::string output{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    file.close();
    DeleteFileA(answer.c_str());
    const std::string label = "window state: ";
    const std::size_t at = output.find(label);
    if (at == std::string::npos)
        return {};
    const std::size_t from = at + label.size();
    return output.substr(from, output.find_first_of("\r\n", from) - from);
}

// A person acts on what the screen shows: under Wine, once the window manager shows that state.
bool shownByWindowManager(HWND window, const std::string& state)
{
    if (!GetPropA(window, "__wine_x11_whole_window"))
        return true;
    return waitUntil([&] { return windowManagerState(window) == state; });
}

// Enumeration callbacks are __stdcall on 32-bit Windows, which a lambda cannot be.
BOOL CALLBACK addWindow(HWND window, LPARAM list)
{
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
}

std::vector<HWND> childrenOf(HWND parent)
{
    std::vector<HWND> children;
    EnumChildWindows(parent, addWindow, reinterpret_cast<LPARAM>(&children));
    return children;
}

std::vector<HWND> topLevelWindowsOf(DWORD processId)
{
    std::vector<HWND> windows, found;
    EnumWindows(addWindow, reinterpret_cast<LPARAM>(&windows));
    for (HWND window : windows) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == processId)
            found.push_back(window);
    }
    return found;
}

// A window the user can see: made, filled and shown.
HWND visibleWindow(DWORD processId, const std::string& className, const std::string& caption)
{
    for (HWND window : topLevelWindowsOf(processId)) {
        if (IsWindowVisible(window) && classOf(window) == className && textOf(window) == caption)
            return window;
    }
    return nullptr;
}

// A window made, whether shown or not.
HWND windowOfClass(DWORD processId, const std::string& className)
{
    for (HWND window : topLevelWindowsOf(processId)) {
        if (classOf(window) == className)
            return window;
    }
    return nullptr;
}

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

// The text of a message box: its STATIC control that holds text (the other one is the icon).
std::string boxText(HWND box)
{
    for (HWND child : childrenOf(box)) {
        if (classOf(child) == "Static" && GetWindowTextLengthA(child) > 0)
            return textOf(child);
    }
    return {};
}

RECT clientRectOf(HWND control)
{
    RECT rect;
    GetWindowRect(control, &rect);
    MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

SIZE extentInWindowFont(const std::string& text, int fontHeight = -16)
{
    const HFONT font = CreateFontA(fontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                                   OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                                   form1Definition().window.fontName.c_str());
    const HDC screen = GetDC(nullptr);
    const HGDIOBJ old = SelectObject(screen, font);
    SIZE size{};
    GetTextExtentPoint32A(screen, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    DeleteObject(font);
    return size;
}

// The executable under test: the one built beside the tests, or TARSILO_WIN32_EXE (an unpacked package).
std::string programPath()
{
    const char* chosen = std::getenv("TARSILO_WIN32_EXE");
    return chosen && *chosen ? chosen : TARSILO_EXE;
}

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
void post(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    ASSERT_TRUE(PostMessageA(window, message, wParam, lParam));
}

bool pushed(HWND button)
{
    return (SendMessageA(button, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
}

// A thread handles the messages posted to it in the order they came. Once the button shows the
// pushed state posted after them, and then its release, all posted before have been handled.
bool postedBeforeHandled(HWND button)
{
    if (!PostMessageA(button, BM_SETSTATE, TRUE, 0) || !waitUntil([&] { return pushed(button); }))
        return false;
    return PostMessageA(button, BM_SETSTATE, FALSE, 0) && waitUntil([&] { return !pushed(button); });
}

// Keys as the keyboard gives them: to the foreground window's focused control, modifiers included.
void typeKeys(std::initializer_list<std::pair<WORD, bool>> keys)   // (virtual key, pressed)
{
    std::vector<INPUT> inputs;
    for (const auto& [key, pressed] : keys) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC));
        input.ki.dwFlags = pressed ? 0 : KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
    ASSERT_EQ(SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)), inputs.size());
}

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

// Waits for a failing start's "Application Error" box (nullptr if the program ended without one);
// windowSeen tells whether the main window was made meanwhile.
HWND waitForStartupErrorBox(const Program& program, bool& windowSeen)
{
    HWND box = nullptr;
    windowSeen = false;
    waitUntil([&] {
        for (HWND window : topLevelWindowsOf(program.id())) {
            if (classOf(window) == "TForm1" || textOf(window) == "Tarsilo") {
                windowSeen = true;
            }
        }
        box = visibleWindow(program.id(), "#32770", "Application Error");
        return box || !program.running();
    });
    return box;
}

bool serverAnswers()
{
    ConnectionSettings settings = form1Definition().connection;
    settings.database.clear();
    TZConnection connection;
    try {
        connection.applySettings(settings);   // connected: opens at once
        connection.Open();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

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

    static long long admin(const std::string& statement)
    {
        ConnectionSettings settings = form1Definition().connection;
        settings.database.clear();
        TZConnection connection;
        connection.applySettings(settings);
        return connection.executeCommand(statement);
    }

    static long long rowsWithTheUrl()
    {
        return admin("select kode from toko_1_3.setup_perusahaan where urlserver = '" + WebReportServerUrl() + "'");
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

TEST_F(Win32Shell, WindowOpensAsDesignedAndClosesWithStatusZero)
{
    const int before = updatesReceived();
    Program program;
    ASSERT_TRUE(program.started());
    const HWND form = program.waitForWindow("TForm1", "Tarsilo");
    ASSERT_NE(form, nullptr) << "no window, exit status " << program.waitForExit();
    EXPECT_FALSE(IsIconic(form));
    EXPECT_FALSE(IsZoomed(form));
    EXPECT_EQ(GetWindowLongA(form, GWL_STYLE) & WS_OVERLAPPEDWINDOW, WS_OVERLAPPEDWINDOW);
    // The button-face colour where no control is, as the screen shows it.
    POINT blank{600, 200};
    ClientToScreen(form, &blank);
    const HDC screen = GetDC(nullptr);
    EXPECT_TRUE(waitUntil([&] { return GetPixel(screen, blank.x, blank.y) == GetSysColor(COLOR_BTNFACE); }, 5s))
        << std::hex << GetPixel(screen, blank.x, blank.y) << " instead of " << GetSysColor(COLOR_BTNFACE);
    ReleaseDC(nullptr, screen);
    // The icon the program carries, as Explorer and the task bar find it.
    const HMODULE image = LoadLibraryExA(windowsPath(programPath()).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(image, nullptr);
    EXPECT_NE(FindResourceA(image, "MAINICON", MAKEINTRESOURCEA(14) /* RT_GROUP_ICON */), nullptr);
    FreeLibrary(image);

    RECT outer;
    GetWindowRect(form, &outer);
    EXPECT_EQ(outer.left, 196);
    EXPECT_EQ(outer.top, 132);
    EXPECT_EQ(outer.right - outer.left, 681);
    EXPECT_EQ(outer.bottom - outer.top, 371);

    // The controls in their stored order, at their designed places, labels fitted to their texts:
    // one line, 17 pixels high in Wine's Liberation Serif (19 in Windows' Times New Roman).
    const struct {
        const char* className;
        std::string text;
        int top, height;
    } expected[] = {
        {"Static", "Tarsilo Sarvelo pada sarvelo.id", 32, 17},
        {"Static", "1. Pastikan program Sarvelo sudah berjalan", 64, 17},
        {"Static", "2. Pastikan ini hanya dibuka pada komputer server (localhost)", 96, 17},
        {"Static", "3. Setelah menjalankan ini, restart komputer", 128, 17},
        {"Static", "Info Tambahan Utk Pengguna Brantiko", 248, 17},
        {"Static", "Untuk anda yang tidak bisa akses dari android, silahkan download update terbaru dari playstore", 272, 17},
        {"Button", "UPDATE URL ", 168, 33},
    };
    const std::vector<HWND> children = childrenOf(form);
    ASSERT_EQ(children.size(), std::size(expected));
    for (std::size_t i = 0; i < children.size(); ++i) {
        const auto& control = expected[i];
        SCOPED_TRACE(control.text);
        EXPECT_EQ(classOf(children[i]), control.className);
        EXPECT_EQ(textOf(children[i]), control.text);
        const RECT rect = clientRectOf(children[i]);
        EXPECT_EQ(rect.left, 32);
        EXPECT_EQ(rect.top, control.top);
        EXPECT_EQ(rect.bottom - rect.top, control.height);
        if (classOf(children[i]) == "Static") {
            EXPECT_EQ(rect.right - rect.left, extentInWindowFont(control.text).cx);
        } else {
            EXPECT_EQ(rect.right - rect.left, 153);
            const LONG style = GetWindowLongA(children[i], GWL_STYLE);
            EXPECT_TRUE(style & WS_TABSTOP);
            EXPECT_EQ(style & BS_TYPEMASK, BS_DEFPUSHBUTTON);
        }
    }
    const HWND button = button1Of(form);
    EXPECT_TRUE(waitUntil([&] { return program.focusedControl() == button; })) << "the button has no focus";

    post(form, WM_CLOSE);
    EXPECT_EQ(program.waitForExit(), 0u);
    EXPECT_EQ(updatesReceived(), before);
    EXPECT_EQ(rowsWithTheUrl(), 0);
}

TEST_F(Win32Shell, ClickSpaceAndEnterEachRunTheUpdate)
{
    const int before = updatesReceived();
    Program program;
    const HWND form = program.waitForWindow("TForm1", "Tarsilo");
    ASSERT_NE(form, nullptr) << "no window, exit status " << program.waitForExit();
    const HWND button = button1Of(form);
    ASSERT_NE(button, nullptr);

    post(button, BM_CLICK);
    ASSERT_TRUE(updatesReach(before + 1, button));
    EXPECT_EQ(rowsWithTheUrl(), 2);

    // Space: pushed on key down, run on release, once.
    post(button, WM_KEYDOWN, VK_SPACE, 0x00390001);
    ASSERT_TRUE(waitUntil([&] { return pushed(button); }));
    post(button, WM_KEYUP, VK_SPACE, 0xC0390001);
    ASSERT_TRUE(updatesReach(before + 2, button)) << "Space ran it on key down as well";

    // Enter runs it on key down, again with each auto-repeat; key up and Esc do nothing.
    post(button, WM_KEYDOWN, VK_RETURN, 0x001C0001);
    post(button, WM_KEYDOWN, VK_RETURN, 0x401C0001);
    post(button, WM_KEYDOWN, VK_RETURN, 0x401C0001);
    post(button, WM_KEYUP, VK_RETURN, 0xC01C0001);
    post(button, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    post(button, WM_KEYUP, VK_ESCAPE, 0xC0010001);
    // Enter is refused while Shift or Ctrl is down, and Wine may answer that from the desktop's state.
    ASSERT_TRUE(updatesReach(before + 5, button)) << "updates after the keys: "
                                          << updatesReceived() - before << ", Shift down "
                                          << (GetAsyncKeyState(VK_SHIFT) < 0) << ", Ctrl down "
                                          << (GetAsyncKeyState(VK_CONTROL) < 0);
    EXPECT_TRUE(IsWindowVisible(form));
    EXPECT_EQ(program.focusedControl(), button);

    post(form, WM_CLOSE);
    EXPECT_EQ(program.waitForExit(), 0u);
}

TEST_F(Win32Shell, KeyboardPressesOnlyWithoutShiftOrCtrlAndAltF4Closes)
{
    const int before = updatesReceived();
    Program program;
    const HWND form = program.waitForWindow("TForm1", "Tarsilo");
    ASSERT_NE(form, nullptr) << "no window, exit status " << program.waitForExit();
    const HWND button = button1Of(form);
    ASSERT_TRUE(waitUntil([&] { return GetForegroundWindow() == form && program.focusedControl() == button; }))
        << "the window is not the active one with the button focused";

    // The input is handled in the order typed: once a Space typed after them has pushed the
    // button, the keys before it are done.
    typeKeys({{VK_SHIFT, true}, {VK_RETURN, true}, {VK_RETURN, false}, {VK_SHIFT, false}});
    typeKeys({{VK_CONTROL, true}, {VK_RETURN, true}, {VK_RETURN, false}, {VK_CONTROL, false}});
    typeKeys({{VK_ESCAPE, true}, {VK_ESCAPE, false}});
    typeKeys({{VK_SPACE, true}});
    ASSERT_TRUE(waitUntil([&] { return pushed(button); }));
    EXPECT_EQ(updatesReceived(), before) << "Shift, Ctrl or Esc ran it";

    // Released, Space runs it; pressed again, it shows that its first press and release are done.
    typeKeys({{VK_SPACE, false}});
    ASSERT_TRUE(waitUntil([&] { return !pushed(button); }));
    typeKeys({{VK_SPACE, true}});
    ASSERT_TRUE(waitUntil([&] { return pushed(button); }));
    EXPECT_EQ(updatesReceived(), before + 1) << "Space ran it on key down, or not once on release";
    typeKeys({{VK_SPACE, false}});

    typeKeys({{VK_RETURN, true}, {VK_RETURN, false}});
    typeKeys({{VK_MENU, true}, {VK_F4, true}, {VK_F4, false}, {VK_MENU, false}});
    EXPECT_EQ(program.waitForExit(), 0u);
    // Ended, the program has handled every key: the second Space and Enter each ran it once.
    EXPECT_EQ(updatesReceived(), before + 3) << "Shift down " << (GetAsyncKeyState(VK_SHIFT) < 0) << ", Ctrl down "
                                             << (GetAsyncKeyState(VK_CONTROL) < 0);
}

// The mouse as the user moves and clicks it: to a place on the screen, the left button down and up.
void clickAt(POINT place)
{
    // Absolute mouse coordinates run from 0 to 65535 across the screen.
    const auto normalized = [](LONG pixel, int metric) {
        const int extent = GetSystemMetrics(metric);
        return static_cast<LONG>((pixel * 65536LL + extent / 2) / extent);
    };
    INPUT inputs[3] = {};
    inputs[0].type = inputs[1].type = inputs[2].type = INPUT_MOUSE;
    inputs[0].mi.dx = normalized(place.x, SM_CXSCREEN);
    inputs[0].mi.dy = normalized(place.y, SM_CYSCREEN);
    inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ASSERT_EQ(SendInput(3, inputs, sizeof(INPUT)), 3u);
}

// Under Wine the X window manager draws the caption, and a click there reaches the program only as
// the manager's close request. While this lives, Wine draws the program's caption itself, as
// Windows does, so a click on it goes through the window's own hit test and caption buttons.
// (Wine reads its per-program settings here; on Windows the key means nothing.)
class CaptionOfItsOwn {
public:
    CaptionOfItsOwn()
    {
        const std::string path = programPath();
        m_key = "Software\\Wine\\AppDefaults\\" + path.substr(path.find_last_of("/\\") + 1);
        HKEY key = nullptr;
        if (RegCreateKeyExA(HKEY_CURRENT_USER, (m_key + "\\X11 Driver").c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                            nullptr, &key, nullptr) == ERROR_SUCCESS) {
            RegSetValueExA(key, "Decorated", 0, REG_SZ, reinterpret_cast<const BYTE*>("N"), 2);
            RegCloseKey(key);
        }
    }
    ~CaptionOfItsOwn() { RegDeleteTreeA(HKEY_CURRENT_USER, m_key.c_str()); }
    CaptionOfItsOwn(const CaptionOfItsOwn&) = delete;
    CaptionOfItsOwn& operator=(const CaptionOfItsOwn&) = delete;

private:
    std::string m_key;
};

// The server's general log from a point on: the session opened on toko_1_3 and whether it ended.
struct ShopSession {
    std::string id;   // empty: no session connected on toko_1_3
    bool quit = false;
};

ShopSession shopSessionLogged(const std::string& logPath, std::streamoff from)
{
    std::ifstream log(logPath, std::ios::binary);
    log.seekg(from);
    static const std::regex connect(R"(\s(\d+) Connect\t\S+ on toko_1_3 )");
    static const std::regex quit(R"(\s(\d+) Quit\s*$)");
    ShopSession session;
    std::smatch match;
    for (std::string line; std::getline(log, line);) {
        if (session.id.empty() && std::regex_search(line, match, connect))
            session.id = match[1];
        else if (!session.id.empty() && std::regex_search(line, match, quit) && match[1] == session.id)
            session.quit = true;
    }
    return session;
}

std::streamoff sizeOf(const std::string& path)
{
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    return file ? static_cast<std::streamoff>(file.tellg()) : 0;
}

// Each way the user closes the window, with no press before: no question asked, the program's
// session on the server ends (the general log shows its Quit) and the exit status is 0.
TEST_F(Win32Shell, EachWayOfClosingEndsTheSessionAndExitsWithZeroUnasked)
{
    const struct {
        const char* way;
        std::function<void(HWND form)> close;
    } ways[] = {
        {"the caption's close button", [](HWND form) {
             // Where the window itself says its close button is, along the middle of the caption.
             TITLEBARINFO caption{};
             caption.cbSize = sizeof caption;
             ASSERT_TRUE(GetTitleBarInfo(form, &caption));
             const RECT& bar = caption.rcTitleBar;
             const int y = (bar.top + bar.bottom) / 2;
             const auto hit = [&](int x) { return SendMessageA(form, WM_NCHITTEST, 0, MAKELPARAM(x, y)); };
             int right = bar.right;
             while (right > bar.left && hit(right) != HTCLOSE)
                 --right;
             int left = right;
             while (left > bar.left && hit(left - 1) == HTCLOSE)
                 --left;
             ASSERT_GT(right, bar.left) << "no close button on the caption";
             ASSERT_EQ(WindowFromPoint({(left + right) / 2, y}), form) << "the caption is not the window's own";
             clickAt({(left + right) / 2, y});
         }},
        {"the system menu's Close", [](HWND form) {
             typeKeys({{VK_MENU, true}, {VK_SPACE, true}, {VK_SPACE, false}, {VK_MENU, false}});
             DWORD processId = 0;
             GetWindowThreadProcessId(form, &processId);
             ASSERT_TRUE(waitUntil([&] { return visibleWindow(processId, "#32768", "") != nullptr; }))
                 << "Alt+Space opened no system menu";
             typeKeys({{'C', true}, {'C', false}});
         }},
        {"Alt+F4", [](HWND) { typeKeys({{VK_MENU, true}, {VK_F4, true}, {VK_F4, false}, {VK_MENU, false}}); }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        const std::streamoff logStart = sizeOf(m_generalLog);
        const int updatesBefore = updatesReceived();
        const CaptionOfItsOwn caption;
        Program program;
        const HWND form = program.waitForWindow("TForm1", "Tarsilo");
        ASSERT_NE(form, nullptr) << "no window, exit status " << program.waitForExit();
        ASSERT_TRUE(waitUntil([&] { return GetForegroundWindow() == form; })) << "the window is not the active one";
        const ShopSession opened = shopSessionLogged(m_generalLog, logStart);
        ASSERT_FALSE(opened.id.empty()) << "no session on toko_1_3 in the general log";
        EXPECT_FALSE(opened.quit);

        w.close(form);
        bool asked = false;
        waitUntil([&] {
            for (HWND window : topLevelWindowsOf(program.id()))
                asked = asked || (IsWindowVisible(window) && classOf(window) == "#32770");
            return !program.running();
        });
        EXPECT_EQ(program.waitForExit(), 0u);
        EXPECT_FALSE(asked) << "a box came up on closing";
        EXPECT_TRUE(waitUntil([&] { return shopSessionLogged(m_generalLog, logStart).quit; }, 5s))
            << "the general log shows no Quit for session " << opened.id;
        EXPECT_EQ(updatesReceived(), updatesBefore);
    }
}

TEST_F(Win32Shell, ShowStateComesFromTheStartupInformation)
{
    const struct {
        int showState;
        bool maximized, minimized;
    } cases[] = {
        {SW_SHOWMAXIMIZED, true, false},
        {SW_SHOWMINNOACTIVE, false, true},
        {SW_SHOWMINIMIZED, false, false},   // only the two states above change the first show
        {SW_HIDE, false, false},
        {SW_SHOWNORMAL, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.showState);
        Program program(c.showState);
        const HWND application = program.applicationWindow();
        ASSERT_NE(application, nullptr) << "no application window, exit status " << program.waitForExit();
        if (c.minimized) {
            // The application goes to its task-bar entry; the window is made but not shown.
            ASSERT_TRUE(waitUntil([&] { return IsIconic(application) && IsWindowVisible(application); }))
                << "the application is not minimized";
            const HWND form = windowOfClass(program.id(), "TForm1");
            ASSERT_NE(form, nullptr);
            // Handled, a message posted now shows the event loop running, past the first show.
            ASSERT_TRUE(postedBeforeHandled(button1Of(form)));
            EXPECT_FALSE(IsWindowVisible(form)) << "shown while the application is minimized";
            EXPECT_NE(GetForegroundWindow(), form) << "activated while minimized";
            // The user restores it from the task bar.
            post(application, WM_SYSCOMMAND, SC_RESTORE);
            EXPECT_TRUE(waitUntil([&] { return IsWindowVisible(form) && !IsIconic(application); })) << "not restored";
        }
        const HWND form = program.waitForWindow("TForm1", "Tarsilo");
        ASSERT_NE(form, nullptr) << "no window, exit status " << program.waitForExit();
        EXPECT_EQ(IsZoomed(form) != FALSE, c.maximized);
        EXPECT_FALSE(IsIconic(form));
        EXPECT_FALSE(IsIconic(application));
        if (!c.maximized) {
            RECT outer;
            GetWindowRect(form, &outer);
            EXPECT_EQ(outer.left, 196);
            EXPECT_EQ(outer.top, 132);
            EXPECT_EQ(outer.right - outer.left, 681);
            EXPECT_EQ(outer.bottom - outer.top, 371);
        }
        post(form, WM_CLOSE);
        EXPECT_EQ(program.waitForExit(), 0u);
    }
}

TEST_F(Win32Shell, TaskBarShowsTheApplicationWindowCaptionedWithTheTitle)
{
    RenamedProgram renamed("SHOP.TOOL.EXE");
    ASSERT_TRUE(renamed.copied()) << renamed.path();
    const struct {
        std::string path, title;
    } cases[] = {
        {programPath(), "tarsilo"},
        {renamed.path(), "Shop"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        Program program(-1, c.path);
        const HWND form = program.waitForWindow("TForm1", "Tarsilo");
        ASSERT_NE(form, nullptr) << "no window, exit status " << program.waitForExit();
        const HWND application = GetWindow(form, GW_OWNER);
        ASSERT_NE(application, nullptr) << "the window has no owner";
        EXPECT_EQ(classOf(application), "TApplication");
        EXPECT_EQ(textOf(application), c.title);
        EXPECT_EQ(GetWindow(application, GW_OWNER), nullptr);
        // What the task bar lists: a shown window with the task-bar style (or no owner), no tool window.
        EXPECT_TRUE(IsWindowVisible(application));
        EXPECT_TRUE(GetWindowLongA(application, GWL_EXSTYLE) & WS_EX_APPWINDOW);
        EXPECT_FALSE(GetWindowLongA(application, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
        EXPECT_FALSE(GetWindowLongA(form, GWL_EXSTYLE) & WS_EX_APPWINDOW);
        RECT rect;
        GetWindowRect(application, &rect);
        EXPECT_TRUE(IsRectEmpty(&rect)) << "the application window takes room on the screen";
        for (HWND window : topLevelWindowsOf(program.id())) {
            if (window != application && IsWindowVisible(window)) {
                EXPECT_NE(GetWindow(window, GW_OWNER), nullptr) << classOf(window) << " would get an entry of its own";
            }
        }

        // The window's minimize button minimizes the application; the task bar restores it. Each
        // once the window manager shows the state before it, as for a person.
        ASSERT_TRUE(shownByWindowManager(application, "Normal")) << windowManagerState(application);
        post(form, WM_SYSCOMMAND, SC_MINIMIZE);
        ASSERT_TRUE(waitUntil([&] { return IsIconic(application) && !IsWindowVisible(form); }))
            << "the application is not minimized";
        EXPECT_TRUE(IsWindowVisible(application));
        ASSERT_TRUE(shownByWindowManager(application, "Iconic")) << windowManagerState(application);
        post(application, WM_SYSCOMMAND, SC_RESTORE);
        ASSERT_TRUE(waitUntil([&] { return !IsIconic(application) && IsWindowVisible(form); })) << "not restored";
        EXPECT_FALSE(IsIconic(form));
        EXPECT_TRUE(waitUntil([&] { return GetForegroundWindow() == form; })) << "restored but not active";

        // The task-bar entry's Close closes the window.
        post(application, WM_CLOSE);
        EXPECT_EQ(program.waitForExit(), 0u);
    }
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

// Run on screens other than 96 dpi: scripts/test-windows runs these in Wine prefixes of 120, 144
// and 192 dpi.
using Win32ShellHighDpi = Win32Shell;

// What the window looks like on each screen: the font grows by dpi / 96 and Wine measures the
// height of "0" in it (Liberation Serif for Times New Roman); every designed edge moves by that
// height / 19, and labels are that high. Designed edges: left 32, button right 185, tops 32, 64,
// 96, 128, 248, 272, button top 168 and bottom 201.
struct HighDpiScreen {
    int dpi, outerWidth, outerHeight, fontHeight, textHeight, left;
    int labelTops[6];
    RECT button;
};

const HighDpiScreen highDpiScreens[] = {
    {120, 851, 464, -20, 22, 37, {37, 74, 111, 148, 287, 315}, {37, 195, 214, 233}},
    {144, 1022, 557, -24, 26, 44, {44, 88, 131, 175, 339, 372}, {44, 230, 253, 275}},
    {192, 1362, 742, -32, 36, 61, {61, 121, 182, 243, 470, 515}, {61, 318, 351, 381}},
};

TEST_F(Win32ShellHighDpi, GrowsWithTheScreenKeepsItsPlaceAndShowsAllOfItsContent)
{
    const HDC screenContext = GetDC(nullptr);
    const int pixelsPerInch = GetDeviceCaps(screenContext, LOGPIXELSY);
    ReleaseDC(nullptr, screenContext);
    const HighDpiScreen* screen = nullptr;
    for (const HighDpiScreen& s : highDpiScreens)
        screen = s.dpi == pixelsPerInch ? &s : screen;
    ASSERT_NE(screen, nullptr) << "no expectations for " << pixelsPerInch << " dpi";

    Program program;
    const HWND form = program.waitForWindow("TForm1", "Tarsilo");
    ASSERT_NE(form, nullptr) << "no window, exit status " << program.waitForExit();
    // Aware of the screen's resolution, so not stretched by the system (Windows 10 1607 and later can tell).
    const HMODULE user32 = GetModuleHandleA("user32.dll");
    using WindowContext = HANDLE(WINAPI*)(HWND);
    using Awareness = int(WINAPI*)(HANDLE);
    const auto windowContext = reinterpret_cast<WindowContext>(
        reinterpret_cast<void*>(GetProcAddress(user32, "GetWindowDpiAwarenessContext")));
    const auto awareness = reinterpret_cast<Awareness>(
        reinterpret_cast<void*>(GetProcAddress(user32, "GetAwarenessFromDpiAwarenessContext")));
    if (windowContext && awareness) {
        EXPECT_NE(awareness(windowContext(form)), 0 /* DPI_AWARENESS_UNAWARE */);
    }
    RECT outer;
    GetWindowRect(form, &outer);
    EXPECT_EQ(outer.left, 196);
    EXPECT_EQ(outer.top, 132);
    EXPECT_EQ(outer.right - outer.left, screen->outerWidth);
    EXPECT_EQ(outer.bottom - outer.top, screen->outerHeight);

    const std::vector<ControlDefinition>& controls = form1Definition().controls;
    const std::vector<HWND> children = childrenOf(form);
    ASSERT_EQ(children.size(), controls.size());
    RECT client;
    GetClientRect(form, &client);
    LONG lowest = 0;
    for (std::size_t i = 0; i < children.size(); ++i) {
        SCOPED_TRACE(controls[i].name);
        const RECT rect = clientRectOf(children[i]);
        if (controls[i].kind == ControlKind::Label) {
            EXPECT_EQ(rect.left, screen->left);
            EXPECT_EQ(rect.top, screen->labelTops[i]);
            EXPECT_EQ(rect.right - rect.left, extentInWindowFont(controls[i].text, screen->fontHeight).cx);
            EXPECT_EQ(rect.bottom - rect.top, screen->textHeight);
        } else {
            EXPECT_TRUE(EqualRect(&rect, &screen->button)) << rect.left << "," << rect.top << " " << rect.right
                                                            << "," << rect.bottom;
        }
        // Nothing runs out of the window: every control lies wholly inside the client area.
        RECT inside;
        IntersectRect(&inside, &rect, &client);
        EXPECT_TRUE(EqualRect(&inside, &rect)) << "client area " << client.right << "x" << client.bottom;
        lowest = std::max(lowest, rect.bottom);
    }
    std::printf("%d dpi: outer %ldx%ld, client %ldx%ld, lowest control's bottom edge %ld\n", pixelsPerInch,
                outer.right - outer.left, outer.bottom - outer.top, client.right, client.bottom, lowest);
    post(form, WM_CLOSE);
    EXPECT_EQ(program.waitForExit(), 0u);
}

TEST_F(Win32Shell, FailingUpdateShowsTheServerMessageAndTheWindowStays)
{
    const struct {
        const char* breakIt;
        const char* textStart;
    } cases[] = {
        {"alter table toko_1_3.setup_perusahaan drop column urlserver", "Transaksi gagal : Unknown column 'urlserver'"},
        // Both rows would get the same value: the duplicate-entry wording, lines broken by CR alone.
        {"alter table toko_1_3.setup_perusahaan add unique (urlserver)", "Transaksi gagal : kode  '"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.breakIt);
        createShopDatabase();
        admin(c.breakIt);
        std::string expected;
        try {   // the server's wording for this statement, on a connection of the driver's own
            TZConnection connection;
            connection.applySettings(form1Definition().connection);
            connection.executeCommand(UpdateUrlStatement());
        } catch (const EZSQLException& error) {
            expected = eventErrorText(error.what());
        }
        ASSERT_EQ(expected.rfind(c.textStart, 0), 0u) << expected;

        Program program;
        const HWND form = program.waitForWindow("TForm1", "Tarsilo");
        ASSERT_NE(form, nullptr) << "no window, exit status " << program.waitForExit();
        const HWND button = button1Of(form);

        for (int press = 0; press < 2; ++press) {   // the same action can be tried again
            SCOPED_TRACE(press);
            post(button, BM_CLICK);
            const HWND box = program.waitForWindow("#32770", "tarsilo");
            ASSERT_NE(box, nullptr) << "no error box";
            EXPECT_EQ(boxText(box), expected);
            EXPECT_EQ(GetWindow(box, GW_OWNER), form);
            EXPECT_FALSE(IsWindowEnabled(form)) << "the window takes input while the box is open";

            const HWND ok = GetDlgItem(box, IDOK);
            ASSERT_NE(ok, nullptr);
            EXPECT_EQ(textOf(ok), "OK");
            post(ok, BM_CLICK);
            ASSERT_TRUE(waitUntil([&] { return !IsWindow(box); })) << "the box stays open";
            EXPECT_TRUE(waitUntil([&] { return IsWindowEnabled(form) && program.focusedControl() == button; }))
                << "the focus did not return to the button";
            EXPECT_TRUE(IsWindowVisible(form));
        }

        post(form, WM_CLOSE);
        EXPECT_EQ(program.waitForExit(), 0u);
    }
}

// The server's text with letters outside ASCII reads the same in the box: the connection speaks the
// ANSI code page that MessageBoxA shows.
TEST_F(Win32Shell, ServerMessageOutsideAsciiShowsTheSameLetters)
{
    ASSERT_EQ(GetACP(), 1252u) << "the text assumes the Western ANSI code page";
    const std::wstring message = L"Kolom caf\u00e9 ditolak: a\u00f1o, \u00c5ngstr\u00f6m, 5 \u20ac";
    const int size = WideCharToMultiByte(CP_ACP, 0, message.data(), static_cast<int>(message.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string ansi(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, message.data(), static_cast<int>(message.size()), ansi.data(), size, nullptr, nullptr);
    admin("create trigger toko_1_3.tolak before update on toko_1_3.setup_perusahaan for each row"
          " signal sqlstate '45000' set message_text = '" + ansi + "'");

    Program program;
    const HWND form = program.waitForWindow("TForm1", "Tarsilo");
    ASSERT_NE(form, nullptr) << "no window, exit status " << program.waitForExit();
    post(button1Of(form), BM_CLICK);
    const HWND box = program.waitForWindow("#32770", "tarsilo");
    ASSERT_NE(box, nullptr) << "no error box";
    std::wstring shown;
    for (HWND child : childrenOf(box)) {
        const int length = GetWindowTextLengthW(child);
        if (classOf(child) == "Static" && length > 0) {
            shown.resize(static_cast<size_t>(length) + 1);
            shown.resize(static_cast<size_t>(GetWindowTextW(child, shown.data(), length + 1)));
        }
    }
    EXPECT_TRUE(shown == L"Transaksi gagal : " + message + L".") << boxText(box);   // the box's full stop added
    post(GetDlgItem(box, IDOK), BM_CLICK);
    ASSERT_TRUE(waitUntil([&] { return !IsWindow(box); }));
    post(form, WM_CLOSE);
    EXPECT_EQ(program.waitForExit(), 0u);
}

TEST_F(Win32Shell, ErrorBoxCaptionIsTheTitleFromTheFileName)
{
    admin("alter table toko_1_3.setup_perusahaan drop column urlserver");
    RenamedProgram renamed("SHOP.TOOL.EXE");
    ASSERT_TRUE(renamed.copied()) << renamed.path();
    Program program(-1, renamed.path());
    const HWND form = program.waitForWindow("TForm1", "Tarsilo");
    ASSERT_NE(form, nullptr) << "no window, exit status " << program.waitForExit();
    post(button1Of(form), BM_CLICK);
    const HWND box = program.waitForWindow("#32770", "Shop");
    ASSERT_NE(box, nullptr) << "no error box captioned Shop";
    post(GetDlgItem(box, IDOK), BM_CLICK);
    ASSERT_TRUE(waitUntil([&] { return !IsWindow(box); }));
    post(form, WM_CLOSE);
    EXPECT_EQ(program.waitForExit(), 0u);
}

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

std::string lowerCase(std::string text)
{
    CharLowerBuffA(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

// The address of one of this process's functions in another process of the same processor: the
// same offset into the same module, wherever that module was loaded there.
void* addressInProcess(DWORD processId, void* function)
{
    HMODULE local = nullptr;
    char path[MAX_PATH] = {};
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCSTR>(function), &local)
        || !GetModuleFileNameA(local, path, sizeof path))
        return nullptr;
    const std::string name = lowerCase(path).substr(lowerCase(path).find_last_of('\\') + 1);
    void* found = nullptr;
    const HANDLE modules = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, processId);
    MODULEENTRY32 module{};
    module.dwSize = sizeof module;
    for (BOOL more = Module32First(modules, &module); more && !found; more = Module32Next(modules, &module)) {
        if (lowerCase(module.szModule) == name)
            found = module.modBaseAddr + (static_cast<BYTE*>(function) - reinterpret_cast<BYTE*>(local));
    }
    CloseHandle(modules);
    return found;
}

// Calls function(&block) on a thread of the program's own process, so that it answers for that
// process (its manifest, its loader); block is copied there and back. The function takes one
// pointer and is __stdcall, as a thread's start routine is. Returns its result.
template <class Block>
DWORD callInProcess(const Program& program, void* function, Block& block)
{
    void* remote = addressInProcess(program.id(), function);
    if (!remote)
        return ~0u;
    // Wine starts the thread from a signal handler in the target, which deadlocks when the signal
    // lands inside the C library's malloc (as it does while the window paints): so only once the
    // program sits idle in its message loop.
    if (WaitForInputIdle(program.handle(), static_cast<DWORD>(std::chrono::milliseconds(patience).count())) != 0)
        return ~0u;
    void* memory = VirtualAllocEx(program.handle(), nullptr, sizeof block, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    DWORD result = ~0u;
    if (memory && WriteProcessMemory(program.handle(), memory, &block, sizeof block, nullptr)) {
        const HANDLE thread = CreateRemoteThread(program.handle(), nullptr, 0,
                                                 reinterpret_cast<LPTHREAD_START_ROUTINE>(remote), memory, 0, nullptr);
        if (thread) {
            WaitForSingleObject(thread, static_cast<DWORD>(std::chrono::milliseconds(patience).count()));
            GetExitCodeThread(thread, &result);
            CloseHandle(thread);
            ReadProcessMemory(program.handle(), memory, &block, sizeof block, nullptr);
        }
    }
    if (memory)
        VirtualFreeEx(program.handle(), memory, 0, MEM_RELEASE);
    return result;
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

// Run with the test server stopped: scripts/test-windows runs these last, after stopping it.
TEST(Win32ShellServerStopped, StartShowsApplicationErrorAndNoWindowEver)
{
    ASSERT_FALSE(serverAnswers()) << "a server answers on localhost; these tests need it stopped";
    RenamedProgram renamed("SHOP.TOOL.EXE");
    ASSERT_TRUE(renamed.copied()) << renamed.path();
    const struct {
        std::string path, moduleName;
    } cases[] = {
        {programPath(), "tarsilo.exe"},
        {renamed.path(), "SHOP.TOOL.EXE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moduleName);
        Program program(-1, c.path);
        ASSERT_TRUE(program.started());
        bool windowSeen = false;
        const HWND box = waitForStartupErrorBox(program, windowSeen);
        ASSERT_NE(box, nullptr) << "no Application Error box";
        EXPECT_FALSE(windowSeen) << "the main window was made";
        EXPECT_EQ(GetWindow(box, GW_OWNER), nullptr);

        const std::string text = boxText(box);
        const std::string start = "Exception EZSQLException in module " + c.moduleName + " at ";
        ASSERT_EQ(text.rfind(start, 0), 0u) << text;
        const std::uintptr_t offset = std::strtoul(text.substr(start.size(), 8).c_str(), nullptr, 16);
        EXPECT_EQ(text, lastResortText("EZSQLException", c.moduleName, offset,
                                       "Transaksi gagal : Can't connect to server on 'localhost' (10061)"));

        // Return on the box's button, as the user closes it.
        const HWND ok = GetDlgItem(box, IDOK);
        ASSERT_NE(ok, nullptr);
        post(ok, WM_KEYDOWN, VK_RETURN, 0x001C0001);
        post(ok, WM_KEYUP, VK_RETURN, 0xC01C0001);
        EXPECT_EQ(program.waitForExit(), 1u);
        EXPECT_FALSE(windowSeen);
    }
}


// --- Where tarsilo.exe takes its client library from ---

std::wstring wideOf(const std::string& text)
{
    std::wstring converted(text.size(), L'\0');
    converted.resize(MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                         converted.data(), static_cast<int>(converted.size())));
    return converted;
}

std::string utf8Of(const std::wstring& text)
{
    std::string converted(text.size() * 3, '\0');
    converted.resize(WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), converted.data(),
                                         static_cast<int>(converted.size()), nullptr, nullptr));
    return converted;
}

std::wstring folderOf(const std::wstring& path)
{
    return path.substr(0, path.find_last_of(L'\\'));
}

std::wstring fileNameOf(const std::wstring& path)
{
    return path.substr(path.find_last_of(L'\\') + 1);
}

std::wstring programPathW()
{
    return wideOf(windowsPath(programPath()));
}

// The client library the program under test is shipped with: the one beside it.
std::wstring bundledLibrary()
{
    return folderOf(programPathW()) + L"\\libmariadb.dll";
}

// The system folder as a program of this processor sees it (on 64-bit Windows a 32-bit program's
// system32 is redirected to SysWOW64, for tarsilo.exe and this driver alike).
std::wstring systemFolder()
{
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    return std::wstring(folder, length < MAX_PATH ? length : 0);
}

std::wstring tempFolder(const std::wstring& name)
{
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    return std::wstring(temp) + name + L"-" + std::to_wstring(GetCurrentProcessId());
}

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


// --- The read-me's command lines, as a technician types them ---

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

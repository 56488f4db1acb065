/*
 * Watches and operates another process's windows through Win32 calls. The finders enumerate
 * windows and filter them by process, class and caption, and waitUntil polls such a lookup until
 * it succeeds or time runs out. Input goes out as posted messages or injected keys, and a button's
 * pushed state, read back, shows when earlier messages are done. The remaining helpers convert
 * texts and paths and run statements on the server. No state is kept between calls.
 */
#include "DriverHelpers.h"

#include "UnixCommand.h"
#include "XKeyboardModifier.h"

#include <thread>

using namespace std::chrono_literals;

// "/srv/out/a.exe" becomes "Z:\srv\out\a.exe". An empty path, or one that does not begin with a
// slash, comes back unchanged, so converting a path twice does no harm.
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

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    // The condition is tested before the clock, so it runs at least once even with a zero timeout,
    // and once more after the last sleep.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

std::string textOf(HWND window)
{
    // The extra character is room for the terminator that GetWindowTextA writes; the resize to the
    // returned length drops it again.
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

BOOL CALLBACK addWindow(HWND window, LPARAM list)
{
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    // TRUE keeps the enumeration going; FALSE would end it after the first window.
    return TRUE;
}

std::vector<HWND> childrenOf(HWND parent)
{
    std::vector<HWND> children;
    // EnumChildWindows descends into grandchildren too, so the list is not limited to direct
    // children.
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

HWND visibleWindow(DWORD processId, const std::string& className, const std::string& caption)
{
    for (HWND window : topLevelWindowsOf(processId)) {
        // Both texts must match exactly. A window made but not yet shown is passed over, so
        // callers waiting for one have to poll.
        if (IsWindowVisible(window) && classOf(window) == className && textOf(window) == caption)
            return window;
    }
    return nullptr;
}

HWND windowOfClass(DWORD processId, const std::string& className)
{
    for (HWND window : topLevelWindowsOf(processId)) {
        if (classOf(window) == className)
            return window;
    }
    return nullptr;
}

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
    // A count of 2 makes the call treat the RECT as two points, its corners, and move them from
    // screen coordinates to the parent's client area.
    MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

SIZE extentInWindowFont(const std::string& text, int fontHeight)
{
    // A negative height, such as the default -16, asks for the height of the characters without
    // the internal leading.
    const HFONT font = CreateFontA(fontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                                   OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                                   form1Definition().window.fontName.c_str());
    const HDC screen = GetDC(nullptr);
    const HGDIOBJ old = SelectObject(screen, font);
    SIZE size{};
    GetTextExtentPoint32A(screen, text.c_str(), static_cast<int>(text.size()), &size);
    // The font has to leave the device context before DeleteObject, which must not be given a
    // selected object.
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    DeleteObject(font);
    return size;
}

std::string programPath()
{
    const char* chosen = std::getenv("TARSILO_WIN32_EXE");
    // A variable that is set but empty counts as not set.
    return chosen && *chosen ? chosen : TARSILO_EXE;
}

void post(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A failed assertion returns from this helper only; the calling test records the failure and
    // runs on.
    ASSERT_TRUE(PostMessageA(window, message, wParam, lParam));
}

void pressReturnToClose(HWND button)
{
    post(button, WM_KEYDOWN, VK_RETURN, 0x001C0001);
    PostMessageA(button, WM_KEYUP, VK_RETURN, 0xC01C0001);
}

bool pushed(HWND button)
{
    // A sent message does not queue behind posted ones, so this may answer before an earlier
    // posted BM_SETSTATE is handled; callers therefore poll it.
    return (SendMessageA(button, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
}

bool postedBeforeHandled(HWND button)
{
    // BM_SETSTATE changes only the button's look and causes no click, so the probe does not
    // trigger the action under test.
    if (!PostMessageA(button, BM_SETSTATE, TRUE, 0) || !waitUntil([&] { return pushed(button); }))
        return false;
    return PostMessageA(button, BM_SETSTATE, FALSE, 0) && waitUntil([&] { return !pushed(button); });
}

void typeKeys(std::initializer_list<std::pair<WORD, bool>> keys)   // (virtual key, pressed)
{
    std::vector<INPUT> inputs;
    const auto sendTyped = [&] {
        if (!inputs.empty()) {
            ASSERT_EQ(SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)), inputs.size());
        }
        inputs.clear();
    };
    for (const auto& [key, pressed] : keys) {
        if (isModifierKey(key) && underWine()) {
            // Keys gathered so far go out first, or the modifier would overtake them. With Shift
            // down, Tab down, Tab up, Shift up under Wine, the two Tab events are sent before the
            // X release of Shift.
            sendTyped();
            typeOnXKeyboard(key, pressed);
            // A release goes to Wine as well: the window may be gone, and with it the X focus.
            if (pressed)
                continue;
        }
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC));
        input.ki.dwFlags = pressed ? 0 : KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
    sendTyped();
}

HWND waitForStartupErrorBox(const Program& program, bool& windowSeen)
{
    HWND box = nullptr;
    windowSeen = false;
    // The main window is looked for before the box, so the poll that finds the box has checked for
    // both. The wait also ends when the process does.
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

std::wstring wideOf(const std::string& text)
{
    // A byte yields at most one wide character, so the text's own length is enough; the resize
    // cuts what multi-byte pages leave over.
    std::wstring converted(text.size(), L'\0');
    converted.resize(MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                         converted.data(), static_cast<int>(converted.size())));
    return converted;
}

std::string utf8Of(const std::wstring& text)
{
    // One UTF-16 unit takes at most three UTF-8 bytes, and a surrogate pair takes four for its two
    // units, so three per unit always fits.
    std::string converted(text.size() * 3, '\0');
    converted.resize(WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), converted.data(),
                                         static_cast<int>(converted.size()), nullptr, nullptr));
    return converted;
}

std::wstring folderOf(const std::wstring& path)
{
    // Without a backslash, find_last_of gives npos and the whole path is returned.
    return path.substr(0, path.find_last_of(L'\\'));
}

std::wstring programPathW()
{
    return wideOf(windowsPath(programPath()));
}

std::wstring systemFolder()
{
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    // A length of MAX_PATH or more means the buffer was too small; the result is then empty, as it
    // is on failure.
    return std::wstring(folder, length < MAX_PATH ? length : 0);
}

std::wstring tempFolder(const std::wstring& name)
{
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // GetTempPathW ends its path with a backslash, so the name follows directly. The process id
    // keeps drivers running side by side apart; the folder is not created here.
    return std::wstring(temp) + name + L"-" + std::to_wstring(GetCurrentProcessId());
}

long long admin(const std::string& statement)
{
    ConnectionSettings settings = form1Definition().connection;
    // Statements passed here drop and create toko_1_3, so connecting must not depend on it; they
    // name the database themselves.
    settings.database.clear();
    TZConnection connection;
    connection.applySettings(settings);
    return connection.executeCommand(statement);
}

long long rowsWithTheUrl()
{
    return admin("select kode from toko_1_3.setup_perusahaan where urlserver = '" + WebReportServerUrl() + "'");
}

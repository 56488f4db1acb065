// The window as designed, the button pressed by click, Space and Enter, and each way of closing it.
#include "DriverHelpers.h"
#include "CaptionOfItsOwn.h"

#include <functional>
#include <regex>
#include <string>

namespace {

using namespace std::chrono_literals;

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

} // namespace

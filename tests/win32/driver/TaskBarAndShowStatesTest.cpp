// The application window on the task bar, and the show state a shortcut's "Run" setting asks for.
#include "DriverHelpers.h"
#include "WindowManagerState.h"

namespace {

using namespace std::chrono_literals;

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

} // namespace

// The application window on the task bar, and the show state a shortcut's "Run" setting asks for.
#include "DriverHelpers.h"

#include <cstdint>
#include <string>

namespace {

using namespace std::chrono_literals;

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

/*
 * Passes task-bar commands and activation from an unseen application window on to the main window,
 * and pumps the messages of the thread. windowProcedure sends each message through runHandler to
 * handleMessage, so that an exception ends in showException instead of reaching the system. Title
 * and icons must be set before createHandle, which reads them once, and setMainWindow must come
 * before showMainWindow. showMinimized leaves a flag behind that the next Restore uses up.
 */
#include "TApplication.h"

#include "ErrorReports.h"

#include <stdexcept>

namespace {

const char windowClassName[] = "TApplication";

} // namespace

TApplication& TApplication::instance()
{
    // Built on first use and destroyed at process exit, which is when the small icon is freed.
    static TApplication application;
    return application;
}

const std::string& TApplication::title() const
{
    return m_title;
}

void TApplication::setTitle(const std::string& title)
{
    m_title = title;
}

void TApplication::loadIcon()
{
    const HINSTANCE module = GetModuleHandleA(nullptr);
    m_icon = LoadIconA(module, "MAINICON");
    m_smallIcon = static_cast<HICON>(LoadImageA(module, "MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
}

TApplication::~TApplication()
{
    // LoadImageA without LR_SHARED: the icon is ours to free (LoadIconA's is the system's).
    if (m_smallIcon)
        DestroyIcon(m_smallIcon);
}

HICON TApplication::icon() const
{
    return m_icon;
}

HICON TApplication::smallIcon() const
{
    return m_smallIcon;
}

// Meant to run once per process: the class stays registered after destroyHandle, and registering
// the same name again fails and throws.
void TApplication::createHandle()
{
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &TApplication::windowProcedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hIcon = m_icon;
    windowClass.hIconSm = m_smallIcon;
    windowClass.lpszClassName = windowClassName;
    if (!RegisterClassExA(&windowClass))
        throw std::runtime_error("Cannot register the window class");
    m_handle = CreateWindowExA(WS_EX_APPWINDOW, windowClassName, m_title.c_str(),
                               WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                               GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, nullptr,
                               nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!m_handle)
        throw std::runtime_error("Cannot create the application window");
}

// Destroying an owner also destroys the windows it owns, so the main window has to be taken down
// first if its own clean-up is to find it alive.
void TApplication::destroyHandle()
{
    if (m_handle)
        DestroyWindow(m_handle);
    m_handle = nullptr;
}

HWND TApplication::handle() const
{
    return m_handle;
}

// Keeps the handle without owning it. While it is null, Restore stops after the application window
// and WM_CLOSE is swallowed.
void TApplication::setMainWindow(HWND window)
{
    m_mainWindow = window;
}

void TApplication::showMainWindow(int showCommand)
{
    // Shown without ShowWindow: the show state the process was started with stays for the main window.
    SetWindowPos(m_handle, nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (showCommand == SW_SHOWNORMAL)
        showMainWindowNormal();
    else
        ShowWindow(m_mainWindow, showCommand);
    // Paints at once instead of waiting until the message queue is empty.
    UpdateWindow(m_mainWindow);
}

void TApplication::showMinimized()
{
    // The main window has never been shown at this point, so Restore must show it as normal rather
    // than in the state it was left in.
    m_restoreMainWindowNormal = true;
    ShowWindow(m_handle, SW_SHOWMINNOACTIVE);
}

void TApplication::Minimize()
{
    // The main window is hidden explicitly, and the application window is what gets minimized;
    // Restore reverses both in the opposite order.
    ShowWindow(m_mainWindow, SW_HIDE);
    ShowWindow(m_handle, SW_MINIMIZE);
}

void TApplication::Restore()
{
    ShowWindow(m_handle, SW_RESTORE);
    if (!m_mainWindow)
        return;
    if (m_restoreMainWindowNormal) {
        // Cleared before use, so that later restores keep a maximized window maximized.
        m_restoreMainWindowNormal = false;
        showMainWindowNormal();
    } else {
        ShowWindow(m_mainWindow, SW_SHOW);   // in the state it was left in, maximized or not
    }
    SetForegroundWindow(m_mainWindow);
}

void TApplication::showMainWindowNormal()
{
    ShowWindow(m_mainWindow, SW_SHOWNORMAL);
    // The system may give a process's first SW_SHOWNORMAL the start-up show state instead.
    if (!IsWindowVisible(m_mainWindow) || IsIconic(m_mainWindow) || IsZoomed(m_mainWindow))
        ShowWindow(m_mainWindow, SW_SHOWNORMAL);
}

LRESULT CALLBACK TApplication::windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    TApplication& application = instance();
    // m_handle is assigned only after creation returns, so handleMessage would pass a null handle
    // to DefWindowProcA for these early messages.
    if (window != application.m_handle)   // messages sent while CreateWindowEx still runs
        return DefWindowProcA(window, message, wParam, lParam);
    LRESULT result = 0;
    bool handled = false;
    runHandler([&] {
        result = application.handleMessage(message, wParam, lParam);
        handled = true;
    });
    // When the handler threw, the error has already been reported and the message is answered with
    // 0.
    return handled ? result : 0;
}

LRESULT TApplication::handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SYSCOMMAND:
        // The task bar minimizes, restores and closes through the application window.
        switch (wParam & 0xFFF0) {
        case SC_MINIMIZE:
            Minimize();
            return 0;
        case SC_RESTORE:
            // Only a minimized application needs its main window brought back; otherwise the
            // command takes the default path.
            if (IsIconic(m_handle)) {
                Restore();
                return 0;
            }
            break;
        default:
            break;
        }
        break;
    // Closing is forwarded by posting, so the main window decides what happens; default handling
    // would destroy this window and, with it, the windows it owns.
    case WM_CLOSE:
        if (m_mainWindow)
            PostMessageA(m_mainWindow, WM_CLOSE, 0, 0);
        return 0;
    case WM_ACTIVATE:
        // Activated from the task bar or Alt+Tab: the main window (or its open box) takes over.
        if (LOWORD(wParam) != WA_INACTIVE && !IsIconic(m_handle)) {
            // With no popup in use this returns m_handle itself, hence the comparison. While a
            // modal box is open the main window is disabled, and the box is the last active popup.
            const HWND popup = GetLastActivePopup(m_handle);
            if (popup && popup != m_handle && IsWindowVisible(popup) && IsWindowEnabled(popup)) {
                SetActiveWindow(popup);
                return 0;
            }
        }
        break;
    default:
        break;
    }
    return DefWindowProcA(m_handle, message, wParam, lParam);
}

void TApplication::run(const std::function<bool(const MSG&)>& keyPreview)
{
    MSG message;
    // GetMessageA returns 0 for WM_QUIT and -1 on failure; comparing with > 0 ends the loop for
    // both.
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (keyPreview(message))
            continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

void TApplication::HandleException(const std::exception& error)
{
    showException(error.what());
}

void TApplication::showException(const std::string& message)
{
    // A window that holds the mouse capture would keep receiving the mouse input meant for the
    // box, so it is told to cancel its mode first.
    if (HWND captured = GetCapture())
        SendMessageA(captured, WM_CANCELMODE, 0, 0);
    // Focus is noted because the box takes it. The box runs its own message loop, during which the
    // window may be destroyed, so it is checked again before focus returns.
    const HWND focused = GetFocus();
    MessageBoxA(m_mainWindow, eventErrorText(message).c_str(), m_title.c_str(), MB_ICONSTOP | MB_OK);
    if (focused && IsWindow(focused))
        SetFocus(focused);
}

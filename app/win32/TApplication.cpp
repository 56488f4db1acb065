#include "TApplication.h"

#include "ErrorReports.h"

TApplication& TApplication::instance()
{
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

HICON TApplication::icon() const
{
    return m_icon;
}

HICON TApplication::smallIcon() const
{
    return m_smallIcon;
}

void TApplication::setMainWindow(HWND window)
{
    m_mainWindow = window;
}

void TApplication::run(const std::function<bool(const MSG&)>& keyPreview)
{
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (keyPreview(message))
            continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

void TApplication::runHandler(const std::function<void()>& handler)
{
    // Called from window procedures: no exception may unwind through the system's code.
    try {
        handler();
    } catch (const std::exception& error) {
        instance().HandleException(error);
    } catch (...) {
        instance().showException("");
    }
}

void TApplication::HandleException(const std::exception& error)
{
    showException(error.what());
}

void TApplication::showException(const std::string& message)
{
    if (HWND captured = GetCapture())
        SendMessageA(captured, WM_CANCELMODE, 0, 0);
    const HWND focused = GetFocus();
    MessageBoxA(m_mainWindow, eventErrorText(message).c_str(), m_title.c_str(), MB_ICONSTOP | MB_OK);
    if (focused && IsWindow(focused))
        SetFocus(focused);
}

#pragma once

#include <exception>
#include <functional>
#include <string>
#include <windows.h>

// The application object: title, icon, its window on the task bar, the event loop and the report
// of errors raised while an event is handled.
class TApplication {
public:
    static TApplication& instance();

    const std::string& title() const;
    void setTitle(const std::string& title);
    void loadIcon();
    HICON icon() const;
    HICON smallIcon() const;

    // The application window: no size, so never seen, captioned with the title; it owns the main
    // window and is the program's one entry on the task bar.
    void createHandle();
    void destroyHandle();
    HWND handle() const;

    void setMainWindow(HWND window);
    // The task-bar entry appears, then the main window, shown with SW_SHOWNORMAL or SW_SHOWMAXIMIZED.
    void showMainWindow(int showCommand);
    // Only the task-bar entry, minimized; restoring the application shows the main window normal.
    void showMinimized();
    void Minimize();
    void Restore();

    // Dispatches messages until WM_QUIT; keyPreview may take a message before it is dispatched.
    void run(const std::function<bool(const MSG&)>& keyPreview);

    ~TApplication();

    // Runs an event handler of ours; an error it raises is reported and goes no further. Taken as
    // it is, not as a std::function, so that nothing is allocated outside the try.
    template <class Handler>
    static void runHandler(Handler&& handler)
    {
        try {
            handler();
        } catch (const std::exception& error) {
            instance().HandleException(error);
        } catch (...) {
            instance().showException("");
        }
    }
    void HandleException(const std::exception& error);

private:
    void showException(const std::string& message);
    void showMainWindowNormal();
    TApplication() = default;
    // noexcept: an exception that reached user32 would end the program anyway (DWARF-2 unwinding
    // cannot cross it); this makes that outcome explicit.
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    std::string m_title;
    HICON m_icon = nullptr;
    HICON m_smallIcon = nullptr;
    HWND m_handle = nullptr;
    HWND m_mainWindow = nullptr;
    bool m_restoreMainWindowNormal = false;
};

#pragma once

#include <exception>
#include <functional>
#include <string>
#include <windows.h>

// The application object: title, icon, the event loop and the report of errors raised while an
// event is handled.
class TApplication {
public:
    static TApplication& instance();

    const std::string& title() const;
    void setTitle(const std::string& title);
    void loadIcon();
    HICON icon() const;
    HICON smallIcon() const;
    void setMainWindow(HWND window);

    // Dispatches messages until WM_QUIT; keyPreview may take a message before it is dispatched.
    void run(const std::function<bool(const MSG&)>& keyPreview);

    // Runs an event handler of ours; an error it raises is reported and goes no further.
    static void runHandler(const std::function<void()>& handler);
    void HandleException(const std::exception& error);

private:
    void showException(const std::string& message);

    std::string m_title;
    HICON m_icon = nullptr;
    HICON m_smallIcon = nullptr;
    HWND m_mainWindow = nullptr;
};

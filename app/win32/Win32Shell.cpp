#include "Win32Shell.h"

#include "TApplication.h"
#include "Unit1.h"

#include <windows.h>

void Win32Shell::setUpApplication(const std::string& title)
{
    TApplication& application = TApplication::instance();
    application.setTitle(title);
    application.loadIcon();
}

void Win32Shell::buildMainWindow()
{
    Form1 = nullptr;
    Form1 = new TForm1;
    TApplication::instance().setMainWindow(Form1->handle());
}

void Win32Shell::showMainWindow(InitialShow show)
{
    switch (show) {
    case InitialShow::Maximized:
        ShowWindow(Form1->handle(), SW_SHOWMAXIMIZED);
        break;
    case InitialShow::Minimized:
        // On the task bar only; restoring it shows the window in its normal state.
        ShowWindow(Form1->handle(), SW_SHOWMINNOACTIVE);
        break;
    case InitialShow::Normal:
        ShowWindow(Form1->handle(), SW_SHOWNORMAL);
        // The system may give a process's first SW_SHOWNORMAL the start-up show state instead.
        if (!IsWindowVisible(Form1->handle()) || IsIconic(Form1->handle()) || IsZoomed(Form1->handle()))
            ShowWindow(Form1->handle(), SW_SHOWNORMAL);
        break;
    }
    UpdateWindow(Form1->handle());
}

void Win32Shell::runEventLoop()
{
    TApplication::instance().run([](const MSG& message) { return Form1 && Form1->handleDialogKey(message); });
}

void Win32Shell::destroyMainWindow()
{
    TApplication::instance().setMainWindow(nullptr);
    delete Form1;
    Form1 = nullptr;
}

void Win32Shell::showLastResortBox(const std::string& text)
{
    MessageBoxA(nullptr, text.c_str(), "Application Error", MB_ICONSTOP | MB_OK | MB_TASKMODAL);
}

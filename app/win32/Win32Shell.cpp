/*
 * Carries the steps of the program's life over to the single TApplication and to Form1, the global
 * that owns the main window. The application learns the window's handle only after the form is
 * built, and lets go of it before the form is deleted.
 */
#include "Win32Shell.h"

#include "TApplication.h"
#include "Unit1.h"

#include <windows.h>

void Win32Shell::setUpApplication(const std::string& title)
{
    TApplication& application = TApplication::instance();
    application.setTitle(title);
    application.loadIcon();
    application.createHandle();
}

void Win32Shell::buildMainWindow()
{
    // Cleared first, so a constructor that throws leaves null here, which destroyMainWindow can
    // delete and runEventLoop tests for.
    Form1 = nullptr;
    Form1 = new TForm1;
    TApplication::instance().setMainWindow(Form1->handle());
}

void Win32Shell::showMainWindow(InitialShow show)
{
    TApplication& application = TApplication::instance();
    switch (show) {
    case InitialShow::Maximized:
        application.showMainWindow(SW_SHOWMAXIMIZED);
        break;
    case InitialShow::Minimized:
        application.showMinimized();
        break;
    case InitialShow::Normal:
        application.showMainWindow(SW_SHOWNORMAL);
        break;
    }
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
    TApplication::instance().destroyHandle();
}

void Win32Shell::showLastResortBox(const std::string& text)
{
    MessageBoxA(nullptr, text.c_str(), "Application Error", MB_ICONSTOP | MB_OK | MB_TASKMODAL);
}

/*
 * Carries out the start-up steps with Qt, keeping the main window in the global Form1.
 * buildMainWindow must succeed before showMainWindow, which uses Form1 unchecked.
 */
#include "QtShell.h"

#include "DisplayText.h"
#include "ErrorBox.h"
#include "TApplication.h"
#include "Unit1.h"

QtShell::QtShell(TApplication& application)
    : m_application(application)
{
}

void QtShell::setUpApplication(const std::string& title)
{
    m_application.setTitle(title);
    m_application.loadIcon();
}

void QtShell::buildMainWindow()
{
    // If the constructor throws, the assignment below never happens and Form1 stays null, which
    // destroyMainWindow can delete harmlessly.
    Form1 = nullptr;
    Form1 = new TForm1;
}

void QtShell::showMainWindow(InitialShow show)
{
    switch (show) {
    case InitialShow::Maximized:
        Form1->showMaximized();
        break;
    case InitialShow::Minimized:
        // Must be set before the window is shown, as Qt consults it then.
        Form1->setAttribute(Qt::WA_ShowWithoutActivating);
        Form1->showMinimized();
        break;
    case InitialShow::Normal:
        Form1->show();
        break;
    }
}

void QtShell::runEventLoop()
{
    m_application.exec();
}

void QtShell::destroyMainWindow()
{
    delete Form1;
    Form1 = nullptr;
}

void QtShell::showLastResortBox(const std::string& text)
{
    showErrorBox(nullptr, "Application Error", displayText(text));
}

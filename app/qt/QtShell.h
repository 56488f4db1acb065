/*
 * Declares the Qt implementation of the start-up steps. The shell only refers to the application
 * object, which must therefore outlive it.
 */
#pragma once

#include "StartupSequence.h"

class TApplication;

// The program's life on Qt Widgets.
class QtShell : public Shell {
public:
    explicit QtShell(TApplication& application);

    void setUpApplication(const std::string& title) override;
    void buildMainWindow() override;
    void showMainWindow(InitialShow show) override;
    void runEventLoop() override;
    void destroyMainWindow() override;
    void showLastResortBox(const std::string& text) override;

private:
    TApplication& m_application;
};

#pragma once

#include "ShowState.h"

#include <string>

// The steps a toolkit shell performs; any of them may throw.
class Shell {
public:
    virtual ~Shell() = default;
    virtual void setUpApplication(const std::string& title) = 0;   // title and icon
    virtual void buildMainWindow() = 0;        // on failure no window remains
    virtual void showMainWindow(InitialShow show) = 0;
    virtual void runEventLoop() = 0;           // until the main window is closed
    virtual void destroyMainWindow() = 0;
    virtual void showLastResortBox(const std::string& text) = 0;
};

// Runs the program's life on a shell and returns the process exit status:
// 0 after the window was closed, 1 after an error escaped (shown by the last-resort box).
int runStartupSequence(Shell& shell);

#pragma once

#include "StartupSequence.h"

// The program's life on the Win32 user interface.
class Win32Shell : public Shell {
public:
    void setUpApplication(const std::string& title) override;
    void buildMainWindow() override;
    void showMainWindow(InitialShow show) override;
    void runEventLoop() override;
    void destroyMainWindow() override;
    void showLastResortBox(const std::string& text) override;
};

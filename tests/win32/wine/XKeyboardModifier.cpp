#include "XKeyboardModifier.h"

#include "DriverHelpers.h"
#include "UnixCommand.h"

#include <cstdint>
#include <string>

namespace {

const char* keysymOf(WORD key)
{
    switch (key) {
    case VK_SHIFT:
        return "Shift_L";
    case VK_CONTROL:
        return "Control_L";
    case VK_MENU:
        return "Alt_L";
    default:
        return nullptr;
    }
}

bool heldInWine(WORD key)
{
    return GetAsyncKeyState(key) < 0;
}

std::string xFocus()
{
    const std::string focus = unixCommandOutput("xdotool getwindowfocus").value_or("");
    return focus.substr(0, focus.find_first_of("\r\n"));
}

// Wine takes a window as the active one before the X focus comes, and under load it may not come:
// the window manager's own focus, given a moment later, wins over Wine's. The X keyboard's keys go
// to the X focus, so the driver asks the window manager to activate the window, as a click on it
// would, and waits for the focus.
void giveXFocusToForegroundWindow()
{
    const auto xWindow = reinterpret_cast<std::uintptr_t>(GetPropA(GetForegroundWindow(), "__wine_x11_whole_window"));
    ASSERT_NE(xWindow, 0u) << "the foreground window has no X window";
    const std::string window = std::to_string(xWindow);
    if (xFocus() == window)
        return;
    unixCommandOutput("xdotool windowactivate " + window);
    EXPECT_TRUE(waitUntil([&] { return xFocus() == window; })) << "the X focus stays on " << xFocus();
}

}

bool isModifierKey(WORD key)
{
    return keysymOf(key) != nullptr;
}

void typeOnXKeyboard(WORD modifier, bool pressed)
{
    if (pressed)
        giveXFocusToForegroundWindow();
    const std::string command = std::string("xdotool ") + (pressed ? "keydown " : "keyup ") + keysymOf(modifier);
    const std::optional<std::string> output = unixCommandOutput(command);
    EXPECT_TRUE(output && output->empty()) << command << ": " << output.value_or("no answer");
    // Wine has a press once the window's thread has read it, or the focus event after it.
    if (pressed) {
        EXPECT_TRUE(waitUntil([&] { return heldInWine(modifier); })) << command << ": Wine never had it down";
    }
}

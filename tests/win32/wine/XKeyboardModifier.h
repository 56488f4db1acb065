// When a window's X focus reaches Wine, Wine sets each key to what the X keyboard holds, whenever
// the window's thread gets to that event; under load that can be after the driver has typed. A
// Shift given to Wine alone (SendInput) was let go that way under the program's hands, between its
// press and the Enter it was meant to change, and Shift+Enter ran the update. So under Wine a
// modifier is held on the X keyboard, the state Wine takes up, as well.
#pragma once

#include <windows.h>

// Shift, Ctrl or Alt (VK_SHIFT, VK_CONTROL, VK_MENU).
bool isModifierKey(WORD key);

// Under Wine only: the foreground window given the X focus if it lacks it, the modifier pressed on
// the X keyboard, and back once Wine has it down; or released on the X keyboard.
void typeOnXKeyboard(WORD modifier, bool pressed);

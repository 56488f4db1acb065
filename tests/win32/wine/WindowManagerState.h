// Under Wine the X window manager follows a window's state (minimized, restored) a moment later, and
// Wine acts on the manager's late view too: an iconify that openbox handles after the window was
// restored has Wine minimize it again. Seen as the task-bar case, under load, finding the window
// minimized again just after its restore. So the driver acts, as a person does, on what the
// manager shows, which it reads here from the X side.
#pragma once

#include <string>
#include <windows.h>

// What the X window manager shows of a top-level window ("Normal", "Iconic"), read with xprop;
// empty on Windows or where it cannot be read within the driver's patience.
std::string windowManagerState(HWND window);

// A person acts on what the screen shows: under Wine, once the window manager shows that state
// (false if it does not within the driver's patience); on Windows at once.
bool shownByWindowManager(HWND window, const std::string& state);

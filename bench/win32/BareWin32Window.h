#pragma once

#include <windows.h>

// What a floor window carries beyond the bare one.
struct BareWin32Extras {
    // The icon resource "MAINICON", large and small, on the window classes; and the hidden owner
    // window that holds the task-bar entry, as the program's application window does.
    bool iconAndOwner = false;
};

// One raw connection through the client library, loaded by name at run time as the program loads
// it, then the same window built straight on Win32 and its message loop; gives the exit status.
int runBareWin32Window(HINSTANCE instance, const BareWin32Extras& extras);

// Floor for tarsilo.exe with what its window must have beyond the bare one: the icon "MAINICON"
// (large and small) and the hidden owner window that holds the task-bar entry.
#include "BareWin32Window.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    BareWin32Extras extras;
    extras.iconAndOwner = true;
    return runBareWin32Window(instance, extras);
}

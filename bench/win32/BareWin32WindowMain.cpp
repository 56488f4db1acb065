// Floor for tarsilo.exe: the raw connection, then the same window built straight on Win32: place and
// outer size, Times New Roman 16 px, six labels sized to their texts and the button. No icon, no
// owner window, no error boxes.
#include "BareWin32Window.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    return runBareWin32Window(instance, {});
}

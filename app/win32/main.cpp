#include "Platform.h"
#include "Win32Shell.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    platform::restrictLibrarySearch();   // before anything loads a library
    Win32Shell shell;
    return runStartupSequence(shell);
}

#include "Win32Shell.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    Win32Shell shell;
    return runStartupSequence(shell);
}

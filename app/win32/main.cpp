#include "AccountFromEnvironment.h"
#include "Platform.h"
#include "Win32Shell.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    platform::restrictLibrarySearch();   // before anything loads a library
    useStartupAccount(takeAccountFromEnvironment());   // before any thread starts
    Win32Shell shell;
    return runStartupSequence(shell);
}

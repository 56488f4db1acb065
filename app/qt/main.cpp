#include "AccountFromEnvironment.h"
#include "QtShell.h"
#include "TApplication.h"

int main(int argc, char* argv[])
{
    useStartupAccount(takeAccountFromEnvironment());   // before the toolkit starts its threads
    // The window scales itself for the screen's resolution; Qt must not scale it a second time.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    TApplication application(argc > 0 ? argv[0] : nullptr);
    QtShell shell(application);
    return runStartupSequence(shell);
}

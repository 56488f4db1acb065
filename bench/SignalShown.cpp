// Linked into every start-up probe: once the first window is on screen, say so on standard
// output and leave the event loop, so the process then ends the normal way.
#include "FirstShow.h"

#include <QCoreApplication>

#include <unistd.h>

namespace {

void installShownSignal()
{
    whenFirstShown([](QWidget&) {
        static const char line[] = "shown\n";
        [[maybe_unused]] auto written = write(STDOUT_FILENO, line, sizeof line - 1);
        QCoreApplication::quit();
    });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installShownSignal)

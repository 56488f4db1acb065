// Linked into the program's own sources for the press probe: once the window is on screen,
// click Button1 twice under instrumentation, then leave the event loop.
#include "FirstShow.h"
#include "PressInstrumentation.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QWidget>

#include <unistd.h>

namespace {

void installPresses()
{
    whenFirstShown([](QWidget& window) {
        auto* button = window.findChild<QPushButton*>("Button1");
        if (!button)
            button = window.findChild<QPushButton*>();
        if (button)
            pressTwiceUnderCallgrind([button] { button->click(); });
        static const char line[] = "shown\n";
        [[maybe_unused]] auto written = write(STDOUT_FILENO, line, sizeof line - 1);
        QCoreApplication::exit(button ? 0 : 3);
    });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installPresses)

/*
 * Drives a shell from set-up through the event loop to the destruction of the main window, in that
 * fixed order. An exception from a step skips the remaining ones and becomes a last-resort message
 * and exit status 1.
 */
#include "StartupSequence.h"

#include "ErrorReports.h"
#include "Platform.h"
#include "ProgramTitle.h"

#include <stdexcept>
#include <string>

namespace {

std::string lastResortReport(const std::string& kind, const std::string& message)
{
    // Where it failed is given as the start-up's own place in its module.
    const void* location = reinterpret_cast<const void*>(&runStartupSequence);
    return lastResortText(kind, platform::moduleFileName(location), platform::moduleOffset(location), message);
}

} // namespace

int runStartupSequence(Shell& shell)
{
    try {
        shell.setUpApplication(programTitle(platform::executablePath()));
        shell.buildMainWindow();
        shell.showMainWindow(initialShowFor(platform::startupShowState()));
        shell.runEventLoop();
        // Reached only when the loop returns normally; after an exception the shell is not asked
        // to destroy the window.
        shell.destroyMainWindow();
        return 0;
    } catch (const std::exception& error) {
        shell.showLastResortBox(lastResortReport(errorKindName(error), error.what()));
    } catch (...) {
        // Something thrown that is not a std::exception carries no readable message, so a fixed
        // kind and an empty text are reported.
        shell.showLastResortBox(lastResortReport("Exception", ""));
    }
    return 1;
}

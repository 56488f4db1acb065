/*
 * Makes a title from the executable's file name, at most 255 bytes long.
 */
#include "ProgramTitle.h"

#include "Platform.h"

std::string programTitle(const std::string& executablePath)
{
    std::string name = platform::fileNameOf(platform::oemToAnsi(executablePath));
    // Cuts at the first dot: "TOOL.V2.EXE" ends up as "Tool". A name without a dot stays whole.
    name = name.substr(0, name.find('.'));
    if (name.size() > 1)
        name = name.substr(0, 1) + platform::lowerCaseByLocale(name.substr(1));
    return name.substr(0, 255);
}

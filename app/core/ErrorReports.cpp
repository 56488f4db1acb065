/*
 * Builds the texts for error boxes and adapts line breaks for widgets. The two box texts add a
 * closing full stop by different rules, and both leave an empty message empty.
 */
#include "ErrorReports.h"

#include "EZSQLException.h"

#include <cstdio>

// "Failed" becomes "Failed." while "Failed!" stays, as '!' lies below '.'; "Failed?" becomes
// "Failed?.".
std::string eventErrorText(const std::string& message)
{
    // Compared by byte value: anything above '.' gets the full stop.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + ".";
    return message;
}

std::string lastResortText(const std::string& kind, const std::string& moduleName,
                           std::uintptr_t offset, const std::string& message)
{
    char location[9];
    // Eight digits and the terminator fill the buffer, so the offset is cut to its low 32 bits:
    // 0x1A2B prints as 00001A2B.
    std::snprintf(location, sizeof location, "%08X", static_cast<unsigned>(offset & 0xFFFFFFFFu));
    const bool needsStop = !message.empty() && message.back() != '.';
    return "Exception " + kind + " in module " + moduleName + " at " + location + ".\r\n"
        + message + (needsStop ? "." : "") + "\r\n";
}

std::string errorKindName(const std::exception& error)
{
    return dynamic_cast<const EZSQLException*>(&error) ? "EZSQLException" : "Exception";
}

std::string withNewlines(const std::string& text)
{
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            shown += text[i];
            continue;
        }
        shown += '\n';
        // Skips the LF of a CR LF pair, so it counts once: "a\r\nb" becomes "a\nb".
        if (i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
    }
    return shown;
}

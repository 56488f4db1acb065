// Properties of the two error-box texts: the event box appends "." exactly when the message's last
// byte is above 46 (as an unsigned byte); the last-resort text keeps kind, module and message byte
// for byte and appends "." unless the message is empty or ends in "."; the widget form of a text
// only turns CR LF and lone CR into LF.
// Input layout: kind, module and message separated by the first two 0xFF bytes; 4 bytes of offset first.
#include "ErrorReports.h"
#include "FuzzCheck.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::uint32_t offset = 0;
    const std::size_t offsetBytes = size < 4 ? size : 4;
    std::memcpy(&offset, data, offsetBytes);
    const std::string rest(reinterpret_cast<const char*>(data) + offsetBytes, size - offsetBytes);
    const std::string::size_type firstCut = rest.find('\xff');
    const std::string::size_type secondCut = firstCut == std::string::npos ? firstCut : rest.find('\xff', firstCut + 1);
    const std::string kind = secondCut == std::string::npos ? "EZSQLException" : rest.substr(0, firstCut);
    const std::string module = secondCut == std::string::npos ? "tarsilo" : rest.substr(firstCut + 1, secondCut - firstCut - 1);
    const std::string message = secondCut == std::string::npos ? rest : rest.substr(secondCut + 1);

    const bool eventStop = !message.empty() && static_cast<unsigned char>(message.back()) > 46;
    require(eventErrorText(message) == message + (eventStop ? "." : ""), "event text: '.' only after a byte above 46");

    char location[9];
    std::snprintf(location, sizeof location, "%08X", offset);
    const bool lastStop = !message.empty() && message.back() != '.';
    require(lastResortText(kind, module, offset, message)
                == "Exception " + kind + " in module " + module + " at " + location + ".\r\n" + message
                    + (lastStop ? "." : "") + "\r\n",
            "last-resort text: the pattern filled with the parts unchanged");

    const std::string shown = withNewlines(message);
    std::string expected;
    for (std::string::size_type i = 0; i < message.size(); ++i) {
        if (message[i] == '\r' && i + 1 < message.size() && message[i + 1] == '\n')
            continue;
        expected += message[i] == '\r' ? '\n' : message[i];
    }
    require(shown == expected, "widget text: only the line breaks change");
    return 0;
}

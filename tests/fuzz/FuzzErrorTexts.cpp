// Properties of the two error-box texts and their widget form, none of them a second copy of the code:
// - event text: the message, or the message and one "."; a message that is empty or ends in "." is
//   kept, one ending in a letter or digit gets the "."; applied twice it changes nothing more;
// - last-resort text: the fixed frame around kind, module, 8 upper-case hex digits and the message,
//   with the same "." rule, never longer than its parts plus the frame;
// - widget text: no CR left, never longer, and only the line breaks change.
// Input layout: kind, module and message separated by the first two 0xFF bytes; 4 bytes of offset first.
#include "ErrorReports.h"
#include "FuzzCheck.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

bool startsWith(const std::string& text, const std::string& start)
{
    return text.compare(0, start.size(), start) == 0;
}

bool endsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool endsInLetterOrDigit(const std::string& text)
{
    return !text.empty() && std::isalnum(static_cast<unsigned char>(text.back())) && static_cast<unsigned char>(text.back()) < 128;
}

std::string withoutLineBreaks(const std::string& text)
{
    std::string kept;
    for (char c : text) {
        if (c != '\r' && c != '\n')
            kept += c;
    }
    return kept;
}

void checkEventText(const std::string& message)
{
    const std::string text = eventErrorText(message);
    require(text == message || text == message + ".", "event text: the message, or it and one '.'");
    if (message.empty() || message.back() == '.')
        require(text == message, "event text: nothing added after an empty message or a '.'");
    if (endsInLetterOrDigit(message))
        require(text == message + ".", "event text: a '.' after a letter or digit");
    require(eventErrorText(text) == text, "event text: a second pass adds nothing");
}

void checkLastResortText(const std::string& kind, const std::string& module, std::uint32_t offset,
                         const std::string& message)
{
    const std::string text = lastResortText(kind, module, offset, message);
    const std::string head = "Exception " + kind + " in module " + module + " at ";
    const std::string frame = "Exception  in module  at 00000000.\r\n.\r\n";
    require(text.size() <= frame.size() + kind.size() + module.size() + message.size(),
            "last-resort text: never longer than its parts plus the frame");
    require(startsWith(text, head), "last-resort text: kind and module in the frame, unchanged");
    require(text.size() >= head.size() + 11, "last-resort text: room for the location");
    for (std::size_t i = head.size(); i < head.size() + 8; ++i)
        require(std::isxdigit(static_cast<unsigned char>(text[i])) && !std::islower(static_cast<unsigned char>(text[i])),
                "last-resort text: the location in 8 upper-case hex digits");
    require(text.compare(head.size() + 8, 3, ".\r\n") == 0, "last-resort text: the location line ends in '.' CR LF");
    require(endsWith(text, "\r\n"), "last-resort text: ends in CR LF");
    const std::string body = text.substr(head.size() + 11, text.size() - head.size() - 13);
    require(body == message || body == message + ".", "last-resort text: the message, or it and one '.'");
    require(message.empty() ? body.empty() : body.back() == '.', "last-resort text: ends in a '.' unless empty");
}

void checkWidgetText(const std::string& message)
{
    const std::string shown = withNewlines(message);
    require(shown.find('\r') == std::string::npos, "widget text: no CR left");
    require(shown.size() <= message.size(), "widget text: never longer");
    require(withoutLineBreaks(shown) == withoutLineBreaks(message), "widget text: only the line breaks change");
    require(withNewlines(shown) == shown, "widget text: a second pass changes nothing");
}

} // namespace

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

    checkEventText(message);
    checkLastResortText(kind, module, offset, message);
    checkWidgetText(message);
    return 0;
}

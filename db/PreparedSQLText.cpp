#include "PreparedSQLText.h"

namespace {

// Splits at CR LF, CR or LF; a final line break ends the last line rather than starting a new one.
std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    while (start < text.size()) {
        std::string::size_type end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return lines;
}

} // namespace

std::shared_ptr<const PreparedSQLText> prepareSQLText(const std::string& text)
{
    auto prepared = std::make_shared<PreparedSQLText>();
    prepared->text = text;
    prepared->lines = splitLines(text);
    prepared->parsed = parseStatementText(joinedLines(prepared->lines));
    return prepared;
}

std::string joinedLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

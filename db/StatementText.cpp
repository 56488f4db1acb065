#include "StatementText.h"

#include "BlankTrim.h"

namespace {

bool isNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'
        || static_cast<unsigned char>(c) >= 0x80;
}

// Length of the comment starting at position i, 0 when none starts there.
std::string::size_type commentLength(const std::string& text, std::string::size_type i)
{
    const char c = text[i];
    if (c != '#' && c != '-' && c != '/')
        return 0;
    const std::string::size_type size = text.size();
    const bool lineComment = c == '#'
        || (text.compare(i, 2, "--") == 0 && (i + 2 == size || isBlank(text[i + 2])));
    if (lineComment) {
        const std::string::size_type end = text.find_first_of("\r\n", i);
        return (end == std::string::npos ? size : end) - i;
    }
    if (text.compare(i, 2, "/*") == 0) {
        const std::string::size_type end = text.find("*/", i + 2);
        return (end == std::string::npos ? size : end + 2) - i;
    }
    return 0;
}

} // namespace

ParsedStatement parseStatementText(const std::string& text)
{
    ParsedStatement parsed;
    if (text.find(':') == std::string::npos) {
        parsed.statement = trimmedOfBlanks(text);
        return parsed;
    }
    std::string& out = parsed.statement;
    bool pendingSpace = false;
    // Appends text[begin, end), after the one space a run of blanks before it stands for.
    auto emit = [&](std::string::size_type begin, std::string::size_type end) {
        if (pendingSpace && !out.empty())
            out += ' ';
        pendingSpace = false;
        out.append(text, begin, end - begin);
    };
    std::string::size_type i = 0;
    const std::string::size_type size = text.size();
    while (i < size) {
        const char c = text[i];
        if (isBlank(c)) {
            pendingSpace = true;
            ++i;
        } else if (const std::string::size_type length = commentLength(text, i)) {
            // A comment separates like white space, so dropping it never joins two words.
            pendingSpace = true;
            i += length;
        } else if (c == '"' || c == '\'' || c == '`') {
            const std::string::size_type close = text.find(c, i + 1);
            const std::string::size_type end = close == std::string::npos ? size : close + 1;
            emit(i, end);
            i = end;
        } else if (c == ':' && i + 1 < size && isNameCharacter(text[i + 1])) {
            std::string::size_type end = i + 1;
            while (end < size && isNameCharacter(text[end]))
                ++end;
            parsed.parameterNames.push_back(text.substr(i + 1, end - i - 1));
            emit(i, end);
            i = end;
        } else {
            emit(i, i + 1);
            ++i;
        }
    }
    // An unterminated quote runs to the end, trailing blanks and all.
    out = trimmedOfBlanks(out);
    return parsed;
}

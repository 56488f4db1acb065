// Properties of the statement-text tokenizer: it never reads past the text, never grows it, gives
// a statement without blanks at either end, keeps a text without a colon byte for byte apart from
// that trimming, and reports only parameters that appear as ":name" in the statement.
#include "FuzzCheck.h"
#include "StatementText.h"

#include <cstdint>
#include <string>

namespace {

bool isBlank(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const ParsedStatement parsed = parseStatementText(text);
    const std::string& statement = parsed.statement;

    require(statement.size() <= text.size(), "the statement is never longer than the text");
    require(statement.empty() || (!isBlank(statement.front()) && !isBlank(statement.back())),
            "the statement is trimmed");
    if (text.find(':') == std::string::npos) {
        std::string::size_type begin = 0, end = text.size();
        while (begin < end && isBlank(text[begin]))
            ++begin;
        while (end > begin && isBlank(text[end - 1]))
            --end;
        require(statement == text.substr(begin, end - begin), "a text without a colon is only trimmed");
        require(parsed.parameterNames.empty(), "a text without a colon has no parameters");
    }
    std::string::size_type searchFrom = 0;
    for (const std::string& name : parsed.parameterNames) {
        require(!name.empty(), "parameter names are not empty");
        const std::string::size_type at = statement.find(":" + name, searchFrom);
        require(at != std::string::npos, "each parameter appears as :name, in order");
        searchFrom = at + 1;
    }
    return 0;
}

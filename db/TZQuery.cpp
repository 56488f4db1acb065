#include "TZQuery.h"

#include "TZConnection.h"

#include <stdexcept>

// What one execution sends, made from the statement on the client side.
struct TZQuery::Command {
    std::string statement;
};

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

TZQuery::TZQuery(TZConnection* connection)
    : m_connection(connection)
{
}

TZQuery::~TZQuery() = default;

void TZQuery::setConnection(TZConnection* connection)
{
    m_connection = connection;
}

TZConnection* TZQuery::connection() const
{
    return m_connection;
}

void TZQuery::Close()
{
    // A query that only executes commands holds no open result; nothing to release.
}

void TZQuery::setSQLText(const std::string& text)
{
    // The button sets the same text on every press: split and parse it only when it changes.
    if (text != m_text) {
        m_text = text;
        m_lines = splitLines(text);
        m_parsed = parseStatementText(sqlText());
    }
    m_command.reset();
}

std::string TZQuery::sqlText() const
{
    std::string text;
    for (const std::string& line : m_lines)
        text += line + "\r\n";
    return text;
}

const std::vector<std::string>& TZQuery::lines() const
{
    return m_lines;
}

std::string TZQuery::statement() const
{
    return m_parsed.statement;
}

const std::vector<std::string>& TZQuery::parameterNames() const
{
    return m_parsed.parameterNames;
}

void TZQuery::ExecSQL()
{
    if (!m_connection)
        throw std::runtime_error("TZQuery has no connection");
    if (!m_parsed.parameterNames.empty())
        throw std::runtime_error("Parameter :" + m_parsed.parameterNames.front() + " tidak diberi nilai");
    if (!m_command)
        m_command.reset(new Command{m_parsed.statement});
    m_rowsAffected = m_connection->executeCommand(m_command->statement);
}

long long TZQuery::rowsAffected() const
{
    return m_rowsAffected;
}

/*
 * Holds a shared, already parsed statement text and sends it through a connection it does not own,
 * which must outlive its use here. Setting a text swaps the shared pointer and drops the command.
 * ExecSQL rebuilds the command when needed and stores the row count.
 */
#include "TZQuery.h"

#include "TZConnection.h"

#include <stdexcept>

namespace {

const std::shared_ptr<const PreparedSQLText>& emptyText()
{
    static const std::shared_ptr<const PreparedSQLText> empty = std::make_shared<PreparedSQLText>();
    return empty;
}

} // namespace

TZQuery::TZQuery(TZConnection* connection)
    : m_connection(connection)
    , m_text(emptyText())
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
    // Setting the text it holds again only discards the command.
    setSQLText(m_text->text == text ? m_text : prepareSQLText(text));
}

void TZQuery::setSQLText(std::shared_ptr<const PreparedSQLText> text)
{
    // Null becomes the shared empty text, so the accessors can dereference m_text unchecked.
    m_text = text ? std::move(text) : emptyText();
    m_command.reset();
}

std::string TZQuery::sqlText() const
{
    // A text set as "a" reads back as "a" plus CR LF.
    return joinedLines(lines());
}

const std::vector<std::string>& TZQuery::lines() const
{
    return m_text->lines;
}

std::string TZQuery::statement() const
{
    return m_text->parsed.statement;
}

const std::vector<std::string>& TZQuery::parameterNames() const
{
    return m_text->parsed.parameterNames;
}

void TZQuery::ExecSQL()
{
    if (!m_connection)
        throw std::runtime_error("TZQuery has no connection");
    const std::vector<std::string>& parameters = parameterNames();
    if (!parameters.empty())
        throw std::runtime_error("Parameter :" + parameters.front() + " tidak diberi nilai");
    // Repeated runs reuse the command until setSQLText resets it.
    if (!m_command)
        m_command = Command{m_text};
    // If this throws, m_rowsAffected keeps its earlier value, -1 before the first success.
    m_rowsAffected = m_connection->executeCommand(m_command->source->parsed.statement);
}

long long TZQuery::rowsAffected() const
{
    return m_rowsAffected;
}

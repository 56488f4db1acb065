#pragma once

#include "StatementText.h"

#include <memory>
#include <string>
#include <vector>

class TZConnection;

// Runs one statement on a connection. The text is kept as lines and parsed as soon as it is set.
class TZQuery {
public:
    explicit TZQuery(TZConnection* connection = nullptr);
    ~TZQuery();

    void setConnection(TZConnection* connection);
    TZConnection* connection() const;

    void Close();
    void setSQLText(const std::string& text);
    std::string sqlText() const;            // each line followed by CR LF
    const std::vector<std::string>& lines() const;
    std::string statement() const;
    const std::vector<std::string>& parameterNames() const;

    // Sends the statement; a statement with parameter markers is refused, since they have no values.
    void ExecSQL();
    long long rowsAffected() const;

private:
    struct Command;

    TZConnection* m_connection = nullptr;
    std::string m_text;                    // as last set, to skip parsing it again
    std::vector<std::string> m_lines;
    ParsedStatement m_parsed;
    std::unique_ptr<Command> m_command;
    long long m_rowsAffected = -1;
};

#pragma once

#include "PreparedSQLText.h"

#include <memory>
#include <optional>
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
    // The same, for a text prepared beforehand (one that never changes, prepared once).
    void setSQLText(std::shared_ptr<const PreparedSQLText> text);
    std::string sqlText() const;            // each line followed by CR LF
    const std::vector<std::string>& lines() const;
    std::string statement() const;
    const std::vector<std::string>& parameterNames() const;

    // Sends the statement; a statement with parameter markers is refused, since they have no values.
    void ExecSQL();
    long long rowsAffected() const;

private:
    // What one execution sends, made from the statement on the client side.
    struct Command {
        std::shared_ptr<const PreparedSQLText> source;
    };

    TZConnection* m_connection = nullptr;
    std::shared_ptr<const PreparedSQLText> m_text;   // never null
    std::optional<Command> m_command;
    long long m_rowsAffected = -1;
};

#pragma once

#include "ConnectionSettings.h"

#include <string>

class ClientLibrary;
struct MysqlHandle;

// The one connection to the MySQL server. While its definition loads, Connected only records the
// wish; the connection opens when loading completes.
// A command that finds the link to the server lost (server gone away, connection lost) closes the
// connection, so the next command opens a new one; the failed command is not run again.
// It logs in with the process's startup account where one was given (see ConnectionSettings.h).
class TZConnection {
public:
    TZConnection();
    ~TZConnection();
    TZConnection(const TZConnection&) = delete;
    TZConnection& operator=(const TZConnection&) = delete;

    void beginLoading();
    void applySettings(const ConnectionSettings& settings);
    void Loaded();

    void setConnected(bool connected);
    bool connected() const;
    const ConnectionSettings& settings() const;

    void Open();
    void Close();
    // Runs a statement and gives the number of rows it affected (or returned).
    long long executeCommand(const std::string& statement);

private:
    // Raises the client's error for the command, or `unreported` where the client has none to give.
    [[noreturn]] void raiseCommandError(const ClientLibrary& client, const std::string& statement,
                                        const char* unreported);

    ConnectionSettings m_settings;
    MysqlHandle* m_handle = nullptr;
    bool m_loading = false;
    bool m_connectWanted = false;
};

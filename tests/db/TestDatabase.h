#pragma once

#include "ShopConnectionSettings.h"

#include <string>
#include <vector>

struct st_mysql;

// Direct access to the private test server for setting up and checking, linked to the real client
// library (the program itself binds it at run time). Connects as root without selecting a database.
class AdminConnection {
public:
    explicit AdminConnection(const std::string& password = "");
    ~AdminConnection();
    AdminConnection(const AdminConnection&) = delete;
    AdminConnection& operator=(const AdminConnection&) = delete;

    void execute(const std::string& statement);
    // The rows of a query, each column as text ("NULL" for a null value).
    std::vector<std::vector<std::string>> rows(const std::string& query);
    // The client's host as the server names it: "localhost" over the socket, "127.0.0.1" over TCP
    // (Windows clients reach "localhost" over TCP only).
    std::string clientHost();

private:
    st_mysql* m_mysql;
};

// The settings the main window stores for its connection.

// One entry of the server's general query log.
struct LogEntry {
    long threadId;
    std::string command;    // Connect, Query, Quit, ...
    std::string argument;
    bool operator==(const LogEntry& other) const;
};
std::ostream& operator<<(std::ostream& out, const LogEntry& entry);

// The general query log of the test server, read from where it stood when this object was made.
class GeneralLog {
public:
    GeneralLog();
    std::vector<LogEntry> entries() const;
    // The entries of the first connection made on the given account and database since then.
    std::vector<LogEntry> sessionOf(const std::string& account, const std::string& database) const;
    // The same once the server has logged its end; the server takes the client's quit in its own time.
    std::vector<LogEntry> endedSessionOf(const std::string& account, const std::string& database) const;
    std::string text() const;

private:
    std::string m_path;
    std::size_t m_start;
};

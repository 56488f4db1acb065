#pragma once

#include <string>
#include <vector>

struct st_mysql;
using MYSQL = st_mysql;

// The test's own session on a server, through the client library linked at build time.
class AdminSession {
public:
    explicit AdminSession(const std::string& socket, const std::string& user = "root", const std::string& password = "");
    ~AdminSession();
    AdminSession(const AdminSession&) = delete;
    AdminSession& operator=(const AdminSession&) = delete;

    void run(const std::string& sql);                          // throws std::runtime_error on failure
    std::vector<std::string> column(const std::string& sql);   // first column of every row ("" for NULL)
    std::string value(const std::string& sql);                 // first column of the first row
    long long statusCounter(const std::string& name);          // SHOW GLOBAL STATUS value

private:
    MYSQL* m_handle;
};

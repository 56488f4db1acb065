/*
 * Sends SQL over one MySQL client connection that lasts as long as the object. Failures to connect
 * or to run a statement become std::runtime_error with the client library's message. Each query's
 * result is stored and freed before its method returns, which leaves the connection ready for the
 * next statement.
 */
#include "AdminSession.h"

#include <mysql.h>

#include <stdexcept>

AdminSession::AdminSession(const std::string& socket, const std::string& user, const std::string& password)
    : m_handle(mysql_init(nullptr))
{
    if (!mysql_real_connect(m_handle, "localhost", user.c_str(), password.c_str(), nullptr, 0, socket.c_str(), 0)) {
        // Copied before the handle that owns the text is closed. The handle is closed here because
        // the destructor does not run when the constructor throws.
        const std::string message = mysql_error(m_handle);
        mysql_close(m_handle);
        throw std::runtime_error("admin session: " + message);
    }
}

AdminSession::~AdminSession()
{
    mysql_close(m_handle);
}

void AdminSession::run(const std::string& sql)
{
    if (mysql_query(m_handle, sql.c_str()) != 0)
        throw std::runtime_error(sql + ": " + mysql_error(m_handle));
    // A statement that returns rows must have them fetched before the next one can be sent; others
    // give no result here.
    if (MYSQL_RES* result = mysql_store_result(m_handle))
        mysql_free_result(result);
}

std::vector<std::string> AdminSession::column(const std::string& sql)
{
    if (mysql_query(m_handle, sql.c_str()) != 0)
        throw std::runtime_error(sql + ": " + mysql_error(m_handle));
    std::vector<std::string> values;
    MYSQL_RES* result = mysql_store_result(m_handle);
    if (!result)
        return values;
    while (MYSQL_ROW row = mysql_fetch_row(result))
        values.push_back(row[0] ? row[0] : "");
    mysql_free_result(result);
    return values;
}

std::string AdminSession::value(const std::string& sql)
{
    const std::vector<std::string> values = column(sql);
    // No row and an empty or NULL value look the same to the caller.
    return values.empty() ? std::string() : values.front();
}

long long AdminSession::statusCounter(const std::string& name)
{
    if (mysql_query(m_handle, ("show global status like '" + name + "'").c_str()) != 0)
        throw std::runtime_error(mysql_error(m_handle));
    MYSQL_RES* result = mysql_store_result(m_handle);
    MYSQL_ROW row = result ? mysql_fetch_row(result) : nullptr;
    // The row is name, then value; -1 stands for no such counter.
    const long long counter = row && row[1] ? std::stoll(row[1]) : -1;
    if (result)
        mysql_free_result(result);
    return counter;
}

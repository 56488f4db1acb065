/*
 * Sends statements over one client handle and buffers each result whole on the client before
 * returning a count or the rows as text. A failed call closes the handle and throws, so open has
 * to succeed again before the next statement. The credentials are read from the environment once,
 * at construction.
 */
#include "RawConnection.h"

#include <mysql.h>

#include <cstdlib>
#include <stdexcept>

namespace {

// A variable that is set but empty gives the empty string, not the fallback.
std::string environmentOr(const char* name, const char* fallback)
{
    const char* value = std::getenv(name);
    return value ? value : fallback;
}

} // namespace

RawConnection::RawConnection()
    : user_(environmentOr("TARSILO_DB_USER", "root"))
    , password_(environmentOr("TARSILO_DB_PASSWORD", ""))
{
}

RawConnection::~RawConnection()
{
    close();
}

void RawConnection::open()
{
    handle_ = mysql_init(nullptr);
    unsigned int timeout = 0;
    mysql_options(handle_, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
    if (!mysql_real_connect(handle_, "localhost", user_.c_str(), password_.c_str(), "toko_1_3", 3306,
                            nullptr, CLIENT_CONNECT_WITH_DB))
        fail("mysql_real_connect");
}

long long RawConnection::execute(const char* statement)
{
    if (mysql_query(handle_, statement) != 0)
        fail(statement);
    // A statement without a result set, such as an UPDATE, gives null here and goes on to the
    // affected-row count.
    if (MYSQL_RES* result = mysql_store_result(handle_)) {
        const auto count = static_cast<long long>(mysql_num_rows(result));
        mysql_free_result(result);
        return count;
    }
    return static_cast<long long>(mysql_affected_rows(handle_));
}

std::vector<std::vector<std::string>> RawConnection::rows(const char* statement)
{
    if (mysql_query(handle_, statement) != 0)
        fail(statement);
    MYSQL_RES* result = mysql_store_result(handle_);
    // Unlike in execute, a statement that yields no result set counts as a failure.
    if (!result)
        fail(statement);
    std::vector<std::vector<std::string>> table;
    const unsigned int columns = mysql_num_fields(result);
    while (MYSQL_ROW row = mysql_fetch_row(result)) {
        auto& cells = table.emplace_back();
        // SQL NULL becomes an empty string, so callers cannot tell the two apart.
        for (unsigned int i = 0; i < columns; ++i)
            cells.emplace_back(row[i] ? row[i] : "");
    }
    mysql_free_result(result);
    return table;
}

void RawConnection::close()
{
    if (handle_)
        mysql_close(handle_);
    // Clearing the pointer makes a second close, such as the destructor's after fail, do nothing.
    handle_ = nullptr;
}

void RawConnection::fail(const char* call)
{
    // The error text belongs to the handle, so it is copied before close frees it.
    const std::string message = std::string(call) + ": " + mysql_error(handle_);
    close();
    throw std::runtime_error(message);
}

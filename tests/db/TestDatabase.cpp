#include "TestDatabase.h"

#include <mysql.h>

#include <cstdlib>
#include <fstream>
#include <chrono>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>

AdminConnection::AdminConnection(const std::string& password)
{
    // Never the machine's own server: the tests drop and create toko_1_3.
    if (!std::getenv("MYSQL_UNIX_PORT") || !std::getenv("TARSILO_TEST_SERVER_DIR"))
        throw std::runtime_error("MYSQL_UNIX_PORT and TARSILO_TEST_SERVER_DIR are not set: run the tests through scripts/test");
    m_mysql = mysql_init(nullptr);
    // "localhost" with no socket name: the client takes the test server's socket from MYSQL_UNIX_PORT.
    if (!mysql_real_connect(m_mysql, "localhost", "root", password.c_str(), nullptr, 0, nullptr, 0)) {
        const std::string error = mysql_error(m_mysql);
        mysql_close(m_mysql);
        throw std::runtime_error("admin connection to the test server failed: " + error);
    }
}

AdminConnection::~AdminConnection()
{
    mysql_close(m_mysql);
}

void AdminConnection::execute(const std::string& statement)
{
    if (mysql_query(m_mysql, statement.c_str()) != 0)
        throw std::runtime_error("admin statement failed: " + statement + ": " + mysql_error(m_mysql));
    if (MYSQL_RES* result = mysql_store_result(m_mysql))
        mysql_free_result(result);
}

std::vector<std::vector<std::string>> AdminConnection::rows(const std::string& query)
{
    if (mysql_query(m_mysql, query.c_str()) != 0)
        throw std::runtime_error("admin query failed: " + query + ": " + mysql_error(m_mysql));
    MYSQL_RES* result = mysql_store_result(m_mysql);
    std::vector<std::vector<std::string>> rows;
    if (!result)
        return rows;
    const unsigned int columns = mysql_num_fields(result);
    while (MYSQL_ROW row = mysql_fetch_row(result)) {
        const unsigned long* lengths = mysql_fetch_lengths(result);
        std::vector<std::string> values;
        for (unsigned int i = 0; i < columns; ++i)
            values.push_back(row[i] ? std::string(row[i], lengths[i]) : "NULL");
        rows.push_back(values);
    }
    mysql_free_result(result);
    return rows;
}

std::string AdminConnection::clientHost()
{
    return rows("select substring_index(user(), '@', -1)").at(0).at(0);
}

bool LogEntry::operator==(const LogEntry& other) const
{
    return threadId == other.threadId && command == other.command && argument == other.argument;
}

std::ostream& operator<<(std::ostream& out, const LogEntry& entry)
{
    return out << entry.threadId << ' ' << entry.command << " [" << entry.argument << ']';
}

namespace {

std::string logPath()
{
    const char* dir = std::getenv("TARSILO_TEST_SERVER_DIR");
    if (!dir)
        throw std::runtime_error("TARSILO_TEST_SERVER_DIR is not set: run the tests through scripts/test");
    return std::string(dir) + "/general.log";
}

std::string readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

} // namespace

GeneralLog::GeneralLog()
    : m_path(logPath()), m_start(readFile(m_path).size())
{
}

std::string GeneralLog::text() const
{
    const std::string content = readFile(m_path);
    return m_start < content.size() ? content.substr(m_start) : std::string();
}

std::vector<LogEntry> GeneralLog::entries() const
{
    // "[yymmdd hh:mm:ss]<tab><spaces>id Command<tab>argument"; a statement over several lines continues
    // on lines of its own.
    static const std::regex entry(R"(^(?:\d{6}\s+\d{1,2}:\d\d:\d\d)?\s+(\d+) (\w[\w ]*?)\t(.*)$)");
    std::vector<LogEntry> entries;
    std::istringstream lines(text());
    std::string line;
    std::smatch match;
    while (std::getline(lines, line)) {
        if (std::regex_match(line, match, entry))
            entries.push_back({std::stol(match[1]), match[2], match[3]});
        else if (!entries.empty())
            entries.back().argument += "\n" + line;
    }
    return entries;
}

std::vector<LogEntry> GeneralLog::sessionOf(const std::string& account, const std::string& database) const
{
    const std::vector<LogEntry> all = entries();
    long thread = -1;
    for (const LogEntry& e : all) {
        if (e.command == "Connect" && e.argument.rfind(account + " on " + database + " ", 0) == 0) {
            thread = e.threadId;
            break;
        }
    }
    std::vector<LogEntry> session;
    for (const LogEntry& e : all) {
        if (e.threadId == thread)
            session.push_back(e);
    }
    return session;
}

std::vector<LogEntry> GeneralLog::endedSessionOf(const std::string& account, const std::string& database) const
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::vector<LogEntry> session = sessionOf(account, database);
    while ((session.empty() || session.back().command != "Quit") && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        session = sessionOf(account, database);
    }
    return session;
}

/*
 * Holds one root connection to a MySQL server on a Unix socket, through which a test prepares the
 * shop database and afterwards checks what the program did. Statements go through execute, which
 * turns a client error into an exception; column builds on it and returns the first field of the
 * rows. Received URL updates are counted in the server's general log, from the size it had when
 * the object was built.
 */
#include "ShopServer.h"

#include <mysql.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

ShopServer::ShopServer()
    : m_mysql(mysql_init(nullptr))
{
    if (!std::getenv("MYSQL_UNIX_PORT"))
        throw std::runtime_error("MYSQL_UNIX_PORT is not set: run the tests through scripts/test");
    if (!mysql_real_connect(m_mysql, "localhost", "root", "", nullptr, 0, std::getenv("MYSQL_UNIX_PORT"), 0))
        throw std::runtime_error(std::string("test server: ") + mysql_error(m_mysql));
    const char* serverDir = std::getenv("TARSILO_TEST_SERVER_DIR");
    m_logPath = std::string(serverDir ? serverDir : ".") + "/general.log";
    std::ifstream log(m_logPath, std::ios::binary | std::ios::ate);
    // Opened at its end, the log gives its size through tellg, so statements logged before this
    // object are not counted. With no log yet, counting starts at 0.
    m_logStart = log ? static_cast<std::streamoff>(log.tellg()) : 0;
}

ShopServer::~ShopServer()
{
    mysql_close(m_mysql);
}

void ShopServer::execute(const std::string& statement)
{
    if (mysql_query(m_mysql, statement.c_str()) != 0)
        throw std::runtime_error(statement + ": " + mysql_error(m_mysql));
}

std::vector<std::string> ShopServer::column(const std::string& query)
{
    execute(query);
    MYSQL_RES* result = mysql_store_result(m_mysql);
    std::vector<std::string> values;
    // Only the first field is kept. A null field becomes the text NULL, so the list still has one
    // entry per row.
    while (MYSQL_ROW row = mysql_fetch_row(result))
        values.push_back(row[0] ? row[0] : "NULL");
    mysql_free_result(result);
    return values;
}

void ShopServer::createShopDatabase()
{
    dropShopDatabase();
    execute("create database toko_1_3");
    execute("create table toko_1_3.setup_perusahaan (kode varchar(10) primary key, nama varchar(60), urlserver varchar(200))");
    execute("insert into toko_1_3.setup_perusahaan values ('T01', 'Toko Satu', 'http://old.example:8000'),"
            " ('T02', 'Toko Dua', 'http://old2.example:8000')");
}

void ShopServer::dropShopDatabase()
{
    execute("drop database if exists toko_1_3");
}

int ShopServer::urlUpdatesReceived() const
{
    std::ifstream log(m_logPath, std::ios::binary);
    log.seekg(m_logStart);
    int count = 0;
    for (std::string line; std::getline(log, line);)
        count += line.find("Query\tupdate setup_perusahaan set urlserver=") != std::string::npos;
    return count;
}

std::vector<std::string> ShopServer::urls()
{
    // Ordered by kode, so the URL of T01 comes before that of T02.
    return column("select urlserver from toko_1_3.setup_perusahaan order by kode");
}

int ShopServer::shopSessions()
{
    return std::stoi(column("select count(*) from information_schema.processlist where db = 'toko_1_3'").at(0));
}

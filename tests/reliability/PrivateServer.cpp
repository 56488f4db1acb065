/*
 * Runs a database server in a fresh temporary directory through the scripts/test-server script and
 * removes both with the object. A flag remembers whether the server runs, so repeated starts or
 * stops do nothing. The general log in that directory is read from a remembered offset, which lets
 * a test look at just the statements sent after its own setup.
 */
#include "PrivateServer.h"

#include "AdminSession.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

// Waits for the script to finish and turns a non-zero exit into an exception that names the whole
// command.
void testServer(const char* command, const std::string& directory)
{
    // Servers set up side by side clash over temporary tables in a shared TMPDIR.
    std::filesystem::create_directories(directory + "/tmp");
    const std::string line = "TMPDIR='" + directory + "/tmp' " TARSILO_SOURCE_DIR "/scripts/test-server " + command
        + " '" + directory + "'";
    if (std::system(line.c_str()) != 0)
        throw std::runtime_error("failed: " + line);
}

} // namespace

PrivateServer::PrivateServer()
{
    // mkdtemp writes the final name over the X characters, so this has to be a writable array.
    char name[] = "/tmp/tarsilo-private-db.XXXXXX";
    if (!mkdtemp(name))
        throw std::runtime_error("cannot make a server directory");
    m_directory = name;
    m_socket = m_directory + "/mysqld.sock";
    try {
        start();
    } catch (...) {
        // The destructor does not run after a failed constructor, so the directory is removed here
        // before the error goes on.
        std::error_code ignored;
        std::filesystem::remove_all(m_directory, ignored);
        throw;
    }
}

PrivateServer::~PrivateServer()
{
    // An exception leaving a destructor would end the test process; the directory is removed even
    // if stopping fails.
    try {
        stop();
    } catch (...) {
    }
    std::error_code ignored;
    std::filesystem::remove_all(m_directory, ignored);
}

void PrivateServer::start()
{
    if (!m_running)
        testServer("start", m_directory);
    // Reached only when the script succeeded, so a failed start leaves the flag false.
    m_running = true;
}

void PrivateServer::stop()
{
    if (m_running)
        testServer("stop", m_directory);
    m_running = false;
}

void PrivateServer::restart()
{
    stop();
    start();
}

void PrivateServer::resetShopDatabase()
{
    AdminSession admin(m_socket);
    admin.run("drop database if exists toko_1_3");
    admin.run("create database toko_1_3");
    admin.run("create table toko_1_3.setup_perusahaan (kode varchar(10) primary key, nama varchar(60), "
              "urlserver varchar(200)) engine=InnoDB");
    admin.run(std::string("insert into toko_1_3.setup_perusahaan values ('T1', 'Toko Satu', '") + oldServerUrl
              + "'), ('T2', 'Toko Dua', '" + oldServerUrl + "')");
    // Set last, so the statements above stay out of later counts.
    markGeneralLog();
}

void PrivateServer::markGeneralLog()
{
    std::error_code ignored;
    m_logOffset = std::filesystem::file_size(m_directory + "/general.log", ignored);
}

std::string PrivateServer::generalLogSinceMark() const
{
    std::ifstream file(m_directory + "/general.log", std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    const std::string log = text.str();
    // With nothing logged since the mark the offset equals the size, and the result is empty.
    return m_logOffset < log.size() ? log.substr(m_logOffset) : std::string();
}

int PrivateServer::generalLogCount(const std::string& text) const
{
    std::istringstream log(generalLogSinceMark());
    int count = 0;
    for (std::string line; std::getline(log, line);)
        count += line.find(text) != std::string::npos;
    return count;
}

const std::string& PrivateServer::socket() const
{
    return m_socket;
}

const std::string& PrivateServer::directory() const
{
    return m_directory;
}

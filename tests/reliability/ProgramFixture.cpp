/*
 * Shares one private server among the tests of a suite and puts its shop table back to the old
 * addresses before each test. The helpers then observe a run from outside the program: the stored
 * rows through a session of their own, and the updates sent through the server's general log.
 */
#include "ProgramFixture.h"

#include "UrlUpdate.h"

std::unique_ptr<PrivateServer> ProgramFixture::s_server;

namespace {

// Carries the reason from SetUpTestSuite to SetUp, where it can be reported.
std::string serverFailure;

} // namespace

void ProgramFixture::SetUpTestSuite()
{
    // A failure here would count as a skipped test; SetUp turns it into a failed one.
    try {
        s_server = std::make_unique<PrivateServer>();
    } catch (const std::exception& error) {
        serverFailure = error.what();
    }
}

void ProgramFixture::TearDownTestSuite()
{
    s_server.reset();
}

void ProgramFixture::SetUp()
{
    ASSERT_TRUE(s_server) << "no private server: " << serverFailure;
    // Does nothing if the server runs, and brings it back if an earlier test left it stopped.
    s_server->start();
    s_server->resetShopDatabase();
}

PrivateServer& ProgramFixture::server()
{
    return *s_server;
}

std::unique_ptr<AdminSession> ProgramFixture::admin() const
{
    return std::make_unique<AdminSession>(s_server->socket());
}

std::map<std::string, std::string> ProgramFixture::programEnvironment(const std::string& user,
                                                                     const std::string& password) const
{
    // With the default empty user and password, RunningProgram removes these two variables from
    // the environment and does not pass them on empty.
    return {{"MYSQL_UNIX_PORT", s_server->socket()}, {"TARSILO_DB_USER", user}, {"TARSILO_DB_PASSWORD", password}};
}

std::vector<std::string> ProgramFixture::storedUrls() const
{
    return admin()->column("select urlserver from toko_1_3.setup_perusahaan order by kode");
}

std::vector<std::string> ProgramFixture::oldUrls() const
{
    return {oldServerUrl, oldServerUrl};
}

std::vector<std::string> ProgramFixture::newUrls() const
{
    // Two entries because resetShopDatabase() inserts two rows.
    return {WebReportServerUrl(), WebReportServerUrl()};
}

int ProgramFixture::updatesSent() const
{
    return s_server->generalLogCount("update setup_perusahaan set urlserver=");
}

std::string describe(const std::vector<ShownBox>& boxes)
{
    std::string text;
    for (const ShownBox& box : boxes)
        text += "[" + box.caption + "] " + box.text + "\n";
    return text.empty() ? "no box" : text;
}

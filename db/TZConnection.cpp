#include "TZConnection.h"

#include "ClientError.h"
#include "ClientLibrary.h"
#include "EZSQLException.h"

#include <optional>
#include <string>

namespace {

constexpr int connectTimeoutOption = 0;            // MYSQL_OPT_CONNECT_TIMEOUT
constexpr unsigned long connectWithDatabase = 8;   // CLIENT_CONNECT_WITH_DB
constexpr unsigned int defaultPort = 3306;
constexpr int serverGoneError = 2006;              // CR_SERVER_GONE_ERROR
constexpr int serverLostError = 2013;              // CR_SERVER_LOST
constexpr int accessDeniedError = 1045;            // ER_ACCESS_DENIED_ERROR

// One login: a handle connected to the settings' server and database as user, or the client's error
// raised with the handle closed.
MysqlHandle* logIn(const ClientLibrary& client, const ConnectionSettings& settings, const std::string& user,
                   const std::string& password)
{
    MysqlHandle* handle = client.mysql_init(nullptr);
    if (!handle)
        throw EZSQLException("Cannot connect to SQL server", -1);
    const unsigned int timeout = 0;
    client.mysql_options(handle, connectTimeoutOption, &timeout);
    if (!client.mysql_real_connect(handle, settings.hostName.c_str(), user.c_str(), password.c_str(),
                                   settings.database.c_str(), settings.port ? settings.port : defaultPort,
                                   nullptr, connectWithDatabase)) {
        try {
            CheckClientError(client, handle, "mysql_real_connect");
            throw EZSQLException("Cannot connect to SQL server", -1);
        } catch (...) {
            client.mysql_close(handle);
            throw;
        }
    }
    return handle;
}

} // namespace

TZConnection::TZConnection() = default;

TZConnection::~TZConnection()
{
    Close();
}

void TZConnection::beginLoading()
{
    m_loading = true;
}

void TZConnection::applySettings(const ConnectionSettings& settings)
{
    m_settings = settings;
    // The copied flag is a wish, not a state: it stays false until Open succeeds.
    m_settings.connected = false;
    setConnected(settings.connected);
}

void TZConnection::Loaded()
{
    m_loading = false;
    if (m_connectWanted)
        Open();
}

void TZConnection::setConnected(bool connected)
{
    if (m_loading) {
        m_connectWanted = connected;
        return;
    }
    if (connected)
        Open();
    else
        Close();
}

bool TZConnection::connected() const
{
    return m_handle != nullptr;
}

const ConnectionSettings& TZConnection::settings() const
{
    return m_settings;
}

void TZConnection::Open()
{
    if (m_handle)
        return;
    const ClientLibrary& client = ClientLibrary::instance();
    const std::string& user = startupUserOr(m_settings.user);
    const std::optional<std::string> otherForm = takeOtherPasswordForm();   // the first login's only
    try {
        m_handle = logIn(client, m_settings, user, startupPasswordOr(m_settings.password));
    } catch (const EZSQLException& error) {
        if (!otherForm || error.errorCode() != accessDeniedError)
            throw;
        // A password with letters outside ASCII, refused: the tool that made the account may have
        // sent the server the other character set's bytes. Tried once, at start-up.
        m_handle = logIn(client, m_settings, user, *otherForm);
        keepStartupPassword(*otherForm);
    }
    m_settings.connected = true;
}

void TZConnection::Close()
{
    // Cleared before the early return, so the flag is false even when there was nothing to close.
    m_settings.connected = false;
    if (!m_handle)
        return;
    ClientLibrary::instance().mysql_close(m_handle);
    m_handle = nullptr;
}

long long TZConnection::executeCommand(const std::string& statement)
{
    Open();
    const ClientLibrary& client = ClientLibrary::instance();
    if (client.mysql_query(m_handle, statement.c_str()) != 0)
        raiseCommandError(client, statement, "Transaksi gagal : perintah tidak dijalankan oleh server");
    if (MysqlResult* result = client.mysql_store_result(m_handle)) {
        // The count is taken from the result before it is freed.
        const auto rows = static_cast<long long>(client.mysql_num_rows(result));
        client.mysql_free_result(result);
        return rows;
    }
    // No result is either no result set or one the client failed to read; only the error tells.
    if (client.mysql_errno(m_handle) != 0)
        raiseCommandError(client, statement, "Transaksi gagal : hasil perintah tidak diterima dari server");
    return static_cast<long long>(client.mysql_affected_rows(m_handle));
}

void TZConnection::raiseCommandError(const ClientLibrary& client, const std::string& statement,
                                     const char* unreported)
{
    try {
        CheckClientError(client, m_handle, statement);
        // The client gave no error to report, yet the call failed: never pass that off as done.
        const unsigned int number = client.mysql_errno(m_handle);
        // With no client number the exception carries -1, which matches neither lost-link code, so
        // the connection stays open.
        throw EZSQLException(unreported, number ? static_cast<int>(number) : -1);
    } catch (const EZSQLException& error) {
        // A lost link never comes back by itself: drop it, so the next command opens afresh.
        if (error.errorCode() == serverGoneError || error.errorCode() == serverLostError)
            Close();
        // Rethrows the same exception: after a 2006 the caller still sees the failure, and its
        // next command opens a new link.
        throw;
    }
}

#include "AccountFromEnvironment.h"
#include "EZSQLException.h"
#include "FormDefinition.h"
#include "TZConnection.h"
#include "TZQuery.h"
#include "UrlUpdate.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <windows.h>

namespace {

// The program's own connection settings, through the client library found on the search path.
// The Windows client reaches "localhost" over TCP, so the test server listens on 127.0.0.1:3306.
class WindowsClient : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Never a server that happens to listen on 3306: the tests drop and create toko_1_3.
        ASSERT_NE(std::getenv("TARSILO_TEST_SERVER_DIR"), nullptr) << "run the tests through scripts/test-windows";
        useStartupAccount({});
        ConnectionSettings admin = form1Definition().connection;
        admin.database.clear();
        TZConnection connection;
        connection.applySettings(admin);
        connection.executeCommand("drop database if exists toko_1_3");
        connection.executeCommand("create database toko_1_3");
        connection.executeCommand("create table toko_1_3.setup_perusahaan"
                                  " (kode varchar(10) primary key, urlserver varchar(200))");
        connection.executeCommand("insert into toko_1_3.setup_perusahaan values ('B-01', ''), ('B-02', 'http://old')");
    }
    void TearDown() override
    {
        useStartupAccount({});
    }

    static void openLikeTheWindow(TZConnection& connection, ConnectionSettings settings = form1Definition().connection)
    {
        connection.beginLoading();
        connection.applySettings(settings);
        connection.Loaded();
    }
};

TEST_F(WindowsClient, UpdateUrlWritesEveryRow)
{
    TZConnection ZConnection1;
    openLikeTheWindow(ZConnection1);
    ASSERT_TRUE(ZConnection1.connected());
    EXPECT_NE(GetModuleHandleA("libmariadb.dll"), nullptr);

    TZQuery tbarang(&ZConnection1);
    UpdateServerUrl(tbarang);
    EXPECT_EQ(tbarang.rowsAffected(), 2);
    EXPECT_EQ(ZConnection1.executeCommand("select kode from setup_perusahaan where urlserver = '" +
                                          WebReportServerUrl() + "'"), 2);
}

TEST_F(WindowsClient, DuplicateEntryIsWordedInIndonesian)
{
    TZConnection ZConnection1;
    openLikeTheWindow(ZConnection1);
    try {
        ZConnection1.executeCommand("insert into setup_perusahaan values ('B-01', '')");
        FAIL() << "no error";
    } catch (const EZSQLException& error) {
        EXPECT_EQ(error.errorCode(), 1062);
        EXPECT_STREQ(error.what(), "Transaksi gagal : kode  'B-01' sudah ada \r"
                                   "Silahkan masukkan kode yang lain\r"
                                   "Tekan ESC atau BATAL untuk membatalkan");
    }
}

TEST_F(WindowsClient, NothingListeningGivesTheWindowsSocketError)
{
    ConnectionSettings settings = form1Definition().connection;
    settings.port = 1;   // as with the server stopped: nothing accepts there
    TZConnection ZConnection1;
    try {
        openLikeTheWindow(ZConnection1, settings);
        FAIL() << "connected";
    } catch (const EZSQLException& error) {
        EXPECT_EQ(error.errorCode(), 2002);
        EXPECT_STREQ(error.what(), "Transaksi gagal : Can't connect to server on 'localhost' (10061)");
    }
    EXPECT_FALSE(ZConnection1.connected());
}

// Bytes of a wide text in a code page, as a program of that page would send them.
std::string inCodePage(const std::wstring& text, UINT codePage)
{
    const int size = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
    return bytes;
}

// A password outside ASCII logs in: set by a client of the ANSI code page (latin1, as the
// connection's character set is), or, where that page has no such letter, by a UTF-8 client.
// Once read, as main reads it, it is gone from the environment a child process would get.
TEST_F(WindowsClient, NonAsciiPasswordLogsInAndLeavesTheEnvironment)
{
    ASSERT_EQ(GetACP(), 1252u) << "the cases assume the Western ANSI code page";
    const struct {
        std::wstring password;
        const char* names;
        UINT codePage;
    } cases[] = {
        {L"sandi-caf\u00e9-a\u00f1o", "latin1", CP_ACP},
        {L"sandi-\u03a9-\u4e2d", "utf8mb4", CP_UTF8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names);
        useStartupAccount({});   // root, for making the account
        {
            ConnectionSettings admin = form1Definition().connection;
            admin.database.clear();
            TZConnection connection;
            connection.applySettings(admin);
            connection.executeCommand("drop user if exists pemilik@'%'");
            connection.executeCommand(std::string("set names ") + c.names);
            connection.executeCommand("create user pemilik@'%' identified by '" + inCodePage(c.password, c.codePage) + "'");
            connection.executeCommand("grant all on toko_1_3.* to pemilik@'%'");
        }
        ASSERT_EQ(_wputenv(L"TARSILO_DB_USER=pemilik"), 0);
        ASSERT_EQ(_wputenv((L"TARSILO_DB_PASSWORD=" + c.password).c_str()), 0);
        useStartupAccount(takeAccountFromEnvironment());

        TZConnection ZConnection1;
        try {
            openLikeTheWindow(ZConnection1);
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
        }
        EXPECT_TRUE(ZConnection1.connected());
        wchar_t left[64];
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(GetEnvironmentVariableW(L"TARSILO_DB_PASSWORD", left, 64), 0u);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ENVVAR_NOT_FOUND));
        EXPECT_EQ(std::getenv("TARSILO_DB_PASSWORD"), nullptr);

        // A second open (after a lost link) still has the password it read.
        ZConnection1.Close();
        EXPECT_NO_THROW(ZConnection1.Open());
        EXPECT_TRUE(ZConnection1.connected());
        _wputenv(L"TARSILO_DB_USER=");
    }
}

} // namespace

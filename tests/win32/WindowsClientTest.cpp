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

} // namespace

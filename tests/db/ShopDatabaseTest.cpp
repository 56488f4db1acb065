// The connection and the URL update against the private test server.
#include "TestDatabase.h"
#include "TestEnvironment.h"

#include "AccountFromEnvironment.h"
#include "EZSQLException.h"
#include "TZConnection.h"
#include "TZQuery.h"
#include "UrlUpdate.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>

namespace {

using Rows = std::vector<std::vector<std::string>>;

// The line breaks in this message are single carriage returns, compared exactly.
const std::string duplicateTail = " sudah ada \rSilahkan masukkan kode yang lain\rTekan ESC atau BATAL untuk membatalkan";

class ShopDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        unsetTestEnvironment("TARSILO_DB_USER");
        unsetTestEnvironment("TARSILO_DB_PASSWORD");
        useStartupAccount({});
        admin.execute("drop database if exists toko_1_3");
        admin.execute("create database toko_1_3");
        createTable("urlserver varchar(100)");
    }
    void TearDown() override
    {
        unsetTestEnvironment("TARSILO_DB_USER");
        unsetTestEnvironment("TARSILO_DB_PASSWORD");
        useStartupAccount({});
        admin.execute("drop database if exists toko_1_3");
    }

    void createTable(const std::string& urlColumn)
    {
        // The text is put into the statement as it stands, so it may bring more than a column:
        // "urlserver varchar(100), unique key (urlserver)" adds a key as well. An empty text
        // leaves the column out, and the separating comma with it.
        admin.execute("drop table if exists toko_1_3.setup_perusahaan");
        admin.execute("create table toko_1_3.setup_perusahaan (kode varchar(10) primary key, nama varchar(60), "
                      "alamat varchar(100)" + (urlColumn.empty() ? "" : ", " + urlColumn) + ") engine=InnoDB");
    }
    void insertRow(const std::string& kode, const std::string& nama, const std::string& urlserver)
    {
        // urlserver is placed without quotes so that NULL can be given; a string must bring its
        // own. kode and nama are quoted here, so a quote inside them has to be doubled by the
        // caller. The row has four values and fits only a table with the urlserver column.
        admin.execute("insert into toko_1_3.setup_perusahaan values ('" + kode + "', '" + nama + "', 'Jl. " + nama
                      + "', " + urlserver + ")");
    }
    Rows table()
    {
        // Sorted by the primary key, so that two readings can be compared row by row. It fails if
        // urlserver is missing.
        return admin.rows("select kode, nama, alamat, urlserver from toko_1_3.setup_perusahaan order by kode");
    }

    // The window's path: Connected recorded while loading, opened when loading completes; then a press.
    void loadAndPress(TZConnection& connection, TZQuery& tbarang)
    {
        // May be called again on a connection that is already open: the failure test does so for
        // its second press and expects it to stay open.
        connection.beginLoading();
        connection.applySettings(shopConnectionSettings());
        connection.Loaded();
        UpdateServerUrl(tbarang);
    }

    AdminConnection admin;
    // Members are initialised in the order they are declared, so admin has to stand above this
    // one.
    const std::string host = admin.clientHost();
};

// An account made over a connection of the given character set, name and password in its bytes, as
// a tool of that set makes it; dropped at the end.
class MadeAccount {
public:
    MadeAccount(const std::string& name, const std::string& host, const std::string& characterSet,
                const std::string& password)
        : m_account("'" + name + "'@'" + host + "'"), m_characterSet(characterSet)
    {
        AdminConnection maker;
        maker.execute("set names " + characterSet);
        maker.execute("drop user if exists " + m_account);
        maker.execute("create user " + m_account + " identified by '" + password + "'");
        maker.execute("grant select, update on toko_1_3.* to " + m_account);
    }
    ~MadeAccount()
    {
        AdminConnection dropper;
        dropper.execute("set names " + m_characterSet);
        dropper.execute("drop user if exists " + m_account);
    }
    MadeAccount(const MadeAccount&) = delete;
    MadeAccount& operator=(const MadeAccount&) = delete;

private:
    std::string m_account, m_characterSet;
};

// The logins the server refused for the user since the log was marked.
int refusalsOf(const GeneralLog& log, const std::string& user)
{
    int refusals = 0;
    for (const LogEntry& entry : log.entries()) {
        if (entry.command == "Connect" && entry.argument.rfind("Access denied for user '" + user + "'@", 0) == 0)
            ++refusals;
    }
    return refusals;
}

// The logins of the account on the shop database that the server let in since the log was marked:
// each ran the press's statement.
int loginsOf(const GeneralLog& log, const std::string& account)
{
    const std::vector<LogEntry> entries = log.entries();
    int logins = 0;
    for (const LogEntry& connect : entries) {
        if (connect.command != "Connect" || connect.argument.rfind(account + " on toko_1_3 ", 0) != 0)
            continue;
        for (const LogEntry& entry : entries) {
            if (entry.threadId == connect.threadId && entry.command == "Query") {
                ++logins;
                break;
            }
        }
    }
    return logins;
}

#ifdef _WIN32
constexpr bool sendsUtf8First = false;   // the ANSI code page's bytes, the connection's character set
#else
constexpr bool sendsUtf8First = true;    // the bytes as given, UTF-8 here
#endif

TEST_F(ShopDatabase, ServerSeesTheConnectOnTheShopDatabaseThenOnlyTheUpdate)
{
    insertRow("01", "Toko Maju", "NULL");
    GeneralLog log;
    {
        // The session must be over before its log is read; leaving this scope destroys the
        // connection, which produces the Quit entry expected below.
        TZConnection connection;
        TZQuery tbarang(&connection);
        connection.beginLoading();
        connection.applySettings(shopConnectionSettings());
        EXPECT_FALSE(connection.connected());
        EXPECT_TRUE(log.sessionOf("root@" + host, "toko_1_3").empty()) << "connected while loading";
        connection.Loaded();
        EXPECT_TRUE(connection.connected());
        UpdateServerUrl(tbarang);
        EXPECT_EQ(tbarang.rowsAffected(), 1);
        UpdateServerUrl(tbarang);   // a second press sends the same again
        // The server counts changed rows, not matched ones. The row already holds the URL, so the
        // count is 0 although the statement was sent.
        EXPECT_EQ(tbarang.rowsAffected(), 0);
    }
    const std::vector<LogEntry> session = log.endedSessionOf("root@" + host, "toko_1_3");
    ASSERT_FALSE(session.empty()) << log.text();
    // The server assigns the thread number, so it is taken from the first entry; the comparison
    // then requires the same number in all the others.
    const long id = session.front().threadId;
    // Written out in full and not taken from the program, so that a change to the statement there
    // shows up here. It has no trailing space.
    const std::string sent = "update setup_perusahaan set urlserver=\"http://webreport.sarvelo.id:8011\"";
    // The log names the transport: for localhost the client uses the socket, for any other host
    // TCP/IP.
    const std::string via = host == "localhost" ? "Socket" : "TCP/IP";
    // An exact list, so any additional statement the connection sent of its own accord would fail
    // the test.
    EXPECT_EQ(session, (std::vector<LogEntry>{{id, "Connect", "root@" + host + " on toko_1_3 using " + via},
                                              {id, "Query", sent},
                                              {id, "Query", sent},
                                              {id, "Quit", ""}}));
}

TEST_F(ShopDatabase, EveryRowGetsTheUrlAndNothingElseChanges)
{
    struct Case {
        std::string name;
        std::vector<std::string> urls;   // SQL literals of the rows' urlserver
        long long affected;
    };
    // Quoted, because it goes into the insert as an SQL literal. Rows that already hold it are
    // updated but not counted: with the URL, NULL and the URL again, only the middle row changes
    // and the count is 1.
    const std::string url = "'http://webreport.sarvelo.id:8011'";
    const Case cases[] = {
        {"empty table", {}, 0},
        {"one row", {"'http://lama.example:8011'"}, 1},
        {"several rows, null and empty among them", {"NULL", "''", "'http://lama.example'", "'x'"}, 4},
        {"a row already holding the value", {url, "NULL", url}, 1},
        {"all rows already holding the value", {url, url}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the table but keeps it, as the column layout is the same in all cases.
        admin.execute("delete from toko_1_3.setup_perusahaan");
        // The doubled quotes are stored as single ones, for example Toko 0 'Jaya', so names
        // containing quotes are among the data that must survive the update.
        for (std::size_t i = 0; i < c.urls.size(); ++i)
            insertRow("K" + std::to_string(i), "Toko " + std::to_string(i) + " ''Jaya''", c.urls[i]);
        // The expectation is the table as the server returned it before the press, with only the
        // fourth column replaced. A change to any other column or to the number of rows therefore
        // shows.
        Rows expected = table();
        for (auto& row : expected)
            row[3] = WebReportServerUrl();

        TZConnection connection;
        TZQuery tbarang(&connection);
        loadAndPress(connection, tbarang);
        EXPECT_EQ(tbarang.rowsAffected(), c.affected);
        EXPECT_EQ(table(), expected);
    }
}

TEST_F(ShopDatabase, FailuresCarryTheServersWordsAndNumber)
{
    // arrange damages the freshly built database; whileConnecting tells whether the failure hits
    // the open or the update, which decides both the number of presses and the final state.
    struct Case {
        std::string name;
        std::function<void()> arrange;
        std::string message;
        int code;
        bool whileConnecting;
    };
    const Case cases[] = {
        {"database missing", [&] { admin.execute("drop database toko_1_3"); },
         "Transaksi gagal : Unknown database 'toko_1_3'", 1049, true},
        {"table missing", [&] { admin.execute("drop table toko_1_3.setup_perusahaan"); },
         "Transaksi gagal : Table 'toko_1_3.setup_perusahaan' doesn't exist", 1146, false},
        {"column missing", [&] {
             // The table now has three columns, so insertRow() with its four values would be
             // refused; the row is inserted directly.
             createTable("");
             admin.execute("insert into toko_1_3.setup_perusahaan values ('01', 'Toko', 'Jl. Toko')");
         },
         "Transaksi gagal : Unknown column 'urlserver' in 'SET'", 1054, false},
        {"duplicate key",
         [&] {
             // The update gives both rows the same URL. The first takes it, the second collides
             // with it, and InnoDB undoes the whole statement, so 'a' and 'b' must both still be
             // there afterwards.
             createTable("urlserver varchar(100), unique key (urlserver)");
             insertRow("01", "Toko Satu", "'a'");
             insertRow("02", "Toko Dua", "'b'");
         },
         "Transaksi gagal : kode  'http://webreport.sarvelo.id:8011'" + duplicateTail, 1062, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilt for each case, since an earlier one may have dropped the database or changed the
        // table.
        admin.execute("drop database if exists toko_1_3");
        admin.execute("create database toko_1_3");
        createTable("urlserver varchar(100)");
        c.arrange();
        // Reading a table that was dropped would itself raise an error, so its existence is looked
        // up first. No rows means there is nothing to compare later. The star is needed because
        // the columns differ between cases.
        const Rows before = admin.rows("select * from information_schema.tables where table_schema = 'toko_1_3'")
                                .empty() ? Rows() : admin.rows("select * from toko_1_3.setup_perusahaan order by 1");

        // Kept across both presses, to show that a failed update leaves a connection which the
        // next press can use and which reports the same error again.
        TZConnection connection;
        TZQuery tbarang(&connection);
        for (int press = 0; press < (c.whileConnecting ? 1 : 2); ++press) {
            try {
                loadAndPress(connection, tbarang);
                ADD_FAILURE() << "no error raised";
            } catch (const EZSQLException& error) {
                EXPECT_EQ(error.what(), c.message);
                EXPECT_EQ(error.errorCode(), c.code);
            }
            // A failed connect leaves it closed; a failed command leaves it open for the next press.
            EXPECT_EQ(connection.connected(), !c.whileConnecting);
        }
        // Skipped where the table or the whole database is gone, as the select would fail there.
        if (!before.empty()) {
            EXPECT_EQ(admin.rows("select * from toko_1_3.setup_perusahaan order by 1"), before);
        }
    }
}

TEST_F(ShopDatabase, RootWithAPasswordIsRefused)
{
    const std::string password = "T4rsilo-uji";
    // The admin connection has already logged in and keeps working; only new logins as root need
    // the password from here on.
    admin.execute("alter user root@'" + host + "' identified by '" + password + "'");
    // The destructor restores the empty password even if the test is left early. Otherwise every
    // later test would be refused as root. It logs in anew with the password that is valid at that
    // moment, and it runs before TearDown.
    struct RestoreRoot {
        std::string password, host;
        ~RestoreRoot() { AdminConnection(password).execute("alter user root@'" + host + "' identified by ''"); }
    } restore{password, host};

    TZConnection connection;
    TZQuery tbarang(&connection);
    try {
        loadAndPress(connection, tbarang);
        ADD_FAILURE() << "no error raised";
    } catch (const EZSQLException& error) {
        // "using password: NO" shows that the empty default password reached the server as none at
        // all.
        EXPECT_EQ(error.what(), "Transaksi gagal : Access denied for user 'root'@'" + host + "' (using password: NO)");
        EXPECT_EQ(error.errorCode(), 1045);
    }
    EXPECT_FALSE(connection.connected());
}

TEST_F(ShopDatabase, CredentialSettingsChooseTheAccount)
{
    const std::string password = "Rahasia-Kasir-77";
    const std::string kasir = "tarsilo_kasir@'" + host + "'";
    admin.execute("drop user if exists " + kasir);
    admin.execute("create user " + kasir + " identified by '" + password + "'");
    admin.execute("grant select, update on toko_1_3.* to " + kasir);
    struct DropUser {
        AdminConnection& admin;
        std::string kasir;
        ~DropUser() { admin.execute("drop user if exists " + kasir); }
    } dropUser{admin, kasir};
    insertRow("01", "Toko Maju", "NULL");

    struct Case {
        std::optional<std::string> user, password;
        std::string account;                 // the Connect entry of the session
        std::optional<std::string> error;    // nullopt: the update succeeds
    };
    const Case cases[] = {
        {std::string("tarsilo_kasir"), password, "tarsilo_kasir@" + host, std::nullopt},
        {std::string("tarsilo_kasir"), std::string("salah"), "",
         std::string("Transaksi gagal : Access denied for user 'tarsilo_kasir'@'" + host + "' (using password: YES)")},
        {std::string("tarsilo_kasir"), std::nullopt, "",
         std::string("Transaksi gagal : Access denied for user 'tarsilo_kasir'@'" + host + "' (using password: NO)")},
        {std::nullopt, password, "",
         std::string("Transaksi gagal : Access denied for user 'root'@'" + host + "' (using password: YES)")},
        {std::nullopt, std::nullopt, "root@" + host, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user.value_or("(no user)") + " / " + c.password.value_or("(no password)"));
        unsetTestEnvironment("TARSILO_DB_USER");
        unsetTestEnvironment("TARSILO_DB_PASSWORD");
        if ((c.user && !setTestEnvironment("TARSILO_DB_USER", *c.user))
            || (c.password && !setTestEnvironment("TARSILO_DB_PASSWORD", *c.password)))
            continue;   // a value this system cannot hold in its environment
        useStartupAccount(takeAccountFromEnvironment());   // as main does
        admin.execute("update toko_1_3.setup_perusahaan set urlserver = null");
        GeneralLog log;

        TZConnection connection;
        TZQuery tbarang(&connection);
        try {
            loadAndPress(connection, tbarang);
            EXPECT_FALSE(c.error) << "no error raised";
            EXPECT_EQ(tbarang.rowsAffected(), 1);
            const std::vector<LogEntry> session = log.sessionOf(c.account, "toko_1_3");
            ASSERT_GE(session.size(), 2u) << log.text();
            EXPECT_EQ(session[1].command, "Query");
        } catch (const EZSQLException& error) {
            ASSERT_TRUE(c.error) << error.what();
            EXPECT_EQ(error.what(), *c.error);
            EXPECT_EQ(error.errorCode(), 1045);
            if (c.password) {
                EXPECT_EQ(std::string(error.what()).find(*c.password), std::string::npos);
            }
        }
        if (c.password) {
            EXPECT_EQ(log.text().find(*c.password), std::string::npos) << "the password reached the log";
        }
    }
}

// The account is read once, as main reads it, and every connection of the process logs in with it:
// a second one too, though the password has long left the environment.
TEST_F(ShopDatabase, EveryConnectionOfTheProcessLogsInWithTheStartupAccount)
{
    const MadeAccount kasir("tarsilo_kasir", host, "utf8mb4", "Rahasia-Kasir-77");
    insertRow("01", "Toko Maju", "NULL");
    ASSERT_TRUE(setTestEnvironment("TARSILO_DB_USER", "tarsilo_kasir"));
    ASSERT_TRUE(setTestEnvironment("TARSILO_DB_PASSWORD", "Rahasia-Kasir-77"));
    useStartupAccount(takeAccountFromEnvironment());
    GeneralLog log;
    for (const char* which : {"first", "second"}) {
        SCOPED_TRACE(which);
        TZConnection connection;
        TZQuery tbarang(&connection);
        EXPECT_NO_THROW(loadAndPress(connection, tbarang));
        EXPECT_TRUE(connection.connected());
    }
    EXPECT_EQ(loginsOf(log, "tarsilo_kasir@" + host), 2) << log.text();
    EXPECT_EQ(refusalsOf(log, "tarsilo_kasir"), 0) << log.text();
}

// The server hashes the bytes it was given, so an account made by a tool of latin1 and one made by
// a tool of UTF-8 with the same accented password hold two passwords. Both log in: a password with
// letters outside ASCII that is refused is sent once more in its other form, and never more.
TEST_F(ShopDatabase, AccentedPasswordsLogInWhicheverCharacterSetMadeTheAccount)
{
    const std::string kafeWestern = "kaf\xe9" "123";     // kafe-acute 123 in latin1
    const std::string kafe = "kaf\xc3\xa9" "123";        // the same in UTF-8
    const std::string breve = "sandi\xc4\x9f" "1";       // g-breve: no letter of code page 1252
    struct Case {
        const char* name;
        const char* madeOver;
        std::string madeWith;   // the password's bytes in that character set
        std::string given;      // TARSILO_DB_PASSWORD, typed as UTF-8
        bool logsIn;
        int refusals;           // refused logins the server logs
    };
    const Case cases[] = {
        {"made over latin1", "latin1", kafeWestern, kafe, true, sendsUtf8First ? 1 : 0},
        {"made over UTF-8", "utf8mb4", kafe, kafe, true, sendsUtf8First ? 0 : 1},
        {"wrong accented password, account made over UTF-8", "utf8mb4", kafe, "kaf\xc3\xa9" "124", false, 2},
        {"wrong accented password, account made over latin1", "latin1", kafeWestern, "kaf\xc3\xa9" "124", false, 2},
        {"a letter code page 1252 lacks", "utf8mb4", breve, breve, true, 0},
        {"wrong, with a letter code page 1252 lacks", "utf8mb4", breve, "sandi\xc4\x9f" "2", false, 1},
        {"ASCII password", "utf8mb4", "kafe123", "kafe123", true, 0},
        {"wrong ASCII password", "utf8mb4", "kafe123", "kafe124", false, 1},
    };
    insertRow("01", "Toko Maju", "NULL");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MadeAccount account("tarsilo_kafe", host, c.madeOver, c.madeWith);
        ASSERT_TRUE(setTestEnvironment("TARSILO_DB_USER", "tarsilo_kafe"));
        ASSERT_TRUE(setTestEnvironment("TARSILO_DB_PASSWORD", c.given));
        useStartupAccount(takeAccountFromEnvironment());
        GeneralLog log;
        TZConnection connection;
        TZQuery tbarang(&connection);
        try {
            loadAndPress(connection, tbarang);
            EXPECT_TRUE(c.logsIn) << "logged in";
        } catch (const EZSQLException& error) {
            EXPECT_FALSE(c.logsIn) << error.what();
            EXPECT_EQ(error.what(), "Transaksi gagal : Access denied for user 'tarsilo_kafe'@'" + host
                                        + "' (using password: YES)");
        }
        EXPECT_EQ(connection.connected(), c.logsIn);
        EXPECT_EQ(refusalsOf(log, "tarsilo_kafe"), c.refusals) << log.text();
        EXPECT_EQ(loginsOf(log, "tarsilo_kafe@" + host), c.logsIn ? 1 : 0) << log.text();
    }
}

// A user name outside ASCII reaches the server as its letters: in the connection's character set
// (on Windows the ANSI code page's, read from the environment as Unicode), never as the code page's
// nearest letters, which would name another account.
TEST_F(ShopDatabase, AccountNamesOutsideAsciiNameTheirOwnAccount)
{
    const std::string password = "Sandi-Toko-5";
    const MadeAccount accented("kasir_\xc3\xb1\xc3\xa9", host, "utf8mb4", password);   // kasir_n-tilde e-acute
    const MadeAccount breve("kasir\xc4\x9f", host, "utf8mb4", password);
    const MadeAccount plain("kasirg", host, "utf8mb4", password);
    insertRow("01", "Toko Maju", "NULL");
    struct Case {
        std::string user;
        bool logsIn;
    };
    // Code page 1252 lacks g-breve, and its best fit is g: on Windows the name reaches no account,
    // the server reading the connection's latin1.
    const Case cases[] = {{"kasir_\xc3\xb1\xc3\xa9", true}, {"kasir\xc4\x9f", sendsUtf8First}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        ASSERT_TRUE(setTestEnvironment("TARSILO_DB_USER", c.user));
        ASSERT_TRUE(setTestEnvironment("TARSILO_DB_PASSWORD", password));
        useStartupAccount(takeAccountFromEnvironment());
        GeneralLog log;
        TZConnection connection;
        TZQuery tbarang(&connection);
        try {
            loadAndPress(connection, tbarang);
            EXPECT_TRUE(c.logsIn) << "logged in";
        } catch (const EZSQLException& error) {
            EXPECT_FALSE(c.logsIn) << error.what();
            EXPECT_EQ(error.errorCode(), 1045);
        }
        EXPECT_EQ(loginsOf(log, "kasirg@" + host), 0) << "logged in as kasirg";
        EXPECT_EQ(loginsOf(log, c.user + "@" + host), c.logsIn ? 1 : 0) << log.text();
    }
}

} // namespace

// The exact client calls and the error cases a real server cannot produce, seen through the
// recording stand-in library bound by the program's own run-time binding.
#include "LoadedLibrary.h"
#include "RecordingClient.h"
#include "ShopConnectionSettings.h"
#include "TestEnvironment.h"

#include "AccountFromEnvironment.h"
#include "ClientError.h"
#include "ClientLibrary.h"
#include "EZSQLException.h"
#include "TZConnection.h"
#include "TZQuery.h"
#include "UrlUpdate.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace {

using Calls = std::vector<std::string>;

// Connecting with no account given: root and an empty password. The other connect texts in these
// tests differ from this one only in user and password.
const std::string connectCall =
    "mysql_real_connect(H, \"localhost\", \"root\", \"\", \"toko_1_3\", 3306, NULL, 8)";
// One successful open, in order. Tests compare whole lists with it, so an additional call fails
// them as surely as a missing one.
const Calls openCalls = {"mysql_init(NULL)", "mysql_options(H, 0, &0)", connectCall};

// The startup account and the recording are shared by the whole process, not held by a connection.
// Each test therefore starts with both variables unset, an empty account and a reset recording,
// and leaves no account behind.
class ClientCalls : public ::testing::Test {
protected:
    void SetUp() override
    {
        unsetTestEnvironment("TARSILO_DB_USER");
        unsetTestEnvironment("TARSILO_DB_PASSWORD");
        useStartupAccount({});
        recording::reset();
    }
    void TearDown() override
    {
        unsetTestEnvironment("TARSILO_DB_USER");
        unsetTestEnvironment("TARSILO_DB_PASSWORD");
        useStartupAccount({});
    }

    // Opens as the window does: Connected recorded while loading, the connect when loading completes.
    void load(TZConnection& connection)
    {
        // beginLoading has to come first: it makes applySettings only note that the connection
        // should be open. The check before Loaded shows that the calls recorded later come from
        // Loaded and not from the settings.
        connection.beginLoading();
        connection.applySettings(shopConnectionSettings());
        EXPECT_TRUE(recording::calls().empty()) << "nothing may be called while the definition loads";
        connection.Loaded();
    }
};

TEST_F(ClientCalls, OpeningCallsInitOptionsConnectAndNothingMore)
{
    TZConnection connection;
    load(connection);
    EXPECT_TRUE(connection.connected());
    EXPECT_EQ(recording::calls(), openCalls);

    connection.Loaded();   // already open: no second connect
    connection.Open();
    EXPECT_EQ(recording::calls(), openCalls);

    connection.Close();
    EXPECT_FALSE(connection.connected());
    Calls expected = openCalls;
    expected.push_back("mysql_close(H)");
    EXPECT_EQ(recording::calls(), expected);
}

// The list holds the incomplete stand-in first (see main); each test runs in a process of its own,
// so the binding happens here.
TEST_F(ClientCalls, ALibraryLackingAClientFunctionIsUnloadedAndTheNextOneBound)
{
    // Checked before the first connection binds a library. Were the incomplete one loaded already,
    // the last check of this test would say nothing about how the binding treats it.
    ASSERT_FALSE(libraryLoaded(INCOMPLETE_CLIENT_PATH));
    TZConnection connection;
    load(connection);
    EXPECT_EQ(recording::calls(), openCalls);
    EXPECT_FALSE(libraryLoaded(INCOMPLETE_CLIENT_PATH)) << "passed over, but left loaded";
}

// With connected false in the settings, Loaded must not touch the client at all: not even
// mysql_init may be recorded.
TEST_F(ClientCalls, NotConnectedDefinitionStaysClosed)
{
    TZConnection connection;
    connection.beginLoading();
    ConnectionSettings settings = shopConnectionSettings();
    settings.connected = false;
    connection.applySettings(settings);
    connection.Loaded();
    EXPECT_FALSE(connection.connected());
    EXPECT_TRUE(recording::calls().empty());
}

// The inner block ends the connection's life without a call to Close. The recording outlives it,
// so the close made on destruction can still be read.
TEST_F(ClientCalls, DestroyingAnOpenConnectionClosesIt)
{
    {
        TZConnection connection;
        load(connection);
    }
    EXPECT_EQ(recording::calls().back(), "mysql_close(H)");
}

TEST_F(ClientCalls, CredentialSettingsReachTheConnectCall)
{
    struct Case {
        std::optional<std::string> user, password;
        std::string expectedConnect;
    };
    // An unset variable and an empty one differ. With nullopt the user is root, while an empty
    // string is passed on as it is, so the last case connects with the user "" and not with root.
    const Case cases[] = {
        {std::nullopt, std::nullopt, connectCall},
        {std::string("kasir"), std::nullopt,
         "mysql_real_connect(H, \"localhost\", \"kasir\", \"\", \"toko_1_3\", 3306, NULL, 8)"},
        {std::nullopt, std::string("rahasia"),
         "mysql_real_connect(H, \"localhost\", \"root\", \"rahasia\", \"toko_1_3\", 3306, NULL, 8)"},
        {std::string("kasir"), std::string("rahasia"),
         "mysql_real_connect(H, \"localhost\", \"kasir\", \"rahasia\", \"toko_1_3\", 3306, NULL, 8)"},
        {std::string(""), std::string(""),
         "mysql_real_connect(H, \"localhost\", \"\", \"\", \"toko_1_3\", 3306, NULL, 8)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectedConnect);
        unsetTestEnvironment("TARSILO_DB_USER");
        unsetTestEnvironment("TARSILO_DB_PASSWORD");
        // A value that cannot be set skips its case instead of failing it. The unset calls above
        // matter here: without them a case with nullopt would still see the value of the case
        // before.
        if ((c.user && !setTestEnvironment("TARSILO_DB_USER", *c.user))
            || (c.password && !setTestEnvironment("TARSILO_DB_PASSWORD", *c.password)))
            continue;   // a value this system cannot hold in its environment
        useStartupAccount(takeAccountFromEnvironment());   // as main does
        recording::reset();
        TZConnection connection;
        load(connection);
        // Stops the test before index 2 is read from a shorter list. The connect is the third call
        // of an open, after mysql_init and mysql_options.
        ASSERT_EQ(recording::calls().size(), 3u);
        EXPECT_EQ(recording::calls()[2], c.expectedConnect);
    }
}

// Read once, as main reads it: gone from the environment a child process gets, kept for the
// connection's next open and for every other connection of the process.
TEST_F(ClientCalls, PasswordLeavesTheEnvironmentAndStaysForReopening)
{
    ASSERT_TRUE(setTestEnvironment("TARSILO_DB_PASSWORD", "rahasia"));
    useStartupAccount(takeAccountFromEnvironment());
    EXPECT_EQ(std::getenv("TARSILO_DB_PASSWORD"), nullptr);
    EXPECT_FALSE(childSeesEnvironment("TARSILO_DB_PASSWORD"));
    const std::string withPassword =
        "mysql_real_connect(H, \"localhost\", \"root\", \"rahasia\", \"toko_1_3\", 3306, NULL, 8)";
    TZConnection connection;
    load(connection);
    ASSERT_EQ(recording::calls().size(), 3u);
    EXPECT_EQ(recording::calls()[2], withPassword);

    connection.Close();
    // Emptied so that index 2 is the connect of the reopening. The variable has already left the
    // environment, so the password sent now can only come from what the process kept.
    recording::reset();
    connection.Open();
    ASSERT_EQ(recording::calls().size(), 3u);
    EXPECT_EQ(recording::calls()[2], withPassword);

    recording::reset();
    TZConnection second;
    load(second);
    ASSERT_EQ(recording::calls().size(), 3u);
    EXPECT_EQ(recording::calls()[2], withPassword) << "a second connection";
}

// The calls of one open as root with the given password. With an empty password this equals
// openCalls.
Calls openCallsWith(const std::string& password)
{
    return {"mysql_init(NULL)", "mysql_options(H, 0, &0)",
            "mysql_real_connect(H, \"localhost\", \"root\", \"" + password + "\", \"toko_1_3\", 3306, NULL, 8)"};
}

// What follows a refused connect. The message and the number belong to the handle, so both are
// read before it is closed.
const Calls refusedConnectCalls = {"mysql_error(H)", "mysql_errno(H)", "mysql_close(H)"};
// Split into two literals because a hex escape takes in every hex digit that follows: written as
// one, the digits 123 would become part of the escape.
const std::string westernForm = "kaf\xe9" "123";       // kafe-acute 123 in latin1 (code page 1252)
const std::string utf8Form = "kaf\xc3\xa9" "123";     // the same in UTF-8

Calls joined(std::initializer_list<Calls> parts)
{
    Calls all;
    for (const Calls& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The one departure from the designed calls, on this failure path only: a password with letters
// outside ASCII that the server refuses as access denied is sent once more in its other byte form.
TEST_F(ClientCalls, RefusedPasswordIsTriedOnceMoreInItsOtherForm)
{
    // A second attempt needs both the refusal 1045 and another form. In the first case the western
    // form is refused, its handle is closed, and a complete open follows with the UTF-8 form. With
    // 1049, or with nullopt as the other form, the list ends after the first refusal. When both
    // forms are refused the list ends after two attempts, so the forms are not tried in turn
    // without end.
    const struct {
        const char* name;
        std::optional<std::string> otherForm;   // as platform::takeEnvironmentSecret gives it
        unsigned int refusal;
        std::string accepted;
        Calls expected;
        bool loggedIn;
    } cases[] = {
        {"the other form logs in", utf8Form, 1045, utf8Form,
         joined({openCallsWith(westernForm), refusedConnectCalls, openCallsWith(utf8Form)}), true},
        {"the usual form logs in", utf8Form, 1045, westernForm, openCallsWith(westernForm), true},
        {"both refused: one more attempt only", utf8Form, 1045, "anders",
         joined({openCallsWith(westernForm), refusedConnectCalls, openCallsWith(utf8Form), refusedConnectCalls}), false},
        {"refused for another reason", utf8Form, 1049, utf8Form,
         joined({openCallsWith(westernForm), refusedConnectCalls}), false},
        {"no other form (ASCII, or letters one form lacks)", std::nullopt, 1045, utf8Form,
         joined({openCallsWith(westernForm), refusedConnectCalls}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Handing over the account again makes the next login count as the first one. Without
        // this, the third case would not try the other form, since the cases before it have
        // already logged in.
        useStartupAccount({std::nullopt, westernForm, c.otherForm});
        recording::reset();
        recording::script().acceptedPassword = c.accepted.c_str();
        recording::script().errorNumber = c.refusal;
        recording::script().errorMessage = "Access denied for user 'root'@'localhost' (using password: YES)";
        TZConnection connection;
        // Both outcomes are checked through one path: a load that returns must be a case that logs
        // in, and an exception must belong to one that does not, with the server's own number as
        // its code.
        try {
            load(connection);
            EXPECT_TRUE(c.loggedIn) << "logged in";
        } catch (const EZSQLException& error) {
            EXPECT_FALSE(c.loggedIn) << error.what();
            EXPECT_EQ(error.errorCode(), static_cast<int>(c.refusal));
        }
        EXPECT_EQ(recording::calls(), c.expected);
        EXPECT_EQ(connection.connected(), c.loggedIn);
    }
}

// The other form is tried at the first login of the process only; later logins (a reopen after a
// lost link, another connection) send the form that logged in, once.
TEST_F(ClientCalls, LaterLoginsSendTheFormThatLoggedInOnce)
{
    struct Case {
        const char* name;
        std::string firstAccepted;   // the form the first login ends with
    };
    // Both ways the first login can end are covered. In the first round it takes two attempts and
    // ends with the UTF-8 form, in the second the western form succeeds at once. Either way, later
    // logins must send only the form that worked.
    for (const Case& c : {Case{"the other form logged in", utf8Form}, Case{"the usual form logged in", westernForm}}) {
        SCOPED_TRACE(c.name);
        useStartupAccount({std::nullopt, westernForm, utf8Form});
        recording::reset();
        recording::script().acceptedPassword = c.firstAccepted.c_str();
        recording::script().errorNumber = 1045;
        recording::script().errorMessage = "Access denied for user 'root'@'localhost' (using password: YES)";
        TZConnection connection;
        load(connection);
        ASSERT_TRUE(connection.connected());
        connection.Close();

        // Empties only the list of calls. The script stays in force, so the server still accepts
        // just the one form while the connection is reopened.
        recording::calls().clear();
        connection.Open();
        EXPECT_EQ(recording::calls(), openCallsWith(c.firstAccepted)) << "reopened";
        recording::calls().clear();
        TZConnection second;
        load(second);
        EXPECT_EQ(recording::calls(), openCallsWith(c.firstAccepted)) << "a second connection";

        // The password changed on the server meanwhile: refused, and not tried in another form.
        second.Close();
        // From here both forms are refused with 1045, the number that led to a second attempt at
        // the first login. Exactly one open and one refusal may now be recorded.
        recording::script().acceptedPassword = "berubah";
        recording::calls().clear();
        EXPECT_THROW(second.Open(), EZSQLException);
        EXPECT_EQ(recording::calls(), joined({openCallsWith(c.firstAccepted), refusedConnectCalls}));
    }
}

TEST_F(ClientCalls, FailedConnectRaisesAndClosesTheHandleFirst)
{
    struct Case {
        bool initSucceeds;
        unsigned int number;
        const char* message;
        std::string expectedMessage;
        int expectedCode;
    };
    // The message is trimmed before use: " \t\r\nCan't connect\r\n " is reported as "Can't
    // connect" with code 2002. If the number is 0, or nothing is left of the message, the fixed
    // text is raised instead with code -1, even where the client did give a number such as 2002.
    const Case cases[] = {
        {true, 1045, "Access denied for user 'root'@'localhost' (using password: NO)",
         "Transaksi gagal : Access denied for user 'root'@'localhost' (using password: NO)", 1045},
        {true, 2002, " \t\r\nCan't connect\r\n ", "Transaksi gagal : Can't connect", 2002},
        {true, 0, "Something went wrong", "Cannot connect to SQL server", -1},
        {true, 2002, "", "Cannot connect to SQL server", -1},
        {true, 2002, " \r\n\t", "Cannot connect to SQL server", -1},
        {true, 2002, nullptr, "Cannot connect to SQL server", -1},
        // No handle (the client is out of memory): nothing to ask or close.
        {false, 2008, "MySQL client ran out of memory", "Cannot connect to SQL server", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectedMessage);
        recording::reset();
        recording::script().initSucceeds = c.initSucceeds;
        recording::script().connectSucceeds = false;
        recording::script().errorNumber = c.number;
        recording::script().errorMessage = c.message;
        TZConnection connection;
        try {
            load(connection);
            ADD_FAILURE() << "no error raised";
        } catch (const EZSQLException& error) {
            EXPECT_EQ(error.what(), c.expectedMessage);
            EXPECT_EQ(error.errorCode(), c.expectedCode);
            // The handle is already closed when the error arrives here.
            if (c.initSucceeds) {
                EXPECT_EQ(recording::calls().back(), "mysql_close(H)");
            }
        }
        // Without a handle the list ends at mysql_init. With one, a full open is followed by
        // reading the message and the number, then by the close, also in the cases where the
        // report turns out to be of no use.
        Calls expected = {"mysql_init(NULL)"};
        if (c.initSucceeds) {
            expected = openCalls;
            expected.insert(expected.end(), {"mysql_error(H)", "mysql_errno(H)", "mysql_close(H)"});
        }
        EXPECT_EQ(recording::calls(), expected);
        EXPECT_FALSE(connection.connected());
    }
}

// The count comes from one of two places. With no result set, mysql_store_result gives nothing,
// mysql_errno confirms that this is no failure, and the 4 affected rows are returned. With a
// result set, its 7 rows are counted and the result is freed, and neither mysql_errno nor
// mysql_affected_rows is called.
TEST_F(ClientCalls, ExecutingReadsAffectedRowsOrTheResultRowCount)
{
    TZConnection connection;
    load(connection);
    recording::calls().clear();
    recording::script().affectedRows = 4;
    EXPECT_EQ(connection.executeCommand("update t set a=1"), 4);
    EXPECT_EQ(recording::calls(),
              (Calls{"mysql_query(H, \"update t set a=1\")", "mysql_store_result(H)", "mysql_errno(H)",
                     "mysql_affected_rows(H)"}));

    recording::calls().clear();
    recording::script().queryGivesResultSet = true;
    recording::script().rowCount = 7;
    EXPECT_EQ(connection.executeCommand("select a from t"), 7);
    EXPECT_EQ(recording::calls(), (Calls{"mysql_query(H, \"select a from t\")", "mysql_store_result(H)",
                                         "mysql_num_rows(R)", "mysql_free_result(R)"}));
}

// After a successful query, no result from mysql_store_result is either no result set (error
// number 0) or a result the client failed to read, which is an error like any other.
TEST_F(ClientCalls, NoResultWithAClientErrorRaisesIt)
{
    // The number alone decides whether the command failed: text left over with number 0 is ignored
    // and the 3 affected rows are returned. With a number but no text, a fixed message is raised
    // under the client's number. The connection is given up for 2013 but kept for 2008, where the
    // link itself still stands.
    const struct {
        unsigned int number;
        const char* message;
        std::optional<std::string> raised;   // nullopt: the command ends with the affected rows
        bool stillConnected;
    } cases[] = {
        {0, "", std::nullopt, true},
        {0, "stale text of an earlier error", std::nullopt, true},
        {2013, "Lost connection to server during query", "Transaksi gagal : Lost connection to server during query", false},
        {2008, "MySQL client ran out of memory", "Transaksi gagal : MySQL client ran out of memory", true},
        {2013, "", "Transaksi gagal : hasil perintah tidak diterima dari server", false},
        {2008, nullptr, "Transaksi gagal : hasil perintah tidak diterima dari server", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        recording::reset();
        TZConnection connection;
        load(connection);
        // Scripted after load, so that the error meets the command and not the opening of the
        // connection.
        recording::script().affectedRows = 3;
        recording::script().errorNumber = c.number;
        recording::script().errorMessage = c.message;
        recording::calls().clear();
        // These three calls come first in every case. What is appended below depends on how the
        // command ended, so the final comparison also checks the order in which the error is read
        // and the handle closed.
        Calls expected = {"mysql_query(H, \"select a from t\")", "mysql_store_result(H)", "mysql_errno(H)"};
        try {
            EXPECT_EQ(connection.executeCommand("select a from t"), 3);
            EXPECT_FALSE(c.raised) << "a failure was reported as done";
            expected.push_back("mysql_affected_rows(H)");
        } catch (const EZSQLException& error) {
            ASSERT_TRUE(c.raised) << "raised " << error.what();
            EXPECT_EQ(error.what(), *c.raised);
            EXPECT_EQ(error.errorCode(), static_cast<int>(c.number));
            expected.insert(expected.end(), {"mysql_error(H)", "mysql_errno(H)"});
            if (!c.message || !*c.message)   // nothing to report: the number is read once more
                expected.push_back("mysql_errno(H)");
            if (!c.stillConnected)
                expected.push_back("mysql_close(H)");
        }
        EXPECT_EQ(recording::calls(), expected);
        EXPECT_EQ(connection.connected(), c.stillConnected);
    }
}

TEST_F(ClientCalls, ExecutingOnAClosedConnectionOpensItFirst)
{
    TZConnection connection;
    // The lambda, called on the spot, turns off connected in its own settings object. The
    // connection thus stays closed, and the open recorded below can only come from executeCommand.
    connection.applySettings([] { ConnectionSettings s = shopConnectionSettings(); s.connected = false; return s; }());
    ASSERT_TRUE(recording::calls().empty());
    connection.executeCommand("update t set a=1");
    Calls expected = openCalls;
    expected.insert(expected.end(),
                    {"mysql_query(H, \"update t set a=1\")", "mysql_store_result(H)", "mysql_errno(H)",
                     "mysql_affected_rows(H)"});
    EXPECT_EQ(recording::calls(), expected);
}

// One table for the client's error reports: what CheckClientError makes of them, and what a failed
// command raises (where CheckClientError has nothing to report, the command still fails).
struct ErrorCase {
    unsigned int number;
    const char* message;
    std::optional<std::string> checkMessage;   // nullopt: CheckClientError returns without raising
    std::string commandMessage;
    // The client's number, or -1 where that number is 0, so that a failed command never carries
    // the code 0.
    int commandCode;
};

// Follows the duplicate key in the message. The lines are separated by a carriage return alone,
// and comparing the whole text keeps it that way.
const std::string duplicateTail = " sudah ada \rSilahkan masukkan kode yang lain\rTekan ESC atau BATAL untuk membatalkan";
// Raised when a command failed but the client has no usable report, either because its number is 0
// or because its message is empty once trimmed.
const std::string notRun = "Transaksi gagal : perintah tidak dijalankan oleh server";

// A message that starts with "Duplicate entry", in any letter case and after trimming, is reworded
// around its key. The key runs from the first quote to the next, so 'O'Hara' is reported as 'O'.
// Without quotes, all that follows the prefix is taken: "B-01 for key 1". Where other words come
// before the prefix, the message is passed on unchanged. The texts decide this, as the number is
// 1062 in all of these rows.
const ErrorCase errorCases[] = {
    {1146, "Table 'toko_1_3.setup_perusahaan' doesn't exist",
     std::string("Transaksi gagal : Table 'toko_1_3.setup_perusahaan' doesn't exist"),
     "Transaksi gagal : Table 'toko_1_3.setup_perusahaan' doesn't exist", 1146},
    {1062, "Duplicate entry 'B-01' for key 1", "Transaksi gagal : kode  'B-01'" + duplicateTail,
     "Transaksi gagal : kode  'B-01'" + duplicateTail, 1062},
    {1062, "DUPLICATE ENTRY 'B-01' for key 1", "Transaksi gagal : kode  'B-01'" + duplicateTail,
     "Transaksi gagal : kode  'B-01'" + duplicateTail, 1062},
    {1062, "dUpLiCaTe eNtRy 'B-01' for key 1", "Transaksi gagal : kode  'B-01'" + duplicateTail,
     "Transaksi gagal : kode  'B-01'" + duplicateTail, 1062},
    {1062, "\t Duplicate entry 'B-01' for key 1 \r\n", "Transaksi gagal : kode  'B-01'" + duplicateTail,
     "Transaksi gagal : kode  'B-01'" + duplicateTail, 1062},
    {1062, "Duplicate entry 'O'Hara' for key 1", "Transaksi gagal : kode  'O'" + duplicateTail,
     "Transaksi gagal : kode  'O'" + duplicateTail, 1062},
    {1062, "Duplicate entry B-01 for key 1", "Transaksi gagal : kode  B-01 for key 1" + duplicateTail,
     "Transaksi gagal : kode  B-01 for key 1" + duplicateTail, 1062},
    {1062, "Error: duplicate entry 'B-01' for key 1", std::string("Transaksi gagal : Error: duplicate entry 'B-01' for key 1"),
     "Transaksi gagal : Error: duplicate entry 'B-01' for key 1", 1062},
    {1064, "100% wrong", std::string("Transaksi gagal : 100% wrong"), "Transaksi gagal : 100% wrong", 1064},
    {0, "Table 'x' doesn't exist", std::nullopt, notRun, -1},
    {1064, "", std::nullopt, notRun, 1064},
    {1064, nullptr, std::nullopt, notRun, 1064},
    {2013, " \r\n\t ", std::nullopt, notRun, 2013},
    {0, "", std::nullopt, notRun, -1},
};

TEST_F(ClientCalls, CheckClientErrorWordsTheClientsReport)
{
    const ClientLibrary& client = ClientLibrary::instance();
    // Taken directly from the library, as no connection is needed here. The reset inside the loop
    // removes this mysql_init from the recording before anything is compared.
    MysqlHandle* handle = client.mysql_init(nullptr);
    for (const ErrorCase& c : errorCases) {
        SCOPED_TRACE(c.message ? c.message : "(null)");
        recording::reset();
        recording::script().errorNumber = c.number;
        recording::script().errorMessage = c.message;
        try {
            CheckClientError(client, handle, "the context stays out of the message");
            EXPECT_FALSE(c.checkMessage) << "no error raised";
        } catch (const EZSQLException& error) {
            ASSERT_TRUE(c.checkMessage) << "raised " << error.what();
            EXPECT_EQ(error.what(), *c.checkMessage);
            EXPECT_EQ(error.errorCode(), static_cast<int>(c.number));
        }
        // Message and number are both read once, in this order, whether or not an error is raised.
        // The number is read even when the message is null or empty.
        EXPECT_EQ(recording::calls(), (Calls{"mysql_error(H)", "mysql_errno(H)"}));
    }
}

TEST_F(ClientCalls, FailedCommandAlwaysRaises)
{
    TZConnection connection;
    load(connection);
    for (const ErrorCase& c : errorCases) {
        SCOPED_TRACE(c.message ? c.message : "(null)");
        // A result other than 0 marks the query as failed. It is set for each case and is
        // independent of the error report, so the rows with number 0 still describe a failed
        // command.
        recording::script().queryResult = 1;
        recording::script().errorNumber = c.number;
        recording::script().errorMessage = c.message;
        recording::calls().clear();
        try {
            connection.executeCommand("update t set a=1");
            ADD_FAILURE() << "a failed command was reported as done";
        } catch (const EZSQLException& error) {
            EXPECT_EQ(error.what(), c.commandMessage);
            EXPECT_EQ(error.errorCode(), c.commandCode);
        }
        ASSERT_FALSE(recording::calls().empty());
        EXPECT_EQ(recording::calls().front(), "mysql_query(H, \"update t set a=1\")");
        // rfind with position 0 looks only at the start of the text, so it returns 0 exactly when
        // the call begins with this name.
        for (const std::string& call : recording::calls())
            EXPECT_NE(call.rfind("mysql_store_result", 0), 0u) << "nothing is read after a failed query";
        // Only a lost link (2006, 2013) closes the connection, so the next command opens a new one.
        const bool lostLink = c.number == 2006 || c.number == 2013;
        EXPECT_EQ(connection.connected(), !lostLink) << "a failed command leaves the connection open";
        // Brings the connection back after a lost link, so that the first call recorded for the
        // next case is its query and not a new open.
        if (!connection.connected())
            connection.Open();
    }
}

TEST_F(ClientCalls, LostLinkClosesTheHandleAndTheNextCommandOpensAgainAndRunsOnce)
{
    TZConnection connection;
    load(connection);
    // The script is changed back to success within each round, so the second number starts from an
    // open connection just as the first does.
    for (unsigned int lost : {2006u, 2013u}) {
        SCOPED_TRACE(lost);
        recording::script().queryResult = 1;
        recording::script().errorNumber = lost;
        recording::script().errorMessage = "Server has gone away";
        recording::calls().clear();
        EXPECT_THROW(connection.executeCommand("update t set a=1"), EZSQLException);
        // The failed statement appears once: it is not repeated by itself after a lost link, since
        // the server may already have carried it out. The error is read before the handle is
        // closed.
        EXPECT_EQ(recording::calls(), (Calls{"mysql_query(H, \"update t set a=1\")", "mysql_error(H)", "mysql_errno(H)",
                                           "mysql_close(H)"}));
        EXPECT_FALSE(connection.connected());

        // The server answers again, but the connection is still closed. The next command has to
        // open it before sending its query.
        recording::script().queryResult = 0;
        recording::script().errorNumber = 0;
        recording::calls().clear();
        connection.executeCommand("update t set a=1");
        // A complete open, then the statement a single time. Neither the failed command nor a
        // second copy of the new one may be sent along.
        Calls expected = openCalls;
        expected.push_back("mysql_query(H, \"update t set a=1\")");
        expected.push_back("mysql_store_result(H)");
        expected.push_back("mysql_errno(H)");
        expected.push_back("mysql_affected_rows(H)");
        EXPECT_EQ(recording::calls(), expected);
    }
}

// Run twice with the same query object to show that the second run sends the same text and is not
// shortened further. The row count is that of one execution, 2, and not the sum of both.
TEST_F(ClientCalls, UpdateHandsTheStatementWithoutItsTrailingSpace)
{
    TZConnection connection;
    load(connection);
    TZQuery tbarang(&connection);
    recording::script().affectedRows = 2;
    UpdateServerUrl(tbarang);
    UpdateServerUrl(tbarang);

    const std::string& full = UpdateUrlStatement();
    // Just one character is dropped, the trailing space. The sent text is thus one shorter than
    // the full statement and ends with the closing quote of the URL, which is checked below.
    const std::string expected = full.substr(0, full.size() - 1);
    ASSERT_EQ(recording::queries(), (Calls{expected, expected}));
    EXPECT_EQ(recording::queries()[0].size(), full.size() - 1);
    EXPECT_EQ(recording::queries()[0].back(), '"');
    EXPECT_EQ(recording::queries()[0].find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(tbarang.rowsAffected(), 2);
}

// Executing again without a new text sends the same statement again. After setSQLText the old one
// must not return, even though it has already been executed twice.
TEST_F(ClientCalls, ANewTextReplacesTheCommandOfTheLastExecution)
{
    TZConnection connection;
    load(connection);
    TZQuery query(&connection);
    query.setSQLText("update t set a=1");
    query.ExecSQL();
    query.ExecSQL();
    // The space at the end is cut off, while the line break inside the statement reaches the
    // server as it was written.
    query.setSQLText("update t\r\nset a=2 ");
    query.ExecSQL();
    EXPECT_EQ(recording::queries(), (Calls{"update t set a=1", "update t set a=1", "update t\r\nset a=2"}));
}

TEST_F(ClientCalls, StatementWithParameterMarkersIsRefusedUnsent)
{
    // Left without settings and never opened. A refusal that came only after connecting would show
    // up as recorded calls below.
    TZConnection connection;
    TZQuery query(&connection);
    query.setSQLText("update setup_perusahaan set urlserver=:url");
    // The handler for EZSQLException stands first, so a database error cannot be mistaken for the
    // expected refusal. The refusal must be a plain runtime error that names the marker without a
    // value, here :url.
    try {
        query.ExecSQL();
        ADD_FAILURE() << "no error raised";
    } catch (const EZSQLException&) {
        ADD_FAILURE() << "a statement never sent is no database error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Parameter :url tidak diberi nilai");
    }
    EXPECT_TRUE(recording::calls().empty()) << "not even the connection may be opened";
    EXPECT_FALSE(connection.connected());

    // A new text replaces the refused one.
    query.setSQLText("update setup_perusahaan set urlserver=\"a:b\"");
    // The colon in "a:b" stands between quotes, so it is not a parameter marker and the statement
    // goes out unchanged. This also shows that the earlier refusal leaves the query usable.
    query.ExecSQL();
    EXPECT_EQ(recording::queries(), Calls{"update setup_perusahaan set urlserver=\"a:b\""});
}

} // namespace

int main(int argc, char** argv)
{
    // Set before any test runs, because the library is bound at its first use. The incomplete one
    // has to stand first: in the other order the complete library would be bound at once, and
    // passing over an unsuitable one would never be tried.
    ClientLibrary::useLibraryNames({INCOMPLETE_CLIENT_PATH, RECORDING_CLIENT_PATH});
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

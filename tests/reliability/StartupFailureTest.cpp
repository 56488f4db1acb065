// Start-up failures of the real program: the "Application Error" box, exit status 1, no window.
#include "ProgramFixture.h"

#include "BuildConfig.h"

#include <dlfcn.h>
#include <mysql.h>
#include <sys/wait.h>

using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

// Joins the names with ", " in their configured order, the form in which the error message is
// expected to list them.
std::string clientLibraryList()
{
    std::string list;
    for (const char* name : buildconfig::clientLibraryNames)
        list += (list.empty() ? "" : ", ") + std::string(name);
    return list;
}

// The installed client library's file, as this test process loaded it.
std::string clientLibraryFile()
{
    Dl_info info{};
    // dladdr finds the loaded object that contains mysql_init. An empty result means it could not
    // be found, which the caller must check before using it as a mount target.
    return dladdr(reinterpret_cast<void*>(&mysql_init), &info) && info.dli_fname ? info.dli_fname : "";
}

bool canHideFiles()
{
    // The status is 0 only when the shell ran and unshare succeeded, so a missing command and a
    // missing privilege both give false.
    return std::system("unshare -m true >/dev/null 2>&1") == 0;
}

struct StartupCase {
    const char* name;
    const char* kind;       // the error's kind in the box
    std::string message;    // part of the message line
};

void expectStartupFailure(RunningProgram& program, const StartupCase& failure)
{
    // The wait comes first because boxes() and shownWindows() hold only what has been reported so
    // far.
    EXPECT_EQ(program.waitForExit(), 1) << program.output();
    EXPECT_TRUE(program.shownWindows().empty()) << "a window was shown";
    // Must be an ASSERT: it leaves this function before the first box is read from an empty list.
    ASSERT_EQ(program.boxes().size(), 1u) << describe(program.boxes());
    const ShownBox& box = program.boxes()[0];
    EXPECT_EQ(box.caption, "Application Error");
    // 0 is Qt::PlainText.
    EXPECT_EQ(box.textFormat, 0);
    EXPECT_THAT(box.text, StartsWith(std::string("Exception ") + failure.kind + " in module tarsilo at "));
    EXPECT_THAT(box.text, HasSubstr(failure.message));
}

} // namespace

class StartupFailure : public ProgramFixture {};

TEST_F(StartupFailure, ServerNotRunning)
{
    const std::string socket = server().directory() + "/nobody-listens.sock";
    auto environment = programEnvironment();
    // The client library takes its default socket path from this variable, so the same path must
    // appear in the message.
    environment["MYSQL_UNIX_PORT"] = socket;
    RunningProgram program(environment);
    expectStartupFailure(program, {"server stopped", "EZSQLException",
                                   "Transaksi gagal : Can't connect to local server through socket '" + socket + "'"});
}

TEST_F(StartupFailure, AccessDenied)
{
    RunningProgram program(programEnvironment("root", "sandi-salah"));
    expectStartupFailure(program, {"access denied", "EZSQLException",
                                   "Transaksi gagal : Access denied for user 'root'@'localhost' (using password: YES)."});
}

TEST_F(StartupFailure, DatabaseMissing)
{
    // Dropped before the program starts, so the server accepts the login and only the database is
    // unknown.
    admin()->run("drop database toko_1_3");
    RunningProgram program(programEnvironment());
    expectStartupFailure(program, {"database missing", "EZSQLException", "Transaksi gagal : Unknown database 'toko_1_3'."});
}

TEST_F(StartupFailure, ClientLibraryMissing)
{
    if (!canHideFiles())
        GTEST_SKIP() << "no private mount namespace here (needs CAP_SYS_ADMIN) to hide the client library";
    // In the wrapper below, the second "sh" becomes $0 and this path $1. After the shift, "$@" is
    // the executable's path that RunningProgram appends, and exec lets it replace the shell, so
    // the exit status is its own.
    const std::string library = clientLibraryFile();
    ASSERT_FALSE(library.empty());
    // The executable runs in a mount namespace where the client library's file is an empty device.
    RunningProgram program(programEnvironment(),
                           {"unshare", "-m", "--", "sh", "-c", "mount --bind /dev/null \"$1\" && shift && exec \"$@\"", "sh", library});
    expectStartupFailure(program, {"client library missing", "Exception",
                                   "No dynamic library from the list " + clientLibraryList() + " found."});
}

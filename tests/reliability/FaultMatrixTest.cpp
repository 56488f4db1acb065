// Faults a shop's server produces while the program runs: what the user sees, that the program
// lives on and exits with 0, and that nothing changed unless the update succeeded.
#include "ProgramFixture.h"

#include <thread>

using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

constexpr int plainText = 0;   // Qt::PlainText
constexpr char programTitle[] = "tarsilo";

// Checks for a single box holding the program's failure prefix and the given part of the server's
// message. The size assertion leaves this helper before boxes[0] is touched, but the calling test
// goes on.
void expectErrorBox(const std::vector<ShownBox>& boxes, const std::string& part)
{
    ASSERT_EQ(boxes.size(), 1u) << describe(boxes);
    EXPECT_EQ(boxes[0].caption, programTitle);
    EXPECT_EQ(boxes[0].textFormat, plainText);
    EXPECT_THAT(boxes[0].text, StartsWith("Transaksi gagal : "));
    EXPECT_THAT(boxes[0].text, HasSubstr(part));
}

// The client library words a dropped connection in one of two ways, depending on when it notices
// the loss, so either is accepted.
bool isLostConnectionText(const std::string& text)
{
    return text.find("has gone away") != std::string::npos
        || text.find("Lost connection") != std::string::npos;
}

} // namespace

class FaultMatrix : public ProgramFixture {};

TEST_F(FaultMatrix, ServerRestartedWhileIdleFailsOnePressThenTheNextPressUpdatesOnce)
{
    RunningProgram program(programEnvironment());
    ASSERT_TRUE(program.waitForWindow()) << program.output();
    server().restart();

    // The program still holds the connection from before the restart, so this press is the one
    // that discovers the loss.
    const std::vector<ShownBox> first = program.press();
    ASSERT_EQ(first.size(), 1u) << describe(first);
    EXPECT_TRUE(isLostConnectionText(first[0].text)) << first[0].text;
    EXPECT_EQ(storedUrls(), oldUrls());
    // Counted in the server's general log, so the failed press is shown not to have reached the
    // server as an update.
    EXPECT_EQ(updatesSent(), 0);

    // The same program recovers without being started again. The count of 1 below covers both
    // presses, so a silent second send would show.
    EXPECT_EQ(describe(program.press()), "no box");
    EXPECT_EQ(storedUrls(), newUrls());
    EXPECT_EQ(updatesSent(), 1);
    EXPECT_EQ(program.close(), 0);
}

TEST_F(FaultMatrix, ServerStoppedWhileIdleFailsEachPressUntilItIsBack)
{
    RunningProgram program(programEnvironment());
    ASSERT_TRUE(program.waitForWindow()) << program.output();
    server().stop();

    // The first press finds the old connection dead; the second fails with a different text
    // because it tries to connect anew while no server listens.
    const std::vector<ShownBox> lost = program.press();
    ASSERT_EQ(lost.size(), 1u) << describe(lost);
    EXPECT_TRUE(isLostConnectionText(lost[0].text)) << lost[0].text;
    expectErrorBox(program.press(), "Can't connect to local server");

    server().start();
    EXPECT_EQ(describe(program.press()), "no box");
    EXPECT_EQ(storedUrls(), newUrls());
    EXPECT_EQ(updatesSent(), 1);
    EXPECT_EQ(program.close(), 0);
}

TEST_F(FaultMatrix, RowsLockedByAnotherSessionShowTheLockWaitAndChangeNothing)
{
    auto locker = admin();
    const std::string savedTimeout = locker->value("select @@global.innodb_lock_wait_timeout");
    // A session takes its lock wait timeout from the global value when it connects, so a later
    // change would leave the program on the old one.
    locker->run("set global innodb_lock_wait_timeout = 1");   // before the program's session starts
    RunningProgram program(programEnvironment());
    ASSERT_TRUE(program.waitForWindow()) << program.output();
    locker->run("start transaction");
    // The open transaction keeps both rows locked until the rollback, so the program's update
    // waits one second and then fails.
    locker->run("select * from toko_1_3.setup_perusahaan for update");

    expectErrorBox(program.press(), "Lock wait timeout exceeded; try restarting transaction.");
    // A plain select reads without waiting for the row locks, so the check works while they are
    // held.
    EXPECT_EQ(storedUrls(), oldUrls());

    locker->run("rollback");
    EXPECT_EQ(describe(program.press()), "no box");
    EXPECT_EQ(storedUrls(), newUrls());
    EXPECT_EQ(program.close(), 0);
    locker->run("set global innodb_lock_wait_timeout = " + savedTimeout);
}

TEST_F(FaultMatrix, ReadOnlyServerShowsTheServersMessageAndChangesNothing)
{
    auto root = admin();
    // An ordinary account is needed: read_only does not hold back an account with administrative
    // rights such as root.
    root->run("create user kasir@localhost identified by 'kasir-sandi'");
    root->run("grant select, update on toko_1_3.* to kasir@localhost");
    root->run("set global read_only = 1");
    RunningProgram program(programEnvironment("kasir", "kasir-sandi"));
    const bool shown = program.waitForWindow();
    std::vector<ShownBox> boxes;
    if (shown)
        boxes = program.press();
    // The rows are read while the server is still read-only, and the checks wait until it is
    // writable again, so a failed assertion cannot leave the setting on.
    const std::vector<std::string> urls = storedUrls();
    root->run("set global read_only = 0");
    ASSERT_TRUE(shown) << program.output();

    expectErrorBox(boxes, "--read-only option so it cannot execute this statement.");
    EXPECT_EQ(urls, oldUrls());
    EXPECT_EQ(describe(program.press()), "no box");   // writable again: the same press works
    EXPECT_EQ(storedUrls(), newUrls());
    EXPECT_EQ(program.close(), 0);
}

TEST_F(FaultMatrix, AccountWithoutUpdatePrivilegeShowsTheServersMessageAndChangesNothing)
{
    auto root = admin();
    root->run("create user tamu@localhost identified by 'tamu-sandi'");
    // Select alone lets the program connect and open its window, so the refusal comes at the
    // press.
    root->run("grant select on toko_1_3.* to tamu@localhost");
    RunningProgram program(programEnvironment("tamu", "tamu-sandi"));
    ASSERT_TRUE(program.waitForWindow()) << program.output();

    expectErrorBox(program.press(), "UPDATE command denied to user 'tamu'@'localhost'");
    EXPECT_EQ(storedUrls(), oldUrls());
    EXPECT_EQ(program.close(), 0);
}

// A password is a secret: it shows in no box, no output of the program and nothing the server logs.
#include "ProgramFixture.h"

#include <fstream>
#include <iterator>

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

constexpr char canary[] = "Kanari-7f3c9-Rahasia";

// The environment block the process was started with, as the kernel shows it (and a core dump holds it).
std::string startEnvironmentOf(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/environ", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace

class CanaryPassword : public ProgramFixture {
protected:
    void expectNowhere(RunningProgram& program)
    {
        for (const ShownBox& box : program.boxes())
            EXPECT_THAT(box.text + box.caption, Not(HasSubstr(canary)));
        EXPECT_THAT(program.output(), Not(HasSubstr(canary)));
        EXPECT_THAT(server().generalLogSinceMark(), Not(HasSubstr(canary)));
    }
};

TEST_F(CanaryPassword, WrongPasswordAtStartIsNotShown)
{
    admin()->run("create user pemilik@localhost identified by 'sandi-benar'");
    server().markGeneralLog();
    RunningProgram program(programEnvironment("pemilik", canary));
    EXPECT_EQ(program.waitForExit(), 1);
    ASSERT_EQ(program.boxes().size(), 1u) << describe(program.boxes());
    EXPECT_THAT(program.boxes()[0].text, HasSubstr("Access denied for user 'pemilik'@'localhost' (using password: YES)"));
    expectNowhere(program);
}

TEST_F(CanaryPassword, RightPasswordIsNotShownWhenAPressFails)
{
    auto root = admin();
    root->run(std::string("create user tamu@localhost identified by '") + canary + "'");
    root->run("grant select on toko_1_3.* to tamu@localhost");
    server().markGeneralLog();   // from here on the log is the program's
    RunningProgram program(programEnvironment("tamu", canary));
    ASSERT_TRUE(program.waitForWindow()) << program.output();
    // Connected, so the password was read: its bytes are gone from the environment block.
    const std::string environment = startEnvironmentOf(program.pid());
    EXPECT_THAT(environment, HasSubstr("TARSILO_DB_USER=tamu"));
    EXPECT_THAT(environment, Not(HasSubstr(canary)));
    EXPECT_THAT(environment, Not(HasSubstr("TARSILO_DB_PASSWORD")));
    EXPECT_EQ(program.press().size(), 1u);
    EXPECT_EQ(program.close(), 0);
    expectNowhere(program);
}

// A password is a secret: it shows in no box, no output of the program and nothing the server logs.
#include "ProgramFixture.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

constexpr char canary[] = "Kanari-7f3c9-Rahasia";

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
    EXPECT_EQ(program.press().size(), 1u);
    EXPECT_EQ(program.close(), 0);
    expectNowhere(program);
}

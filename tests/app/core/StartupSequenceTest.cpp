#include "EZSQLException.h"
#include "StartupSequence.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <stdexcept>
#include <vector>

namespace {

// A shell that writes down what the sequence asks of it.
class RecordingShell : public Shell {
public:
    std::vector<std::string> steps;
    std::string title, lastResortText;
    std::function<void()> failBuilding;

    void setUpApplication(const std::string& t) override { steps.push_back("setUp"); title = t; }
    void buildMainWindow() override
    {
        steps.push_back("build");
        if (failBuilding)
            failBuilding();
    }
    void showMainWindow(InitialShow) override { steps.push_back("show"); }
    void runEventLoop() override { steps.push_back("loop"); }
    void destroyMainWindow() override { steps.push_back("destroy"); }
    void showLastResortBox(const std::string& text) override
    {
        steps.push_back("lastResort");
        lastResortText = text;
    }
};

} // namespace

TEST(StartupSequence, NormalLifeEndsWithStatusZero)
{
    RecordingShell shell;
    EXPECT_EQ(runStartupSequence(shell), 0);
    EXPECT_EQ(shell.steps, (std::vector<std::string>{"setUp", "build", "show", "loop", "destroy"}));
    EXPECT_EQ(shell.title, "app_core_test");
}

TEST(StartupSequence, BuildFailureShowsLastResortTextAndEndsWithStatusOne)
{
    const struct {
        std::function<void()> fail;
        std::string pattern;
    } cases[] = {
        {[] { throw EZSQLException("Transaksi gagal : Unknown database 'toko_1_3'", 1049); },
         "Exception EZSQLException in module app_core_test(\\.exe)? at [0-9A-F]{8}\\.\r\n"
         "Transaksi gagal : Unknown database 'toko_1_3'\\.\r\n"},
        {[] { throw std::runtime_error("No dynamic library from the list libmariadb.so.3 found"); },
         "Exception Exception in module app_core_test(\\.exe)? at [0-9A-F]{8}\\.\r\n"
         "No dynamic library from the list libmariadb\\.so\\.3 found\\.\r\n"},
    };
    for (const auto& c : cases) {
        RecordingShell shell;
        shell.failBuilding = c.fail;
        EXPECT_EQ(runStartupSequence(shell), 1);
        EXPECT_EQ(shell.steps, (std::vector<std::string>{"setUp", "build", "lastResort"}));
        EXPECT_TRUE(std::regex_match(shell.lastResortText, std::regex(c.pattern))) << shell.lastResortText;
    }
}

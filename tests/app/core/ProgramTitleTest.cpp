#include "ProgramTitle.h"

#include <gtest/gtest.h>

TEST(ProgramTitle, FileNameUpToFirstStopWithTheRestLowerCased)
{
    const struct {
        const char* path;
        const char* title;
    } cases[] = {
        {"/opt/shop/UPDATER.V2.EXE", "Updater"},
        {"SHOP.TOOL.EXE", "Shop"},
        {"/home/kasir/updater.exe", "updater"},
        {"/usr/bin/tarsilo", "tarsilo"},
        {"/usr/bin/TARSILO", "Tarsilo"},
        {"/srv/v1.2/ToolName", "Toolname"},   // a stop in a folder name does not count
        {"/usr/bin/.hidden", ""},
        {"X", "X"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(programTitle(c.path), c.title) << c.path;
}

TEST(ProgramTitle, KeepsAtMost255Characters)
{
    const std::string name = "A" + std::string(299, 'B') + ".exe";
    EXPECT_EQ(programTitle("/tmp/" + name), "A" + std::string(254, 'b'));
}

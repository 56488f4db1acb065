// The account as main takes it from the environment: the bytes each setting reaches the server in,
// and the password's other form, where a tool of the other character set would have sent others.
#include "AccountFromEnvironment.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

#ifdef _WIN32
constexpr bool windows = true;    // the ANSI code page, 1252 here: the connection's character set
#else
constexpr bool windows = false;   // the bytes as given
#endif

TEST(AccountFromEnvironment, SettingsInTheBytesTheServerGetsAndThePasswordsOtherForm)
{
    const struct {
        const char* name;
        std::string typed;                 // UTF-8
        std::string sent;                  // the user name's and the password's bytes
        std::optional<std::string> other;  // the password's other form
    } cases[] = {
        {"ASCII", "Top^2024 %OS%", "Top^2024 %OS%", std::nullopt},
        {"e-acute", "kaf\xc3\xa9" "123", windows ? "kaf\xe9" "123" : "kaf\xc3\xa9" "123",
         windows ? "kaf\xc3\xa9" "123" : "kaf\xe9" "123"},
        {"euro sign, 0x80 in code page 1252 and no latin1 letter", "\xe2\x82\xac" "uro",
         windows ? "\x80" "uro" : "\xe2\x82\xac" "uro", windows ? "\xe2\x82\xac" "uro" : "\x80" "uro"},
        {"g-breve, which code page 1252 lacks: UTF-8 only, never its best fit g", "sandi\xc4\x9f",
         "sandi\xc4\x9f", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(setTestEnvironment("TARSILO_DB_USER", c.typed));
        ASSERT_TRUE(setTestEnvironment("TARSILO_DB_PASSWORD", c.typed));
        const StartupAccount account = takeAccountFromEnvironment();
        EXPECT_EQ(account.user, c.sent);
        EXPECT_EQ(account.password, c.sent);
        EXPECT_EQ(account.otherPasswordForm, c.other);
        EXPECT_FALSE(childSeesEnvironment("TARSILO_DB_PASSWORD"));
        EXPECT_TRUE(childSeesEnvironment("TARSILO_DB_USER")) << "the user name is no secret";
    }
    unsetTestEnvironment("TARSILO_DB_USER");
    const StartupAccount none = takeAccountFromEnvironment();
    EXPECT_FALSE(none.user);
    EXPECT_FALSE(none.password);
    EXPECT_FALSE(none.otherPasswordForm);
}

#ifndef _WIN32
// Bytes that are no UTF-8 (a terminal of another character set) go as given, with no other form.
TEST(AccountFromEnvironment, PasswordBytesThatAreNoUtf8HaveNoOtherForm)
{
    ASSERT_TRUE(setTestEnvironment("TARSILO_DB_PASSWORD", "kaf\xe9" "123"));
    const StartupAccount account = takeAccountFromEnvironment();
    EXPECT_EQ(account.password, "kaf\xe9" "123");
    EXPECT_FALSE(account.otherPasswordForm);
}
#endif

} // namespace

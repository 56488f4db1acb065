/*
 * Holds one process-wide startup account whose user and password, where set, even to an empty
 * string, replace those of the connection's settings.
 */
#include "ConnectionSettings.h"

#include <utility>

namespace {

StartupAccount& account()
{
    static StartupAccount theAccount;
    return theAccount;
}

} // namespace

void useStartupAccount(StartupAccount startup)
{
    account() = std::move(startup);
}

const std::string& startupUserOr(const std::string& user)
{
    return account().user ? *account().user : user;
}

const std::string& startupPasswordOr(const std::string& password)
{
    return account().password ? *account().password : password;
}

std::optional<std::string> takeOtherPasswordForm()
{
    // Exchanged rather than moved from, since a moved-from optional would still count as set.
    return std::exchange(account().otherPasswordForm, std::nullopt);
}

void keepStartupPassword(const std::string& password)
{
    account().password = password;
}

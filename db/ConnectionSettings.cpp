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

ConnectionSettings withStartupAccount(ConnectionSettings settings)
{
    if (account().user)
        settings.user = *account().user;
    if (account().password)
        settings.password = *account().password;
    return settings;
}

std::optional<std::string> takeOtherPasswordForm()
{
    return std::exchange(account().otherPasswordForm, std::nullopt);
}

void keepStartupPassword(const std::string& password)
{
    account().password = password;
}

#include "ConnectionSettings.h"

#include "Platform.h"

CredentialOverrides takeCredentialOverrides()
{
    CredentialOverrides overrides;
    bool present = false;
    std::string user = platform::environmentValue("TARSILO_DB_USER", &present);
    if (present)
        overrides.user = std::move(user);
    std::string password = platform::takeEnvironmentValue("TARSILO_DB_PASSWORD", &present);
    if (present)
        overrides.password = std::move(password);
    return overrides;
}

const std::string& CredentialOverrides::userOr(const std::string& stored) const
{
    return user ? *user : stored;
}

const std::string& CredentialOverrides::passwordOr(const std::string& stored) const
{
    return password ? *password : stored;
}

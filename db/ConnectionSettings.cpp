/*
 * Lets the environment replace the configured account, user and password each on its own: with
 * just the user overridden, the configured password still applies.
 */
#include "ConnectionSettings.h"

#include "Platform.h"

CredentialOverrides takeCredentialOverrides()
{
    CredentialOverrides overrides;
    bool present = false;
    std::string user = platform::environmentValue("TARSILO_DB_USER", &present);
    // Presence decides, not content: a variable reported present replaces the setting even when
    // empty.
    if (present)
        overrides.user = std::move(user);
    std::string password = platform::takeEnvironmentValue("TARSILO_DB_PASSWORD", &present);
    if (present)
        overrides.password = std::move(password);
    return overrides;
}

ConnectionSettings withCredentialOverrides(ConnectionSettings settings, const CredentialOverrides& overrides)
{
    if (overrides.user)
        settings.user = *overrides.user;
    if (overrides.password)
        settings.password = *overrides.password;
    return settings;
}

#include "ConnectionSettings.h"

#include "Platform.h"

ConnectionSettings withCredentialOverrides(ConnectionSettings settings)
{
    bool present = false;
    std::string user = platform::environmentValue("TARSILO_DB_USER", &present);
    if (present)
        settings.user = std::move(user);
    std::string password = platform::environmentValue("TARSILO_DB_PASSWORD", &present);
    if (present)
        settings.password = std::move(password);
    return settings;
}

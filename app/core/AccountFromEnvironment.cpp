/*
 * Collects the database user and password from the environment into a StartupAccount. Presence,
 * not emptiness, decides whether a field is assigned; an absent variable leaves its field at the
 * default.
 */
#include "AccountFromEnvironment.h"

#include "Platform.h"

StartupAccount takeAccountFromEnvironment()
{
    StartupAccount account;
    bool present = false;
    std::string user = platform::environmentValue("TARSILO_DB_USER", &present);
    if (present)
        account.user = std::move(user);
    platform::SecretForms password = platform::takeEnvironmentSecret("TARSILO_DB_PASSWORD", &present);
    if (present) {
        account.password = std::move(password.bytes);
        account.otherPasswordForm = std::move(password.otherForm);
    }
    return account;
}

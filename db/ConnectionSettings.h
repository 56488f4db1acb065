#pragma once

#include <optional>
#include <string>
#include <vector>

enum class TZTransactIsolationLevel { tiNone, tiReadUncommitted, tiReadCommitted, tiRepeatableRead, tiSerializable };

// The connection component's properties; the defaults are the component's own.
struct ConnectionSettings {
    std::string protocol;
    std::string hostName;
    unsigned int port = 0;     // 0: the client's default port
    std::string database;
    std::string user;
    std::string password;
    std::string catalog;
    std::vector<std::string> properties;
    bool connected = false;
    bool autoCommit = true;
    bool readOnly = false;
    TZTransactIsolationLevel transactIsolationLevel = TZTransactIsolationLevel::tiNone;
    bool loginPrompt = false;
    bool sqlHourGlass = false;
};

// The account the program was started with (TARSILO_DB_USER and TARSILO_DB_PASSWORD, where set),
// read in main before anything else starts; every connection of the process logs in with it.
struct StartupAccount {
    std::optional<std::string> user, password;
    // The password's bytes as a client of the other character set sends them (an account made over
    // latin1 hashes other bytes than one made over UTF-8): tried once, when the first login is
    // refused as access denied.
    std::optional<std::string> otherPasswordForm;
};
void useStartupAccount(StartupAccount account);
// The startup account's user and password where given, else the settings' own.
const std::string& startupUserOr(const std::string& user);
const std::string& startupPasswordOr(const std::string& password);
// The other form, taken out: after the first login none is left to try.
std::optional<std::string> takeOtherPasswordForm();
// The form that logged in, for every later login.
void keepStartupPassword(const std::string& password);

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

// The account may be replaced without rebuilding: TARSILO_DB_USER and TARSILO_DB_PASSWORD, when set.
struct CredentialOverrides {
    std::optional<std::string> user, password;
    // The override where there is one, else the stored setting.
    const std::string& userOr(const std::string& stored) const;
    const std::string& passwordOr(const std::string& stored) const;
};
// Reads both; the password leaves the process's environment as it is read, so this is done once
// and the result kept.
CredentialOverrides takeCredentialOverrides();

#pragma once

#include "ConnectionSettings.h"

// The shop connection as the window's definition stores it, connected when loading completes.
inline ConnectionSettings shopConnectionSettings()
{
    ConnectionSettings settings;
    settings.protocol = "mysql";
    settings.hostName = "localhost";
    settings.database = "toko_1_3";
    settings.user = "root";
    settings.connected = true;
    return settings;
}

#pragma once

#include "ConnectionSettings.h"

// TARSILO_DB_USER and TARSILO_DB_PASSWORD, where set; the password leaves the environment, its bytes
// wiped. Called first in main, before the toolkit or any thread starts: taking a variable out of the
// environment races with every other thread that reads it.
StartupAccount takeAccountFromEnvironment();

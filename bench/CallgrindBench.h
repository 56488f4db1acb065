#pragma once

#include "CallgrindProfile.h"

#include <string>

// Instructions counted by callgrind for the first and the second press of a press probe.
struct PressInstructions {
    long long first = 0;
    long long second = 0;
    CallgrindProfile firstProfile, secondProfile;
};

PressInstructions measurePressInstructions(const std::string& program, const std::string& workDirectory);

// A whole run of program, from exec to exit.
CallgrindProfile profileRun(const std::string& program, const std::string& workDirectory);

// The database path's cycles counted by the probe bench_database_path: the program's components
// against the same client calls made straight on the library, each side over the same rounds.
struct DatabasePathInstructions {
    int rounds = 0;
    CallgrindProfile tarsilo;
    CallgrindProfile raw;
};

DatabasePathInstructions measureDatabasePathInstructions(const std::string& program, int rounds,
                                                         const std::string& workDirectory);

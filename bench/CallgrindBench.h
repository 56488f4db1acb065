#pragma once

#include "CallgrindProfile.h"

#include <string>

// Instructions counted by callgrind for the first and the second press of a press probe.
struct PressInstructions {
    long long first = 0;
    long long second = 0;
};

PressInstructions measurePressInstructions(const std::string& program, const std::string& workDirectory);

// A whole run of program, from exec to exit.
CallgrindProfile profileRun(const std::string& program, const std::string& workDirectory);

#pragma once

#include <map>
#include <string>
#include <utility>

// Instructions of one callgrind dump: each shared object's own, and each function's inclusive
// count (its own and that of everything it called).
struct CallgrindProfile {
    long long total = 0;
    std::map<std::string, long long> selfByObject;
    std::map<std::string, long long> inclusiveByFunction;   // "function [object file name]"
};

CallgrindProfile readCallgrindProfile(const std::string& dumpPath);

// Two profiles side by side: per object, and the functions whose inclusive counts differ most,
// those both run apart from those only one runs. Counts in millions; with rounds (1 or more) in
// instructions, per round.
std::string profileComparison(const CallgrindProfile& tarsilo, const CallgrindProfile& floor, int functions,
                              long long rounds = 0);

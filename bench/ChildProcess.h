#pragma once

#include <string>
#include <vector>

struct ChildRun {
    bool shown = false;              // the child wrote its "shown" line
    double secondsToShown = 0;       // from just before fork to that line
    long peakResidentKiB = 0;        // ru_maxrss of the child
    int exitStatus = -1;             // -1: killed by a signal
};

// Runs command[0] with the rest as its arguments, its standard error going to logPath,
// and waits for it to end.
ChildRun runChild(const std::vector<std::string>& command, const std::string& logPath);

// The log's text, for telling what went wrong with a child.
std::string readLog(const std::string& logPath);

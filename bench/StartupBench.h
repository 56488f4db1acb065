#pragma once

#include <string>
#include <vector>

// Whole processes, from exec until the main window has been painted, interleaved round by round.
struct StartupFigures {
    struct Program {
        std::string name;
        double seconds = 0;          // median time to the window
        double peakResidentKiB = 0;  // median ru_maxrss
        std::vector<double> secondsByRound;
    };
    int rounds = 0;
    std::vector<Program> programs;   // in the order given
};

StartupFigures measureStartup(const std::vector<std::string>& programs, int rounds, const std::string& logPath);

// Runs a program once and fails with its log unless it showed its window and ended with status 0.
void runShowingProgram(const std::vector<std::string>& command, const std::string& logPath);

// Reads a Wine trace (WINEDEBUG=+timestamp,+loaddll) of the Windows start-up driver's runs from
// standard input and prints, for each module the programs load, the median time from the program's
// own executable being loaded: where each program's start-up time goes, step by step, side by side.
//   bench_wine_steps PROGRAM.exe... < trace
#include "Median.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

struct Process {
    std::string program;           // file name of its executable
    double start = 0;              // seconds, when that executable was loaded
    std::map<std::string, int> seen;
};

std::string fileNameOf(const std::string& windowsPath)
{
    return windowsPath.substr(windowsPath.find_last_of('\\') + 1);
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> programs(argv + 1, argv + argc);
    // 1286.527:011c:trace:loaddll:build_module Loaded L"C:\\windows\\system32\\kernel32.dll" at ...
    const std::regex loaded(R"(^(\d+\.\d+):([0-9a-f]+):trace:loaddll:\w+ Loaded L"([^"]+)\")");
    std::map<std::string, Process> processes;   // by Wine's process id
    std::map<std::string, std::map<std::string, std::vector<double>>> steps;   // step, program, ms
    std::map<std::string, std::vector<double>> firstSeen;                       // step: when, for the order
    std::string line;
    std::smatch match;
    while (std::getline(std::cin, line)) {
        if (!std::regex_search(line, match, loaded))
            continue;
        const double time = std::stod(match[1]);
        const std::string module = fileNameOf(match[3]);
        Process& process = processes[match[2]];
        if (process.program.empty()) {
            process.program = module;
            process.start = time;
            continue;
        }
        if (std::find(programs.begin(), programs.end(), process.program) == programs.end())
            continue;   // Wine's own services, the driver
        const int repeat = ++process.seen[module];
        const std::string step = module + (repeat > 1 ? " (again)" : "");
        steps[step][process.program].push_back((time - process.start) * 1e3);
        firstSeen[step].push_back((time - process.start) * 1e3);
    }
    std::vector<std::pair<double, std::string>> order;
    for (const auto& [step, times] : firstSeen)
        order.emplace_back(median(times), step);
    std::sort(order.begin(), order.end());

    std::printf("| module loaded (median ms after the program's executable) |");
    for (const auto& program : programs)
        std::printf(" %s |", program.c_str());
    std::printf("\n| --- |");
    for (size_t i = 0; i < programs.size(); ++i)
        std::printf(" --- |");
    std::printf("\n");
    for (const auto& [when, step] : order) {
        std::printf("| %s |", step.c_str());
        for (const auto& program : programs) {
            const auto found = steps[step].find(program);
            if (found == steps[step].end())
                std::printf(" - |");
            else
                std::printf(" %.1f |", median(found->second));
        }
        std::printf("\n");
    }
    return 0;
}

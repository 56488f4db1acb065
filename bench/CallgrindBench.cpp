#include "CallgrindBench.h"

#include "ChildProcess.h"

#include <fstream>
#include <stdexcept>
#include <vector>

namespace {

// Runs program under callgrind and gives the base name of its dump files.
std::string runUnderCallgrind(const std::string& program, const std::string& workDirectory, bool collectAtStart,
                              const std::vector<std::string>& arguments = {})
{
    const std::string base = workDirectory + "/" + program.substr(program.find_last_of('/') + 1) + ".callgrind";
    const std::string logPath = base + ".log";
    std::vector<std::string> command = {"/usr/bin/valgrind", "--tool=callgrind",
                                        collectAtStart ? "--collect-atstart=yes" : "--collect-atstart=no",
                                        "--callgrind-out-file=" + base, program};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const ChildRun run = runChild(command, logPath);
    if (run.exitStatus != 0)
        throw std::runtime_error(program + " under callgrind ended with status " + std::to_string(run.exitStatus)
                                 + ":\n" + readLog(logPath));
    return base;
}

} // namespace

PressInstructions measurePressInstructions(const std::string& program, const std::string& workDirectory)
{
    const std::string base = runUnderCallgrind(program, workDirectory, false);
    PressInstructions instructions;
    instructions.firstProfile = readCallgrindProfile(base + ".1");
    instructions.secondProfile = readCallgrindProfile(base + ".2");
    instructions.first = instructions.firstProfile.total;
    instructions.second = instructions.secondProfile.total;
    return instructions;
}

CallgrindProfile profileRun(const std::string& program, const std::string& workDirectory)
{
    return readCallgrindProfile(runUnderCallgrind(program, workDirectory, true));
}

DatabasePathInstructions measureDatabasePathInstructions(const std::string& program, int rounds,
                                                         const std::string& workDirectory)
{
    const std::string base = runUnderCallgrind(program, workDirectory, false, {std::to_string(rounds)});
    return {rounds, readCallgrindProfile(base + ".1"), readCallgrindProfile(base + ".2")};
}

/*
 * Runs a program under callgrind and reads instruction counts from the dump files it leaves. A
 * press probe starts with collection off and yields two numbered dumps, one for each press; a
 * whole run collects from the start and yields one dump under the base name.
 */
#include "CallgrindBench.h"

#include "ChildProcess.h"

#include <fstream>
#include <stdexcept>

namespace {

long long totalInstructions(const std::string& dumpPath)
{
    std::ifstream dump(dumpPath);
    if (!dump)
        throw std::runtime_error("no callgrind dump " + dumpPath);
    std::string line;
    // The first totals or summary line decides: "totals: 1234" gives 1234.
    while (std::getline(dump, line))
        if (line.rfind("totals:", 0) == 0 || line.rfind("summary:", 0) == 0)
            return std::stoll(line.substr(line.find(':') + 1));
    throw std::runtime_error("no totals in " + dumpPath);
}

// Runs program under callgrind and gives the base name of its dump files.
std::string runUnderCallgrind(const std::string& program, const std::string& workDirectory, bool collectAtStart)
{
    const std::string base = workDirectory + "/" + program.substr(program.find_last_of('/') + 1) + ".callgrind";
    const std::string logPath = base + ".log";
    const ChildRun run = runChild({"/usr/bin/valgrind", "--tool=callgrind",
                                   collectAtStart ? "--collect-atstart=yes" : "--collect-atstart=no",
                                   "--callgrind-out-file=" + base, program},
                                  logPath);
    // Also catches 127, when valgrind itself could not be started, and -1, when a signal ended the
    // run. The log is quoted because it holds the child's standard error.
    if (run.exitStatus != 0)
        throw std::runtime_error(program + " under callgrind ended with status " + std::to_string(run.exitStatus)
                                 + ":\n" + readLog(logPath));
    return base;
}

} // namespace

PressInstructions measurePressInstructions(const std::string& program, const std::string& workDirectory)
{
    const std::string base = runUnderCallgrind(program, workDirectory, false);
    return {totalInstructions(base + ".1"), totalInstructions(base + ".2")};
}

CallgrindProfile profileRun(const std::string& program, const std::string& workDirectory)
{
    return readCallgrindProfile(runUnderCallgrind(program, workDirectory, true));
}

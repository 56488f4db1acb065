/*
 * Runs each program as a child process, round after round, and reduces its times and peak memory
 * to medians. Every run passes through checkedRun, so a single one that shows no window or ends
 * with a non-zero status throws and abandons the whole measurement.
 */
#include "StartupBench.h"

#include "ChildProcess.h"
#include "Median.h"

#include <stdexcept>

namespace {

ChildRun checkedRun(const std::vector<std::string>& command, const std::string& logPath)
{
    const ChildRun run = runChild(command, logPath);
    if (!run.shown || run.exitStatus != 0)
        throw std::runtime_error(command.front() + (run.shown ? " showed its window but" : " showed no window and")
                                 + " ended with status " + std::to_string(run.exitStatus) + ":\n"
                                 + readLog(logPath));
    return run;
}

} // namespace

void runShowingProgram(const std::vector<std::string>& command, const std::string& logPath)
{
    checkedRun(command, logPath);
}

StartupFigures measureStartup(const std::vector<std::string>& programs, int rounds, const std::string& logPath)
{
    const size_t count = programs.size();
    // Indexed by the program's place in the list, not by the step, so the figures keep the given
    // order while the running order rotates.
    std::vector<std::vector<double>> seconds(count), resident(count);
    // These runs are not recorded, but a program that fails throws here, before the first round.
    for (const auto& program : programs)   // warm the page cache and the server once
        checkedRun({program}, logPath);
    for (int round = 0; round < rounds; ++round) {
        for (size_t step = 0; step < count; ++step) {
            // With three programs, round 0 runs 0, 1, 2 and round 1 runs 1, 2, 0. The places even
            // out exactly when rounds is a multiple of count.
            const size_t which = (round + step) % count;   // each program takes each place in turn
            const ChildRun run = checkedRun({programs[which]}, logPath);
            seconds[which].push_back(run.secondsToShown);
            resident[which].push_back(static_cast<double>(run.peakResidentKiB));
        }
    }
    StartupFigures figures;
    figures.rounds = rounds;
    for (size_t i = 0; i < count; ++i)
        figures.programs.push_back({programs[i], median(seconds[i]), median(resident[i]), seconds[i]});
    return figures;
}

// Measures Tarsilo side by side with the floors it is held to and prints one table of medians
// and ratios. Needs a running server reached through MYSQL_UNIX_PORT, holding toko_1_3.
#include "CallgrindBench.h"
#include "DatabasePathBench.h"
#include "Median.h"
#include "Platform.h"
#include "RawConnection.h"
#include "StartupBench.h"
#include "StatementCounter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>

#include <unistd.h>

namespace {

// The default round counts are odd, so a sorted set has one middle round: the 51st of 101, the
// 16th of 31.
struct Options {
    int databaseRounds = 101;
    int startupRounds = 31;
    bool callgrind = true;
    bool startupBreakdown = false;
    std::string workDirectory = "/tmp";
};

Options parseOptions(int argc, char** argv)
{
    Options options;
    // TMPDIR replaces the /tmp default, and --work-dir, read later, replaces both.
    if (const char* tmp = std::getenv("TMPDIR"))
        options.workDirectory = tmp;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // An option that needs a value but comes last matches no branch below and ends in the
        // usage error.
        const bool hasValue = i + 1 < argc;
        // Fewer than 15 rounds are raised to 15. Text that is no number reads as 0 and so becomes
        // 15 too. The ++i steps over the value, so it is not taken for an option.
        if (argument == "--database-rounds" && hasValue)
            options.databaseRounds = std::max(15, std::atoi(argv[++i]));
        else if (argument == "--startup-rounds" && hasValue)
            options.startupRounds = std::max(15, std::atoi(argv[++i]));
        else if (argument == "--work-dir" && hasValue)
            options.workDirectory = argv[++i];
        else if (argument == "--no-callgrind")
            options.callgrind = false;
        else if (argument == "--startup-breakdown")
            options.startupBreakdown = true;
        else
            throw std::runtime_error("usage: tarsilo_bench [--database-rounds N] [--startup-rounds N]"
                                     " [--work-dir DIR] [--no-callgrind] [--startup-breakdown]");
    }
    return options;
}

// The pattern must hold exactly one conversion, and that for a double. The result is cut at 63
// characters.
std::string format(const char* pattern, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// Writes one line of a Markdown table. The heading and the dashes under it go through here as
// well, so the column count is kept in one place.
void row(const std::string& measure, const std::string& tarsilo, const std::string& floor,
         const std::string& comparison, const std::string& goal)
{
    std::printf("| %s | %s | %s | %s | %s |\n", measure.c_str(), tarsilo.c_str(), floor.c_str(),
                comparison.c_str(), goal.c_str());
}

// Gives a dash in place of a division by zero; 1030 against 1000 gives 1.030.
std::string ratio(double tarsilo, double floor)
{
    return floor > 0 ? format("%.3f", tarsilo / floor) : "-";
}

std::string statements(const StatementCounter::Count& count)
{
    return std::to_string(count.questions) + " (" + count.commandList() + ")";
}

} // namespace

int main(int argc, char** argv)
{
    try {
        const Options options = parseOptions(argc, argv);
        if (!std::getenv("MYSQL_UNIX_PORT"))
            throw std::runtime_error("MYSQL_UNIX_PORT must name the test server's socket");
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        const std::string executable = platform::executablePath();
        const std::string directory = executable.substr(0, executable.find_last_of('/') + 1);
        const std::string tarsilo = directory + "bench_tarsilo_startup";
        const std::string connectedBare = directory + "bench_bare_connected_window";
        const std::string bare = directory + "bench_bare_window";
        const std::string tarsiloPress = directory + "bench_tarsilo_press";
        const std::string rawPress = directory + "bench_raw_press";
        const std::string barePress = directory + "bench_bare_press";
        const std::string databasePath = directory + "bench_database_path";
        const std::string logPath = options.workDirectory + "/tarsilo-bench-child.log";

        RawConnection admin;
        admin.open();
        StatementCounter counter(admin);

        std::fprintf(stderr, "database path, %d rounds...\n", options.databaseRounds);
        const DatabasePathFigures database = measureDatabasePath(options.databaseRounds, counter);

        std::fprintf(stderr, "start-up, %d rounds of 3 programs...\n", options.startupRounds);
        const StartupFigures startup = measureStartup({tarsilo, connectedBare, bare}, options.startupRounds, logPath);
        const auto wholeStartup = counter.during([&] { runShowingProgram({tarsilo}, logPath); });
        const auto bareWholeStartup = counter.during([&] { runShowingProgram({connectedBare}, logPath); });
        const auto wholeTwoPresses = counter.during([&] { runShowingProgram({tarsiloPress}, logPath); });

        PressInstructions tarsiloInstructions, bareInstructions, rawInstructions;
        CallgrindProfile tarsiloRun, connectedBareRun, bareRun;
        DatabasePathInstructions databaseInstructions;
        if (options.callgrind) {
            std::fprintf(stderr, "instructions under callgrind...\n");
            databaseInstructions = measureDatabasePathInstructions(databasePath, 10, options.workDirectory);
            tarsiloInstructions = measurePressInstructions(tarsiloPress, options.workDirectory);
            bareInstructions = measurePressInstructions(barePress, options.workDirectory);
            rawInstructions = measurePressInstructions(rawPress, options.workDirectory);
            tarsiloRun = profileRun(tarsilo, options.workDirectory);
            connectedBareRun = profileRun(connectedBare, options.workDirectory);
            bareRun = profileRun(bare, options.workDirectory);
        }

        const auto& [tarsiloStart, connectedStart, bareStart] =
            std::tie(startup.programs[0], startup.programs[1], startup.programs[2]);
        std::printf("\nMachine: %u cores. Interleaved runs: database path %d rounds, start-up %d rounds"
                    " (Qt platform %s). Times are medians; a time ratio is the median of the rounds' ratios.\n\n",
                    std::thread::hardware_concurrency(), database.rounds, startup.rounds,
                    std::getenv("QT_QPA_PLATFORM"));
        row("measure", "Tarsilo", "floor", "ratio / difference", "goal");
        row("---", "---", "---", "---", "---");
        row("database path: open, update, close", format("%.1f µs", database.tarsiloSeconds * 1e6),
            format("%.1f µs", database.rawSeconds * 1e6) + " (raw client calls)",
            format("%.3f", database.ratio), "≤ 1.02");
        if (options.callgrind)
            row("database path in instructions (callgrind, client side, per cycle of "
                    + std::to_string(databaseInstructions.rounds) + ")",
                format("%.0f", static_cast<double>(databaseInstructions.tarsilo.total) / databaseInstructions.rounds),
                format("%.0f", static_cast<double>(databaseInstructions.raw.total) / databaseInstructions.rounds)
                    + " (raw client calls)",
                ratio(databaseInstructions.tarsilo.total, databaseInstructions.raw.total), "≤ 1.02");
        row("start-up to window shown, connection open", format("%.1f ms", tarsiloStart.seconds * 1e3),
            format("%.1f ms", connectedStart.seconds * 1e3) + " (bare Qt + raw connection)",
            format("%.3f", medianOfRatios(tarsiloStart.secondsByRound, connectedStart.secondsByRound)), "≤ 1.05");
        row("start-up against the toolkit alone", format("%.1f ms", tarsiloStart.seconds * 1e3),
            format("%.1f ms", bareStart.seconds * 1e3) + " (bare Qt, no database)",
            format("%.3f", medianOfRatios(tarsiloStart.secondsByRound, bareStart.secondsByRound)), "reported");
        row("statements at connect", statements(database.tarsiloAtConnect), statements(database.rawAtConnect), "",
            "0");
        row("statements per press", statements(database.tarsiloPerPress), statements(database.rawPerPress), "",
            "1");
        row("statements at close (the client's quit)", statements(database.tarsiloAtClose),
            statements(database.rawAtClose), "", "as raw");
        row("statements, whole program: start-up to exit", statements(wholeStartup),
            statements(bareWholeStartup) + " (bare Qt + raw connection)", "", "as raw");
        StatementCounter::Count perPress;
        perPress.questions = (wholeTwoPresses.questions - wholeStartup.questions) / 2;
        row("statements, whole program: per press (2 presses)", std::to_string(perPress.questions), "", "", "1");
        const double residentDifference = tarsiloStart.peakResidentKiB - connectedStart.peakResidentKiB;
        row("peak resident memory", format("%.1f MiB", tarsiloStart.peakResidentKiB / 1024),
            format("%.1f MiB", connectedStart.peakResidentKiB / 1024) + " (bare Qt + raw connection); "
                + format("%.1f MiB", bareStart.peakResidentKiB / 1024) + " (no database)",
            format("%+.0f KiB", residentDifference), "≤ +1024 KiB");
        if (options.callgrind) {
            row("instructions, start-up to exit", format("%.2f M", tarsiloRun.total / 1e6),
                format("%.2f M", connectedBareRun.total / 1e6) + " (bare Qt + raw connection); "
                    + format("%.2f M", bareRun.total / 1e6) + " (no database)",
                ratio(tarsiloRun.total, connectedBareRun.total), "≤ 1.02");
            const auto pressRow = [&](const char* measure, long long tarsiloCount, long long bareCount,
                                      long long rawCount) {
                row(measure, std::to_string(tarsiloCount),
                    std::to_string(bareCount) + " (bare Qt button + raw query); " + std::to_string(rawCount)
                        + " (raw query alone)",
                    ratio(tarsiloCount, bareCount), "reported");
            };
            pressRow("instructions, first press (click to return)", tarsiloInstructions.first,
                     bareInstructions.first, rawInstructions.first);
            pressRow("instructions, later press", tarsiloInstructions.second, bareInstructions.second,
                     rawInstructions.second);
        }
        if (options.callgrind)
            std::printf("\nThe database path's instructions per cycle under callgrind, Tarsilo against the raw client"
                        " calls (own instructions by shared object, then the functions whose inclusive counts"
                        " differ most):\n\n%s",
                        profileComparison(databaseInstructions.tarsilo, databaseInstructions.raw, 20,
                                          databaseInstructions.rounds)
                            .c_str());
        if (options.callgrind)
            std::printf("\nTarsilo's first press against its later one under callgrind (own instructions by shared"
                        " object, then the functions whose inclusive counts differ most):\n\n%s",
                        profileComparison(tarsiloInstructions.firstProfile, tarsiloInstructions.secondProfile, 8, 1)
                            .c_str());
        if (options.callgrind && options.startupBreakdown)
            std::printf("\nInstructions from exec to exit under callgrind, Tarsilo against bare Qt + raw connection"
                        " (own instructions by shared object, then the functions whose inclusive counts differ"
                        " most):\n\n%s",
                        profileComparison(tarsiloRun, connectedBareRun, 20).c_str());
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tarsilo_bench: %s\n", error.what());
        return 1;
    }
}

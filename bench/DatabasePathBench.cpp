#include "DatabasePathBench.h"

#include "DatabaseCycle.h"
#include "FormDefinition.h"
#include "Median.h"
#include "RawConnection.h"
#include "TZConnection.h"
#include "TZQuery.h"
#include "UrlUpdate.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace {

double secondsFor(const std::function<void()>& cycle)
{
    const auto start = std::chrono::steady_clock::now();
    cycle();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

DatabasePathFigures measureDatabasePath(int rounds, StatementCounter& counter)
{
    const ConnectionSettings& settings = form1Definition().connection;
    const char* sent = sentUpdateStatement();
    const auto tarsiloCycle = runTarsiloCycle;
    RawConnection raw;
    const auto rawCycle = [&] { runRawCycle(raw); };

    DatabasePathFigures figures;
    figures.rounds = rounds;
    {
        TZConnection connection;
        TZQuery tbarang(&connection);
        figures.tarsiloAtConnect = counter.during([&] { openAsLoaded(connection, settings); });
        figures.tarsiloPerPress = counter.during([&] { UpdateServerUrl(tbarang); });
        figures.tarsiloAtClose = counter.during([&] { connection.Close(); });
    }
    figures.rawAtConnect = counter.during([&] { raw.open(); });
    figures.rawPerPress = counter.during([&] { raw.execute(sent); });
    figures.rawAtClose = counter.during([&] { raw.close(); });

    tarsiloCycle();
    rawCycle();
    std::vector<double> tarsilo, direct;
    for (int round = 0; round < rounds; ++round) {
        // Alternate which goes first, so neither always runs on a warmer server.
        if (round % 2 == 0) {
            tarsilo.push_back(secondsFor(tarsiloCycle));
            direct.push_back(secondsFor(rawCycle));
        } else {
            direct.push_back(secondsFor(rawCycle));
            tarsilo.push_back(secondsFor(tarsiloCycle));
        }
    }
    figures.tarsiloSeconds = median(tarsilo);
    figures.rawSeconds = median(direct);
    figures.ratio = medianOfRatios(tarsilo, direct);
    return figures;
}

// The database path under callgrind, in one process: ROUNDS cycles through the program's components
// counted as dump 1, then ROUNDS of the same client calls made straight on the library as dump 2.
// The server runs in a process of its own, so its timing does not enter the counts.
//   bench_database_path [ROUNDS]
#include "DatabaseCycle.h"
#include "RawConnection.h"

#include <valgrind/callgrind.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>

namespace {

void countRounds(int rounds, const std::function<void()>& cycle)
{
    for (int round = 0; round < rounds; ++round) {
        CALLGRIND_TOGGLE_COLLECT;
        cycle();
        CALLGRIND_TOGGLE_COLLECT;
    }
    CALLGRIND_DUMP_STATS;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = std::max(1, argc > 1 ? std::atoi(argv[1]) : 10);
    try {
        RawConnection raw;
        // Binding the library, the first allocations and the server's first look at the table are
        // paid here, by neither side.
        runTarsiloCycle();
        runRawCycle(raw);
        countRounds(rounds, runTarsiloCycle);
        countRounds(rounds, [&] { runRawCycle(raw); });
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}

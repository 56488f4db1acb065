#pragma once

#include "StatementCounter.h"

// One open, the update, one close: through TZConnection and TZQuery, and straight on the client
// library, interleaved in one process against the same server.
struct DatabasePathFigures {
    int rounds = 0;
    double tarsiloSeconds = 0;          // medians
    double rawSeconds = 0;
    double ratio = 0;                   // median of the rounds' ratios
    StatementCounter::Count tarsiloAtConnect, tarsiloPerPress, tarsiloAtClose;
    StatementCounter::Count rawAtConnect, rawPerPress, rawAtClose;
};

DatabasePathFigures measureDatabasePath(int rounds, StatementCounter& counter);

#pragma once

#include "ConnectionSettings.h"

class RawConnection;
class TZConnection;

// The database path once: open, the update, close. Through the program's components as the window
// uses them, and the same client calls made straight on the library.
void runTarsiloCycle();
void runRawCycle(RawConnection& raw);

// The connection as the window builds it: the stored settings applied while loading.
void openAsLoaded(TZConnection& connection, const ConnectionSettings& settings);

// The statement as the server receives it: the program's text less its trailing space.
const char* sentUpdateStatement();

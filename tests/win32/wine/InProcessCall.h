// Calls a system function on a thread of another process, so that it answers for that process
// (its manifest, its loader): how the driver asks tarsilo.exe which Windows it is told it runs on.
// Wine starts such a thread from a signal handler in the target, which deadlocks when the signal
// lands inside the C library's malloc, as it does while the window paints. Seen as the version
// case under load whose remote thread never returned. So the call waits until the program sits
// idle in its message loop, and every wait is bounded.
#pragma once

#include <cstddef>
#include <windows.h>

// Calls function(block) on a new thread of the process (of the same processor as this one), block
// being size bytes copied there and, once the thread has ended, back. The function takes one
// pointer and is __stdcall, as a thread's start routine is. Returns its result, or ~0u when the
// call could not be made or did not end within the driver's patience.
DWORD callInProcess(HANDLE process, DWORD processId, void* function, void* block, std::size_t size);

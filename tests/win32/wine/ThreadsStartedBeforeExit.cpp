// Linked into every cross-built test program.
// Wine 8 (32-bit ntdll) kills a process with SIGSEGV when it ends while one of its threads is still
// starting: the ending thread's signal reaches the new thread before Wine has set it up. Seen as test
// programs under load that had printed all of their output and then exited with status 139.
// GoogleTest starts such a thread at a program's first SCOPED_TRACE or failure (the watcher of its
// thread-local values), often just before the end.
// So the program ends only once every thread it has has started, waiting 30 s at most and saying
// so when it gives up; the exit status stays the program's own, a crash of its own included.
#include <windows.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <vector>

namespace {

// TARSILO_THREAD_START_WAIT_MS shortens it for the test of the bound itself.
DWORD exitPatience()
{
    char value[16] = {};
    const DWORD length = GetEnvironmentVariableA("TARSILO_THREAD_START_WAIT_MS", value, sizeof value);
    const unsigned long chosen = length > 0 && length < sizeof value ? std::strtoul(value, nullptr, 10) : 0;
    return chosen > 0 ? static_cast<DWORD>(chosen) : 30000;
}

// Valid while still zero: the loader may call the callback below, from a thread that attaches,
// before any of the program's static constructors has run.
SRWLOCK startedLock = SRWLOCK_INIT;
std::set<DWORD>* started;   // threads past their start, as told by the loader; null until made
HANDLE threadStarted;

void NTAPI onThreadNotification(PVOID, DWORD reason, PVOID)
{
    if (reason != DLL_THREAD_ATTACH && reason != DLL_THREAD_DETACH) {
        return;
    }
    AcquireSRWLockExclusive(&startedLock);
    if (started) {
        if (reason == DLL_THREAD_ATTACH) {
            started->insert(GetCurrentThreadId());
        } else {
            started->erase(GetCurrentThreadId());
        }
    }
    const HANDLE wakeUp = reason == DLL_THREAD_ATTACH ? threadStarted : nullptr;
    ReleaseSRWLockExclusive(&startedLock);
    if (wakeUp) {
        SetEvent(wakeUp);
    }
}

// The threads of this process that have not started yet (or are ending), opened to wait for.
std::vector<HANDLE> threadsNotStarted()
{
    std::vector<HANDLE> threads;
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) {
        return threads;
    }
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    AcquireSRWLockShared(&startedLock);
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID == GetCurrentProcessId() && entry.th32ThreadID != GetCurrentThreadId()
            && !started->count(entry.th32ThreadID)) {
            if (const HANDLE thread = OpenThread(SYNCHRONIZE | THREAD_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ThreadID)) {
                threads.push_back(thread);
            }
        }
    }
    ReleaseSRWLockShared(&startedLock);
    CloseHandle(snapshot);
    return threads;
}

// To the program's standard error as it ends: no C library stream is relied on that late.
void report(const char* text)
{
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), text, static_cast<DWORD>(lstrlenA(text)), &written, nullptr);
}

struct ThreadsStartedBeforeExit {
    ThreadsStartedBeforeExit()
    {
        const HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
        AcquireSRWLockExclusive(&startedLock);
        started = new std::set<DWORD>;
        threadStarted = event;
        ReleaseSRWLockExclusive(&startedLock);
        // Any thread already there started before the program's own code ran.
        for (HANDLE thread : threadsNotStarted()) {
            AcquireSRWLockExclusive(&startedLock);
            started->insert(GetThreadId(thread));
            ReleaseSRWLockExclusive(&startedLock);
            CloseHandle(thread);
        }
    }
    // Runs as the program ends (after main returns, or at exit()).
    ~ThreadsStartedBeforeExit()
    {
        // Each round waits for one of them to start or to end, all rounds together patience at most.
        const DWORD patience = exitPatience();
        const ULONGLONG end = GetTickCount64() + patience;
        for (std::vector<HANDLE> threads = threadsNotStarted(); !threads.empty(); threads = threadsNotStarted()) {
            const ULONGLONG now = GetTickCount64();
            const bool timeLeft = now < end;
            if (timeLeft) {
                std::vector<HANDLE> waited{threadStarted};
                waited.insert(waited.end(), threads.begin(), threads.end());
                WaitForMultipleObjects(static_cast<DWORD>(waited.size() < MAXIMUM_WAIT_OBJECTS ? waited.size()
                                                                                               : MAXIMUM_WAIT_OBJECTS),
                                       waited.data(), FALSE, static_cast<DWORD>(end - now));
            } else {
                char text[160];
                std::snprintf(text, sizeof text,
                              "ThreadsStartedBeforeExit: %u thread(s) not started after %lu ms; ending without them\n",
                              static_cast<unsigned>(threads.size()), patience);
                report(text);
            }
            for (HANDLE thread : threads) {
                CloseHandle(thread);
            }
            if (!timeLeft) {
                return;
            }
        }
    }
};

// Before the test framework's own static objects, so it runs after theirs at the end.
ThreadsStartedBeforeExit threadsStartedBeforeExit __attribute__((init_priority(101)));

}   // namespace

// The loader calls the program's TLS callbacks in each thread as it starts and ends.
extern "C" {
extern const PIMAGE_TLS_CALLBACK tarsiloThreadNotification;
__attribute__((section(".CRT$XLT"), used)) const PIMAGE_TLS_CALLBACK tarsiloThreadNotification =
    onThreadNotification;
}

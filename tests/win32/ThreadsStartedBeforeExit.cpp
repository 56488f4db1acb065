// Linked into every cross-built test program. Wine (8, 32-bit) can kill a process with SIGSEGV when
// it ends while one of its threads is still starting: the ending thread's signal reaches the new
// thread before Wine has set it up. GoogleTest starts such a thread at a program's first
// SCOPED_TRACE or failure (the watcher of its thread-local values), often just before the end.
// So the program ends only once every thread it has has started: the exit status stays the
// program's own, a crash of its own included.
#include <windows.h>
#include <tlhelp32.h>

#include <set>
#include <vector>

namespace {

CRITICAL_SECTION startedLock;
std::set<DWORD>* started;   // threads past their start, as told by the loader
HANDLE threadStarted;

void NTAPI onThreadNotification(PVOID, DWORD reason, PVOID)
{
    if (reason != DLL_THREAD_ATTACH && reason != DLL_THREAD_DETACH) {
        return;
    }
    EnterCriticalSection(&startedLock);
    if (started) {
        if (reason == DLL_THREAD_ATTACH) {
            started->insert(GetCurrentThreadId());
        } else {
            started->erase(GetCurrentThreadId());
        }
    }
    LeaveCriticalSection(&startedLock);
    if (reason == DLL_THREAD_ATTACH && threadStarted) {
        SetEvent(threadStarted);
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
    EnterCriticalSection(&startedLock);
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID == GetCurrentProcessId() && entry.th32ThreadID != GetCurrentThreadId()
            && !started->count(entry.th32ThreadID)) {
            if (const HANDLE thread = OpenThread(SYNCHRONIZE | THREAD_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ThreadID)) {
                threads.push_back(thread);
            }
        }
    }
    LeaveCriticalSection(&startedLock);
    CloseHandle(snapshot);
    return threads;
}

struct ThreadsStartedBeforeExit {
    ThreadsStartedBeforeExit()
    {
        InitializeCriticalSection(&startedLock);
        started = new std::set<DWORD>;
        threadStarted = CreateEventA(nullptr, FALSE, FALSE, nullptr);
        // Any thread already there started before the program's own code ran.
        for (HANDLE thread : threadsNotStarted()) {
            started->insert(GetThreadId(thread));
            CloseHandle(thread);
        }
    }
    // Runs as the program ends (after main returns, or at exit()).
    ~ThreadsStartedBeforeExit()
    {
        // Each round waits for one of them to start or to end: no thread stays starting for good.
        for (std::vector<HANDLE> threads = threadsNotStarted(); !threads.empty(); threads = threadsNotStarted()) {
            std::vector<HANDLE> waited{threadStarted};
            waited.insert(waited.end(), threads.begin(), threads.end());
            WaitForMultipleObjects(static_cast<DWORD>(waited.size() < MAXIMUM_WAIT_OBJECTS ? waited.size()
                                                                                           : MAXIMUM_WAIT_OBJECTS),
                                   waited.data(), FALSE, INFINITE);
            for (HANDLE thread : threads) {
                CloseHandle(thread);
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

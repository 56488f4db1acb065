// Starts tarsilo.exe and the bare Win32 window in turn, as Explorer would, and times each from
// CreateProcess until its window is visible and its message loop answers (the first paint is done
// by then: both paint before they enter the loop). Peak working set is read at that point, then the
// window is closed and the exit status checked. Prints two rows of the bench's table: medians, and
// the medians of the rounds' time ratios and working-set differences.
//   bench_win32_startup [ROUNDS [PROGRAM FLOOR]]   (default: the tarsilo.exe and floor built beside it)
#include <windows.h>
#include <psapi.h>   // needs windows.h first

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::string windowsPath(std::string path)
{
    if (path.empty() || path[0] != '/')
        return path;
    std::replace(path.begin(), path.end(), '/', '\\');
    return "Z:" + path;
}

double now()
{
    LARGE_INTEGER counter, frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

struct WindowSearch {
    DWORD processId;
    HWND found;
};

// EnumWindows wants a __stdcall function, which a lambda is not on 32-bit x86.
BOOL CALLBACK matchMainWindow(HWND window, LPARAM data)
{
    auto* search = reinterpret_cast<WindowSearch*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    char caption[16] = {};
    GetWindowTextA(window, caption, sizeof caption);
    if (owner != search->processId || !IsWindowVisible(window) || std::string(caption) != "Tarsilo")
        return TRUE;
    search->found = window;
    return FALSE;
}

HWND visibleWindowOf(DWORD processId)
{
    WindowSearch search{processId, nullptr};
    EnumWindows(matchMainWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

struct Run {
    double seconds = 0;
    double peakWorkingSetKiB = 0;
};

Run runOnce(const std::string& program)
{
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::string commandLine = "\"" + windowsPath(program) + "\"";
    const double start = now();
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        throw std::runtime_error("cannot start " + program);
    HWND window = nullptr;
    while (!(window = visibleWindowOf(process.dwProcessId))) {
        if (WaitForSingleObject(process.hProcess, 0) != WAIT_TIMEOUT || now() - start > 60)
            throw std::runtime_error(program + " showed no window");
        Sleep(1);
    }
    DWORD_PTR answer = 0;
    SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &answer);
    Run run;
    run.seconds = now() - start;
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    if (GetProcessMemoryInfo(process.hProcess, &memory, sizeof memory))
        run.peakWorkingSetKiB = static_cast<double>(memory.PeakWorkingSetSize) / 1024;
    PostMessageA(window, WM_CLOSE, 0, 0);
    DWORD status = STILL_ACTIVE;
    if (WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0)
        GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (status != 0)
        throw std::runtime_error(program + " ended with status " + std::to_string(status));
    return run;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        const int rounds = std::max(15, argc > 1 ? std::atoi(argv[1]) : 21);
        const std::string programs[] = {argc > 3 ? argv[2] : TARSILO_EXE, argc > 3 ? argv[3] : BARE_EXE};
        std::vector<double> seconds[2], peak[2], ratios, peakDifferences;
        for (const auto& program : programs)   // warm the file cache and the server once
            runOnce(program);
        for (int round = 0; round < rounds; ++round) {
            Run runs[2];
            for (int step = 0; step < 2; ++step) {
                const int which = (round + step) % 2;   // each takes the first place in turn
                runs[which] = runOnce(programs[which]);
                seconds[which].push_back(runs[which].seconds);
                peak[which].push_back(runs[which].peakWorkingSetKiB);
            }
            ratios.push_back(runs[0].seconds / runs[1].seconds);
            peakDifferences.push_back(runs[0].peakWorkingSetKiB - runs[1].peakWorkingSetKiB);
        }
        std::printf("| Windows (Wine, %d rounds): exec to window shown, connection open | %.1f ms | %.1f ms"
                    " (bare Win32 + raw connection) | %.3f | ≤ 1.05 |\n",
                    rounds, median(seconds[0]) * 1e3, median(seconds[1]) * 1e3, median(ratios));
        std::printf("| Windows (Wine): peak working set | %.1f MiB | %.1f MiB (bare Win32 + raw connection)"
                    " | %+.0f KiB | ≤ +1024 KiB |\n",
                    median(peak[0]) / 1024, median(peak[1]) / 1024, median(peakDifferences));
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_win32_startup: %s\n", error.what());
        return 1;
    }
}

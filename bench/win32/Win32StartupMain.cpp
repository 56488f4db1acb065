// Starts tarsilo.exe and its floors in turn, as Explorer would, and times each from CreateProcess
// until its window is visible and its message loop answers (the first paint is done by then: all
// paint before they enter the loop). Peak working set is read at that point, then the window is
// closed, the exit status checked and the process's processor time (user and kernel) read. Prints
// rows of the bench's table: medians, and the medians of the rounds' ratios with their quartiles.
//   bench_win32_startup [ROUNDS [PROGRAM BARE-FLOOR OWNED-FLOOR]]   (default: those built beside it)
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
    double processorSeconds = 0;
    double peakWorkingSetKiB = 0;
};

double secondsOf(const FILETIME& time)   // in units of 100 ns
{
    return static_cast<double>((static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime)
        * 1e-7;
}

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
    FILETIME created, exited, kernel, user;
    if (GetProcessTimes(process.hProcess, &created, &exited, &kernel, &user))
        run.processorSeconds = secondsOf(kernel) + secondsOf(user);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (status != 0)
        throw std::runtime_error(program + " ended with status " + std::to_string(status));
    return run;
}

double quantile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    const double position = fraction * static_cast<double>(values.size() - 1);
    const size_t below = static_cast<size_t>(position);
    const size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (position - static_cast<double>(below));
}

double median(const std::vector<double>& values)
{
    return quantile(values, 0.5);
}

// "1.012 (0.990 to 1.031)": the median of the rounds' ratios and their middle half.
std::string ratioWithSpread(const std::vector<double>& ratios)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.3f (quartiles %.3f to %.3f)", median(ratios), quantile(ratios, 0.25),
                  quantile(ratios, 0.75));
    return text;
}

struct Samples {
    std::vector<double> seconds, processorSeconds, peakKiB;
};

std::vector<double> ratiosOf(const std::vector<double>& a, const std::vector<double>& b)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (b[i] > 0)
            ratios.push_back(a[i] / b[i]);
    return ratios;
}

std::vector<double> differencesOf(const std::vector<double>& a, const std::vector<double>& b)
{
    std::vector<double> differences;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        differences.push_back(a[i] - b[i]);
    return differences;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        const int rounds = std::max(15, argc > 1 ? std::atoi(argv[1]) : 21);
        const bool given = argc > 4;
        const std::string programs[] = {given ? argv[2] : TARSILO_EXE, given ? argv[3] : BARE_EXE,
                                        given ? argv[4] : OWNED_EXE};
        const char* floorNames[] = {nullptr, "bare Win32 + raw connection",
                                    "bare Win32 + raw connection + MAINICON + owner window"};
        const char* goals[] = {nullptr, "≤ 1.03", "≤ 1.02"};
        constexpr int count = 3;
        Samples samples[count];
        for (const auto& program : programs)   // warm the file cache and the server once
            runOnce(program);
        for (int round = 0; round < rounds; ++round) {
            for (int step = 0; step < count; ++step) {
                const int which = (round + step) % count;   // each takes each place in turn
                const Run run = runOnce(programs[which]);
                samples[which].seconds.push_back(run.seconds);
                samples[which].processorSeconds.push_back(run.processorSeconds);
                samples[which].peakKiB.push_back(run.peakWorkingSetKiB);
            }
        }
        const Samples& tarsilo = samples[0];
        for (int floor = 1; floor < count; ++floor)
            std::printf("| Windows (Wine, %d rounds): exec to window shown, connection open | %.1f ms | %.1f ms (%s)"
                        " | %s | %s |\n",
                        rounds, median(tarsilo.seconds) * 1e3, median(samples[floor].seconds) * 1e3,
                        floorNames[floor], ratioWithSpread(ratiosOf(tarsilo.seconds, samples[floor].seconds)).c_str(),
                        goals[floor]);
        // Processor time moves less than wall time on a busy machine: waiting for a core is not in it.
        for (int floor = 1; floor < count; ++floor)
            std::printf("| Windows (Wine): processor time of the process, exec to exit | %.1f ms | %.1f ms (%s)"
                        " | %s | reported |\n",
                        median(tarsilo.processorSeconds) * 1e3, median(samples[floor].processorSeconds) * 1e3,
                        floorNames[floor],
                        ratioWithSpread(ratiosOf(tarsilo.processorSeconds, samples[floor].processorSeconds)).c_str());
        for (int floor = 1; floor < count; ++floor)
            std::printf("| Windows (Wine): peak working set | %.1f MiB | %.1f MiB (%s) | %+.0f KiB | ≤ +1024 KiB |\n",
                        median(tarsilo.peakKiB) / 1024, median(samples[floor].peakKiB) / 1024, floorNames[floor],
                        median(differencesOf(tarsilo.peakKiB, samples[floor].peakKiB)));
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_win32_startup: %s\n", error.what());
        return 1;
    }
}

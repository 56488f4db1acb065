// The exit wait for starting threads (ThreadsStartedBeforeExit.cpp) is bounded: a program whose
// thread never starts still ends, with its own status, and says that it stopped waiting.
#include <gtest/gtest.h>

#include <string>
#include <windows.h>

namespace {

// The probe beside this test, started with its standard error to a pipe (small enough for the
// pipe's buffer); what it wrote and its exit status, or STILL_ACTIVE when it did not end within 30 s.
struct ProbeRun {
    std::string errors;
    DWORD status = STILL_ACTIVE;
};

ProbeRun runProbe(const char* waitMilliseconds)
{
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string probe(path, length);
    probe = probe.substr(0, probe.find_last_of('\\') + 1) + "win32_thread_never_started_probe.exe";
    SetEnvironmentVariableA("TARSILO_THREAD_START_WAIT_MS", waitMilliseconds);

    ProbeRun run;
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    HANDLE reader = nullptr, writer = nullptr;
    if (!CreatePipe(&reader, &writer, &inheritable, 0))
        return run;
    SetHandleInformation(reader, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = startup.hStdError = writer;
    PROCESS_INFORMATION process{};
    std::string commandLine = "\"" + probe + "\"";
    const bool started = CreateProcessA(probe.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        nullptr, &startup, &process);
    CloseHandle(writer);
    SetEnvironmentVariableA("TARSILO_THREAD_START_WAIT_MS", nullptr);
    if (started) {
        if (WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0)
            GetExitCodeProcess(process.hProcess, &run.status);
        else
            TerminateProcess(process.hProcess, 99);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        // Only what is there: a helper process of Wine's may hold the pipe open after the probe ended.
        char chunk[512];
        DWORD waiting = 0, read = 0;
        while (PeekNamedPipe(reader, nullptr, 0, nullptr, &waiting, nullptr) && waiting > 0
               && ReadFile(reader, chunk, waiting < sizeof chunk ? waiting : sizeof chunk, &read, nullptr) && read > 0)
            run.errors.append(chunk, read);
    }
    CloseHandle(reader);
    return run;
}

TEST(ThreadsStartedBeforeExit, GivesUpOnAThreadThatNeverStartsAndSaysSo)
{
    const ProbeRun run = runProbe("500");
    EXPECT_EQ(run.status, 0u) << run.errors;
    EXPECT_NE(run.errors.find("ThreadsStartedBeforeExit: 1 thread(s) not started after 500 ms; ending without them"),
              std::string::npos)
        << run.errors;
}

} // namespace

/*
 * Starts a program with its standard output on a pipe and its standard error in a log file, then
 * reads the pipe until it closes and collects the exit status and peak memory. The time to the
 * "shown" line is taken as that line arrives, while the child is still running.
 */
#include "ChildProcess.h"

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

ChildRun runChild(const std::vector<std::string>& command, const std::string& logPath)
{
    std::vector<char*> argv;
    for (const auto& word : command)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);

    int output[2];
    if (pipe(output) != 0)
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (log < 0)
        throw std::runtime_error("cannot write " + logPath);

    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    if (pid == 0) {
        dup2(output[1], STDOUT_FILENO);
        dup2(log, STDERR_FILENO);
        close(output[0]);
        close(output[1]);
        execv(argv[0], argv.data());
        // Reached only when execv fails; _exit avoids flushing stdio buffers copied from the
        // parent.
        _exit(127);
    }
    // While the parent held this end open, the read loop would never see the end of the output.
    close(output[1]);
    close(log);

    ChildRun run;
    std::string text;
    char buffer[256];
    ssize_t length;
    while ((length = read(output[0], buffer, sizeof buffer)) != 0) {
        if (length < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        text.append(buffer, static_cast<size_t>(length));
        // Searches all the text so far, since one read may end in the middle of the line.
        if (!run.shown && text.find("shown\n") != std::string::npos) {
            run.shown = true;
            run.secondsToShown = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
    }
    close(output[0]);

    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    run.peakResidentKiB = usage.ru_maxrss;
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string readLog(const std::string& logPath)
{
    std::ifstream file(logPath);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

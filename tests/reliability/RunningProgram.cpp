/*
 * Runs the real program as a child process and steers it over two pipes: commands such as "press"
 * go in, and report lines come back from a driver plugin loaded into its Qt. Every wait goes
 * through readReport(), which also records the boxes and windows it passes, so boxes() holds what
 * has been read so far. The exit status is collected once and kept; a negative value means the
 * child has not been collected yet.
 */
#include "RunningProgram.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int commandFd = 3;
constexpr int reportFd = 4;
constexpr auto reportTimeout = std::chrono::seconds(60);

// Two digits make one byte: "4f4b" becomes "OK". The driver's captions and texts come this way, so
// blanks and line breaks in them cannot split a report line.
std::string fromHex(const std::string& hex)
{
    std::string bytes;
    for (std::string::size_type i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

// Lays the changes over this process's environment. An empty value removes the variable, so a
// caller can hide one that the test run itself has set. Names end at the first equals sign:
// "A=b=c" is A with the value "b=c".
std::vector<std::string> mergedEnvironment(const std::map<std::string, std::string>& changes)
{
    std::map<std::string, std::string> merged;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const auto equals = text.find('=');
        if (equals != std::string::npos)
            merged[text.substr(0, equals)] = text.substr(equals + 1);
    }
    for (const auto& [name, value] : changes) {
        if (value.empty())
            merged.erase(name);
        else
            merged[name] = value;
    }
    std::vector<std::string> list;
    for (const auto& [name, value] : merged)
        list.push_back(name + "=" + value);
    return list;
}

} // namespace

RunningProgram::RunningProgram(const std::map<std::string, std::string>& environment,
                               const std::vector<std::string>& wrapper)
{
    std::map<std::string, std::string> changes = {
        {"QT_QPA_PLATFORM", "offscreen"},
        {"QT_PLUGIN_PATH", TARSILO_DRIVER_PLUGIN_DIR},
        {"QT_QPA_GENERIC_PLUGINS", "tarsilodriver:" + std::to_string(commandFd) + ":" + std::to_string(reportFd)},
        {"DBUS_SESSION_BUS_ADDRESS", m_bus.address()},
    };
    // Applied after the defaults, so a test can replace the platform or the bus address.
    for (const auto& [name, value] : environment)
        changes[name] = value;
    const std::vector<std::string> env = mergedEnvironment(changes);
    std::vector<std::string> args = wrapper;
    // With a wrapper, its command comes first and gets the program as its last argument.
    args.push_back(TARSILO_EXECUTABLE);

    char outputTemplate[] = "/tmp/tarsilo-output.XXXXXX";
    const int output = mkstemp(outputTemplate);
    m_outputFile = outputTemplate;
    int commands[2], reports[2];
    // Close-on-exec keeps the test's pipe ends out of the child. A copy of the command pipe's
    // write end there would keep the program from ever seeing its input end.
    if (output < 0 || pipe2(commands, O_CLOEXEC) != 0 || pipe2(reports, O_CLOEXEC) != 0)
        throw std::runtime_error("cannot set up the program's pipes");

    m_pid = fork();
    if (m_pid == 0) {
        // dup2 gives copies without close-on-exec, under the numbers announced to the plugin
        // above.
        dup2(commands[0], commandFd);
        dup2(reports[1], reportFd);
        dup2(output, STDOUT_FILENO);
        dup2(output, STDERR_FILENO);
        // exec needs arrays of pointers ended by a null; the strings they point to live in args
        // and env.
        std::vector<char*> argv, envp;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        for (const std::string& entry : env)
            envp.push_back(const_cast<char*>(entry.c_str()));
        envp.push_back(nullptr);
        execvpe(argv[0], argv.data(), envp.data());
        // Reached only if exec fails. The parent then sees the report pipe close and 127 as the
        // exit status.
        _exit(127);
    }
    ::close(output);
    ::close(commands[0]);
    ::close(reports[1]);
    m_commands = commands[1];
    m_reports = reports[0];
}

RunningProgram::~RunningProgram()
{
    // A program still running when a test ends early is killed and collected, so it does not
    // outlive the test.
    if (m_status < 0 && m_pid > 0) {
        kill(m_pid, SIGKILL);
        waitForExit();
    }
    if (m_commands >= 0)
        ::close(m_commands);
    if (m_reports >= 0)
        ::close(m_reports);
    std::remove(m_outputFile.c_str());
}

pid_t RunningProgram::pid() const
{
    return m_pid;
}

// Hands out the next report line, or false when the pipe has closed or the time is up. Text after
// the newline stays in m_buffer for the next call, since one read may bring several lines or part
// of one.
bool RunningProgram::readReport(std::string& line)
{
    const auto deadline = std::chrono::steady_clock::now() + reportTimeout;
    for (;;) {
        const auto newline = m_buffer.find('\n');
        if (newline != std::string::npos) {
            line = m_buffer.substr(0, newline);
            m_buffer.erase(0, newline + 1);
            take(line);
            return true;
        }
        // Worked out again on each round, so single fragments do not extend the 60 seconds.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            ADD_FAILURE() << "the program gave no report within " << reportTimeout.count() << " s; output:\n" << output();
            return false;
        }
        pollfd wait{m_reports, POLLIN, 0};
        if (poll(&wait, 1, static_cast<int>(left.count())) < 0 && errno != EINTR)
            return false;
        // A hang-up counts as readable: what is left in the pipe is read first, and then a read of
        // 0 ends the loop.
        if (!(wait.revents & (POLLIN | POLLHUP)))
            continue;
        char chunk[4096];
        const ssize_t count = read(m_reports, chunk, sizeof chunk);
        if (count <= 0)
            return false;
        m_buffer.append(chunk, static_cast<std::size_t>(count));
    }
}

// Keeps "shown" and "box" lines for later checks; other kinds, such as "done", matter just to the
// caller of readReport().
void RunningProgram::take(const std::string& line)
{
    std::istringstream fields(line);
    std::string kind;
    fields >> kind;
    if (kind == "shown") {
        std::string name;
        fields >> name;
        m_shown.push_back(name);
    } else if (kind == "box") {
        std::string caption, text;
        ShownBox box;
        fields >> caption >> box.textFormat >> text;
        box.caption = fromHex(caption);
        box.text = fromHex(text);
        m_boxes.push_back(box);
    }
}

bool RunningProgram::waitForWindow()
{
    std::string line;
    while (readReport(line)) {
        if (line == "shown Form1")
            return true;
    }
    return false;
}

std::vector<ShownBox> RunningProgram::press()
{
    // Boxes recorded earlier stay in m_boxes, so this index marks where those of this press begin.
    const std::size_t before = m_boxes.size();
    if (write(m_commands, "press\n", 6) != 6)
        ADD_FAILURE() << "the program does not take commands";
    std::string line;
    // Boxes reported before "done" belong to this press. If the program ends instead, readReport()
    // gives false and the boxes read until then are returned.
    while (readReport(line) && line != "done") {
        if (line.rfind("error", 0) == 0)
            ADD_FAILURE() << "driver: " << line;
    }
    return std::vector<ShownBox>(m_boxes.begin() + static_cast<std::ptrdiff_t>(before), m_boxes.end());
}

int RunningProgram::close()
{
    if (write(m_commands, "close\n", 6) != 6)
        ADD_FAILURE() << "the program does not take commands";
    return waitForExit();
}

int RunningProgram::waitForExit()
{
    if (m_status >= 0)
        return m_status;
    std::string line;
    // Reads the remaining reports, so boxes shown while the program closes are still recorded.
    while (readReport(line)) {
    }
    // Output closed; the process is ending. A process that keeps running after closing it hangs.
    const auto deadline = std::chrono::steady_clock::now() + reportTimeout;
    int status = 0;
    // Polled without blocking, so a process that closed its pipe but keeps running is killed after
    // the timeout.
    while (waitpid(m_pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "the program did not end";
            kill(m_pid, SIGKILL);
            waitpid(m_pid, &status, 0);
            break;
        }
        usleep(10000);
    }
    // A death by signal is given as a shell would: SIGKILL, 9, becomes 137.
    m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return m_status;
}

const std::vector<ShownBox>& RunningProgram::boxes() const
{
    return m_boxes;
}

const std::vector<std::string>& RunningProgram::shownWindows() const
{
    return m_shown;
}

std::string RunningProgram::output() const
{
    std::ifstream file(m_outputFile, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

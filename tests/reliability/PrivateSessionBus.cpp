/*
 * Starts dbus-daemon as a child process and learns its address through a pipe. The constructor
 * returns once a whole address line has arrived, so the address is usable from then on; the
 * destructor ends the daemon and collects it.
 */
#include "PrivateSessionBus.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int addressFd = 3;
constexpr int startTimeoutMs = 60000;

} // namespace

PrivateSessionBus::PrivateSessionBus()
{
    int address[2];
    if (pipe2(address, O_CLOEXEC) != 0)
        throw std::runtime_error("cannot set up the session bus's pipe");
    m_pid = fork();
    if (m_pid == 0) {
        // The copy made by dup2 stays open across exec, while both original pipe ends close by
        // themselves.
        dup2(address[1], addressFd);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        const std::string printAddress = "--print-address=" + std::to_string(addressFd);
        execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", "--nopidfile", printAddress.c_str(),
               static_cast<char*>(nullptr));
        // Reached only if exec fails; it ends the child without running the parent's exit
        // handlers.
        _exit(127);
    }
    ::close(address[1]);
    // The daemon prints its address once it listens.
    for (;;) {
        pollfd wait{address[0], POLLIN, 0};
        const int ready = poll(&wait, 1, startTimeoutMs);
        if (ready < 0 && errno == EINTR)
            continue;
        char chunk[512];
        const ssize_t count = ready > 0 ? read(address[0], chunk, sizeof chunk) : 0;
        // A timeout or a daemon that ended without printing leaves the loop with no newline, which
        // is handled below.
        if (count <= 0)
            break;
        m_address.append(chunk, static_cast<std::size_t>(count));
        if (m_address.find('\n') != std::string::npos)
            break;
    }
    ::close(address[0]);
    const auto newline = m_address.find('\n');
    if (newline == std::string::npos) {
        // The destructor does not run when the constructor throws, so the child is ended and
        // collected here.
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        throw std::runtime_error("dbus-daemon printed no address");
    }
    m_address.erase(newline);
}

PrivateSessionBus::~PrivateSessionBus()
{
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
}

const std::string& PrivateSessionBus::address() const
{
    return m_address;
}

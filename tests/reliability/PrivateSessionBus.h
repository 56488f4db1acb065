#pragma once

#include <string>
#include <sys/types.h>

// A session bus of the test's own (dbus-daemon), ended with the object: the program gets it, so no
// bus is autolaunched that would outlive the test.
class PrivateSessionBus {
public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    const std::string& address() const;

private:
    pid_t m_pid = -1;
    std::string m_address;
};

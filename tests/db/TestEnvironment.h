#pragma once

#include <cstdlib>
#include <string>

// Setting environment variables from a test, on POSIX systems and on Windows alike.

// False where the system cannot hold the value: Windows keeps no empty variables.
inline bool setTestEnvironment(const char* name, const std::string& value)
{
#ifdef _WIN32
    return !value.empty() && _putenv_s(name, value.c_str()) == 0;
#else
    return setenv(name, value.c_str(), 1) == 0;
#endif
}

inline void unsetTestEnvironment(const char* name)
{
#ifdef _WIN32
    _putenv_s(name, "");
#else
    unsetenv(name);
#endif
}

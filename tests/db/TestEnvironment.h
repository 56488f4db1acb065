#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#ifdef _WIN32
#include <windows.h>
#endif

// Setting environment variables from a test, on POSIX systems and on Windows alike.

// The value in UTF-8: on Windows set as wide characters, as a command prompt sets what is typed.
// False where the system cannot hold the value: Windows keeps no empty variables.
inline bool setTestEnvironment(const char* name, const std::string& value)
{
#ifdef _WIN32
    if (value.empty())
        return false;
    std::wstring wide(value.size(), L'\0');
    wide.resize(MultiByteToWideChar(CP_UTF8, 0, value.data(), static_cast<int>(value.size()), wide.data(),
                                    static_cast<int>(wide.size())));
    const std::wstring wideName(name, name + std::strlen(name));
    return _wputenv_s(wideName.c_str(), wide.c_str()) == 0;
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

// Whether a process started now would get the variable: on Windows the system's environment
// block, which CreateProcess hands on; elsewhere a real child, a shell.
inline bool childSeesEnvironment(const char* name)
{
#ifdef _WIN32
    char value[2];
    SetLastError(ERROR_SUCCESS);
    return GetEnvironmentVariableA(name, value, sizeof value) > 0 || GetLastError() != ERROR_ENVVAR_NOT_FOUND;
#else
    const std::string command = std::string("printf %s \"${") + name + "+set}\"";
    FILE* child = popen(command.c_str(), "r");
    if (!child)
        return true;
    char output[8] = {};
    const size_t length = std::fread(output, 1, sizeof output - 1, child);
    pclose(child);
    return std::string(output, length) == "set";
#endif
}

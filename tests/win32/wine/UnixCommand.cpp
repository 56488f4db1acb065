#include "UnixCommand.h"

#include "DriverHelpers.h"

#include <fstream>
#include <iterator>
#include <windows.h>

namespace {

using UnixName = char*(CDECL*)(const WCHAR*);

UnixName wineUnixFileName()
{
    return reinterpret_cast<UnixName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
}

std::string unixFileName(const std::string& windowsName)
{
    const UnixName unixName = wineUnixFileName();
    if (!unixName)
        return {};
    const std::wstring wide(windowsName.begin(), windowsName.end());
    char* name = unixName(wide.c_str());
    if (!name)
        return {};
    const std::string result = name;
    HeapFree(GetProcessHeap(), 0, name);
    return result;
}

}

bool underWine()
{
    return wineUnixFileName() != nullptr;
}

std::optional<std::string> unixCommandOutput(const std::string& shellCommand)
{
    // Wine starts a Unix program given by its path, but hands back no handle to wait for: the
    // answer is complete once its file has its final name. Each command has a file of its own, so
    // that a late answer to one given up on is never read as the answer to the next.
    static unsigned command = 0;
    char folder[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, folder);
    const std::string answer = std::string(folder) + "tarsilo-unix-" + std::to_string(GetCurrentProcessId()) + "-"
        + std::to_string(++command);
    DeleteFileA(answer.c_str());
    const std::string target = unixFileName(answer);
    if (target.empty())
        return std::nullopt;
    std::string commandLine = "sh -c \"(" + shellCommand + ") >'" + target + ".part' 2>&1; mv '" + target
        + ".part' '" + target + "'\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION shell{};
    if (!CreateProcessA("Z:\\bin\\sh", commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &shell))
        return std::nullopt;
    if (shell.hProcess)
        CloseHandle(shell.hProcess);
    if (shell.hThread)
        CloseHandle(shell.hThread);
    if (!waitUntil([&] { return GetFileAttributesA(answer.c_str()) != INVALID_FILE_ATTRIBUTES; }))
        return std::nullopt;
    std::ifstream file(answer);
    std::string output{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    file.close();
    DeleteFileA(answer.c_str());
    return output;
}

#include "WindowManagerState.h"

#include "DriverHelpers.h"

#include <cstdint>
#include <fstream>
#include <iterator>

std::string windowManagerState(HWND window)
{
    const auto xWindow = reinterpret_cast<std::uintptr_t>(GetPropA(window, "__wine_x11_whole_window"));
    if (!xWindow)
        return {};
    // Wine starts a Unix program given by its path, but hands back no handle to wait for: the
    // answer is complete once its file has its final name. Each question has a file of its own, so
    // that a late answer to one given up on is never read as the answer to the next.
    static unsigned question = 0;
    char folder[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, folder);
    const std::string answer = std::string(folder) + "tarsilo-wm-state-" + std::to_string(GetCurrentProcessId())
        + "-" + std::to_string(++question);
    DeleteFileA(answer.c_str());
    using UnixName = char*(CDECL*)(const WCHAR*);
    const auto unixName = reinterpret_cast<UnixName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (!unixName)
        return {};
    const std::wstring wideAnswer(answer.begin(), answer.end());
    char* unixAnswer = unixName(wideAnswer.c_str());
    if (!unixAnswer)
        return {};
    const std::string target = unixAnswer;
    HeapFree(GetProcessHeap(), 0, unixAnswer);
    std::string commandLine = "sh -c \"xprop -id " + std::to_string(xWindow) + " WM_STATE >'" + target
        + ".part' 2>&1; mv '" + target + ".part' '" + target + "'\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION shell{};
    if (!CreateProcessA("Z:\\bin\\sh", commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &shell))
        return {};
    if (shell.hProcess)
        CloseHandle(shell.hProcess);
    if (shell.hThread)
        CloseHandle(shell.hThread);
    if (!waitUntil([&] { return GetFileAttributesA(answer.c_str()) != INVALID_FILE_ATTRIBUTES; }))
        return {};
    std::ifstream file(answer);
    const std::string output{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    file.close();
    DeleteFileA(answer.c_str());
    const std::string label = "window state: ";
    const std::size_t at = output.find(label);
    if (at == std::string::npos)
        return {};
    const std::size_t from = at + label.size();
    return output.substr(from, output.find_first_of("\r\n", from) - from);
}

bool shownByWindowManager(HWND window, const std::string& state)
{
    if (!GetPropA(window, "__wine_x11_whole_window"))
        return true;
    return waitUntil([&] { return windowManagerState(window) == state; });
}

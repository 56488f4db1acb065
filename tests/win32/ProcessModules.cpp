/*
 * Lists the files a process has loaded, finds one by file name and tells whether it lies in the
 * system folder. A name not found gives an empty path, for which the folder check returns false.
 */
#include "ProcessModules.h"

#include <algorithm>
#include <psapi.h>

namespace {

std::wstring folderOf(const std::wstring& path)
{
    return path.substr(0, path.find_last_of(L'\\'));
}

std::wstring fileNameOf(const std::wstring& path)
{
    // Without a backslash, npos + 1 wraps to 0, so a bare name comes back whole.
    return path.substr(path.find_last_of(L'\\') + 1);
}

} // namespace

std::vector<std::wstring> modulesOf(HANDLE process)
{
    std::vector<std::wstring> paths;
    std::vector<HMODULE> modules(1024);
    DWORD needed = 0;
    if (!EnumProcessModules(process, modules.data(), static_cast<DWORD>(modules.size() * sizeof(HMODULE)), &needed))
        return paths;
    // needed counts the bytes for all modules, even those that did not fit: with 1500 loaded, the
    // min keeps 1024 instead of adding 476 null handles.
    modules.resize(std::min<std::size_t>(modules.size(), needed / sizeof(HMODULE)));
    for (HMODULE module : modules) {
        wchar_t path[MAX_PATH * 4];
        const DWORD length = GetModuleFileNameExW(process, module, path, MAX_PATH * 4);
        paths.emplace_back(path, length);
    }
    return paths;
}

std::wstring moduleNamed(const std::vector<std::wstring>& modules, const std::wstring& fileName)
{
    for (const std::wstring& path : modules) {
        if (_wcsicmp(fileNameOf(path).c_str(), fileName.c_str()) == 0)
            return path;
    }
    return std::wstring();
}

bool inSystemFolder(const std::wstring& path)
{
    wchar_t folder[MAX_PATH];
    const std::wstring own = folderOf(path);
    UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length > 0 && length < MAX_PATH && _wcsicmp(own.c_str(), folder) == 0)
        return true;
    // This asks about the calling process, not the one the path was listed from.
    BOOL wow64 = FALSE;
    if (!IsWow64Process(GetCurrentProcess(), &wow64) || !wow64)
        return false;
    length = GetSystemWow64DirectoryW(folder, MAX_PATH);
    return length > 0 && length < MAX_PATH && _wcsicmp(own.c_str(), folder) == 0;
}

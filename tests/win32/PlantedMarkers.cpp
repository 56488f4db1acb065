#include "PlantedMarkers.h"

#include <windows.h>

namespace {

std::wstring folderOfRunningExecutable()
{
    wchar_t path[MAX_PATH * 4];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH * 4);
    const std::wstring full(path, length);
    return full.substr(0, full.find_last_of(L'\\'));
}

const wchar_t markerSuffix[] = L".loaded";

} // namespace

std::wstring loadMarkerPath()
{
    return folderOfRunningExecutable() + L"\\win32_load_marker.dll";
}

std::wstring unusedTempFolder(const std::wstring& stem)
{
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring base = std::wstring(temp) + stem + L"-" + std::to_wstring(GetCurrentProcessId());
    std::wstring folder = base;
    for (int n = 1; GetFileAttributesW(folder.c_str()) != INVALID_FILE_ATTRIBUTES; ++n)
        folder = base + L"-" + std::to_wstring(n);
    return folder;
}

PlantedMarkers::PlantedMarkers(std::wstring folder, std::vector<std::wstring> names)
    : m_folder(std::move(folder)), m_names(std::move(names))
{
    m_madeFolder = CreateDirectoryW(m_folder.c_str(), nullptr);
    const std::wstring marker = loadMarkerPath();
    for (const std::wstring& name : m_names) {
        const std::wstring target = m_folder + L"\\" + name;
        if (CopyFileW(marker.c_str(), target.c_str(), TRUE))
            m_planted.push_back(target);
    }
}

PlantedMarkers::~PlantedMarkers()
{
    for (const std::wstring& file : m_planted) {
        DeleteFileW(file.c_str());
        DeleteFileW((file + markerSuffix).c_str());
    }
    for (const std::wstring& file : m_added)
        DeleteFileW(file.c_str());
    if (m_madeFolder)
        RemoveDirectoryW(m_folder.c_str());
}

std::vector<std::wstring> PlantedMarkers::loaded() const
{
    std::vector<std::wstring> found;
    for (const std::wstring& file : m_planted) {
        if (GetFileAttributesW((file + markerSuffix).c_str()) != INVALID_FILE_ATTRIBUTES)
            found.push_back(file);
    }
    return found;
}

bool PlantedMarkers::add(const std::wstring& source, const std::wstring& name)
{
    const std::wstring target = m_folder + L"\\" + name;
    if (!CopyFileW(source.c_str(), target.c_str(), TRUE))
        return false;
    m_added.push_back(target);
    return true;
}

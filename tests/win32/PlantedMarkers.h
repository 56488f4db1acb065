#pragma once

#include <string>
#include <vector>

// Copies of the load marker (win32_load_marker.dll, built beside the tests) planted in a folder
// under the names of libraries that must not be loaded from there. The folder is made if missing;
// the copies, the files they leave when loaded, and the folder if made here go with this object.
class PlantedMarkers {
public:
    PlantedMarkers(std::wstring folder, std::vector<std::wstring> names);
    ~PlantedMarkers();
    PlantedMarkers(const PlantedMarkers&) = delete;
    PlantedMarkers& operator=(const PlantedMarkers&) = delete;

    // Whether every name was planted (none over a file already there).
    bool planted() const { return m_planted.size() == m_names.size(); }
    const std::wstring& folder() const { return m_folder; }
    // The planted copies that were loaded: their marker files exist.
    std::vector<std::wstring> loaded() const;

    // A file of the test's own beside the copies (removed with them).
    bool add(const std::wstring& source, const std::wstring& name);

private:
    std::wstring m_folder;
    std::vector<std::wstring> m_names, m_planted, m_added;
    bool m_madeFolder = false;
};

// The load marker beside the running test executable.
std::wstring loadMarkerPath();

// A folder name in the temporary folder, "<stem>-<number>", that nothing holds yet (Wine gives
// process ids again, so a run that was killed may have left one of the same process id).
std::wstring unusedTempFolder(const std::wstring& stem);

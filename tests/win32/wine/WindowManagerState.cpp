#include "WindowManagerState.h"

#include "DriverHelpers.h"
#include "UnixCommand.h"

#include <cstdint>

std::string windowManagerState(HWND window)
{
    const auto xWindow = reinterpret_cast<std::uintptr_t>(GetPropA(window, "__wine_x11_whole_window"));
    if (!xWindow)
        return {};
    const std::optional<std::string> answer = unixCommandOutput("xprop -id " + std::to_string(xWindow) + " WM_STATE");
    if (!answer)
        return {};
    const std::string& output = *answer;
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

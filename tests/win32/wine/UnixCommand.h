// The driver runs under Wine, and a few things it needs are only on the Unix side: what the X
// window manager shows, the X keyboard.
#pragma once

#include <optional>
#include <string>

// Whether the driver runs under Wine, and so has a Unix side.
bool underWine();

// A shell command run on the Unix side, with what it wrote (standard output and error); none on
// Windows, or when it has not finished within the driver's patience.
std::optional<std::string> unixCommandOutput(const std::string& shellCommand);

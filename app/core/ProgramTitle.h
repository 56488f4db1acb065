#pragma once

#include <string>

// The application's title: the executable's file name up to its first '.', with every
// character after the first lower-cased, at most 255 characters.
std::string programTitle(const std::string& executablePath);

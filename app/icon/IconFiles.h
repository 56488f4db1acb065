#pragma once

#include "Image.h"

#include <string>
#include <vector>

// Byte images of the file formats the icon ships in.
std::vector<std::uint8_t> pngFile(const Image& image);
// A single-image .ico with a 32-bit BGRA bitmap and its AND mask, the form every
// Windows version and resource compiler reads.
std::vector<std::uint8_t> icoFile(const Image& image);

bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Straight (not premultiplied) 8-bit RGBA pixels, rows top to bottom.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    const std::uint8_t* pixel(int x, int y) const { return &rgba[(std::size_t(y) * width + x) * 4]; }
};

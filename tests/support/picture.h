// PNG pictures read back for the tests: screenshots, the README's pictures, the icons.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A PNG picture as 0xRRGGBB pixels; empty (width 0) when the file cannot be read.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;

    uint32_t at(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
};

Picture readPicture(const std::string& file);

// The same for a PNG file held in memory.
Picture decodePicture(const std::vector<uint8_t>& png);

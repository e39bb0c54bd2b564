// Screenshots: the screen as it is now written to a PNG file.
#include <cstdio>
#include <vector>

#include "platform/graphics.h"
#include "platform/pngencode.h"

int saveScreenshot(const char* fileName) {
    std::vector<uint8_t> png;
    encodeScreenPng(currentScreen(), &png);
    FILE* file = std::fopen(fileName, "wb");
    if (file == nullptr) return -1;
    bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    if (std::fclose(file) != 0) written = false;
    return written ? 0 : -1;
}

// Screenshots: the screen as it is now written to a PNG file, whole.
#include <vector>

#include "platform/graphics.h"
#include "platform/pngencode.h"
#include "platform/textfile.h"

int saveScreenshot(const char* fileName) {
    std::vector<uint8_t> png;
    encodeScreenPng(currentScreen(), &png);
    return writeWholeFile(fileName, png.data(), png.size());
}

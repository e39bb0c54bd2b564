// Screenshots: the screen as it is now written to a PNG file, whole; one pixel per screen pixel, or at the size
// a presenter shows it.
#include <memory>
#include <vector>

#include "platform/framepicture.h"
#include "platform/graphics.h"
#include "platform/pngencode.h"
#include "platform/textfile.h"

namespace {

constexpr int BYTES_PER_PIXEL = 4;

// The picture's pixels are the colours themselves, 0xRRGGBB.
uint32_t keepColor(const FrameOutput&, uint32_t rgb) {
    return rgb;
}

}  // namespace

int saveScreenshot(const char* fileName) {
    std::vector<uint8_t> png;
    encodeScreenPng(currentScreen(), &png);
    return writeWholeFile(fileName, png.data(), png.size());
}

int saveScaledScreenshot(const char* fileName, int width, int height) {
    if (width <= 0 || height <= 0) return -1;
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    FrameOutput output{
        .pixels = reinterpret_cast<uint8_t*>(pixels.data()),
        .width = width,
        .height = height,
        .pitch = width * BYTES_PER_PIXEL,
        .bytesPerPixel = BYTES_PER_PIXEL,
        .format = 0,
        .identity = pixels.data(),
        .mapColor = keepColor,
        .formatDetails = nullptr,
    };
    auto picture = std::make_unique<FramePicture>();   // too large for the stack
    FrameUpdate update;
    drawFramePicture(picture.get(), output, currentScreen(), 0, true, &update);
    std::vector<uint8_t> png;
    encodeColorPng(width, height, pixels.data(), &png);
    return writeWholeFile(fileName, png.data(), png.size());
}

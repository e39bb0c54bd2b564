// The window's picture geometry and the phosphor tint of the monochrome monitor.
#include "platform/windowlayout.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Room left for the window frame and title bar, which the usable desktop bounds do not include.
constexpr int FRAME_ALLOWANCE = 48;

constexpr uint32_t GREEN_PHOSPHOR = 0x41FF00;
constexpr uint32_t AMBER_PHOSPHOR = 0xFFB000;

}  // namespace

int monitorHeight(int screenWidth) {
    return screenWidth * 3 / 4;
}

WindowRect fitScreenToOutput(int screenWidth, int outputWidth, int outputHeight) {
    WindowRect r{0, 0, 0, 0};
    if (screenWidth <= 0 || outputWidth <= 0 || outputHeight <= 0) return r;
    int baseHeight = monitorHeight(screenWidth);
    int scale = std::min(outputWidth / screenWidth, outputHeight / baseHeight);
    if (scale >= 1) {
        r.width = screenWidth * scale;
        r.height = baseHeight * scale;
    } else if (outputWidth * 3 <= outputHeight * 4) {
        r.width = outputWidth;
        r.height = outputWidth * 3 / 4;
    } else {
        r.height = outputHeight;
        r.width = outputHeight * 4 / 3;
    }
    r.x = (outputWidth - r.width) / 2;
    r.y = (outputHeight - r.height) / 2;
    return r;
}

bool pictureToScreen(const WindowRect& fit, int screenWidth, int screenHeight, int px, int py, int* sx, int* sy) {
    *sx = 0;
    *sy = 0;
    if (fit.width <= 0 || fit.height <= 0 || screenWidth <= 0 || screenHeight <= 0) return false;
    bool inside = px >= fit.x && px < fit.x + fit.width && py >= fit.y && py < fit.y + fit.height;
    // The screen pixel that the picture position's centre samples, as the window's frame draws it.
    int64_t x = ((int64_t{2} * (px - fit.x) + 1) * screenWidth) / (int64_t{2} * fit.width);
    int64_t y = ((int64_t{2} * (py - fit.y) + 1) * screenHeight) / (int64_t{2} * fit.height);
    *sx = static_cast<int>(std::clamp<int64_t>(x, 0, screenWidth - 1));
    *sy = static_cast<int>(std::clamp<int64_t>(y, 0, screenHeight - 1));
    return inside;
}

int chooseWindowScale(int requestedScale, int screenWidth, int boundsWidth, int boundsHeight) {
    if (requestedScale >= 1) return requestedScale;
    if (screenWidth <= 0) return 1;
    int fit = std::min(boundsWidth / screenWidth,
                       (boundsHeight - FRAME_ALLOWANCE) / monitorHeight(screenWidth));
    return std::max(fit, 1);
}

uint32_t phosphorColor(const char* name) {
    if (name == nullptr) return 0;
    if (std::strcmp(name, "green") == 0) return GREEN_PHOSPHOR;
    if (std::strcmp(name, "amber") == 0) return AMBER_PHOSPHOR;
    return 0;
}

uint32_t tintColor(uint32_t color, uint32_t phosphor) {
    if (phosphor == 0) return color;
    uint32_t r = (color >> 16) & 0xFF;
    uint32_t g = (color >> 8) & 0xFF;
    uint32_t b = color & 0xFF;
    // Rec. 601 weights in thousandths: the brightness the eye sees, which is what the tube shows.
    uint32_t level = (299 * r + 587 * g + 114 * b + 500) / 1000;
    uint32_t out = 0;
    for (int shift = 16; shift >= 0; shift -= 8) {
        uint32_t channel = (phosphor >> shift) & 0xFF;
        out |= ((channel * level + 127) / 255) << shift;
    }
    return out;
}

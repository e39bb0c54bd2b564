// Opens the graphics screen headless on one adapter and model, from the display's power-on colours, and reads
// back the framebuffer for the display tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "display/screen.h"
#include "display/text.h"
#include "platform/graphics.h"
#include "platform/options.h"
#include "state/state.h"
#include "support/headless.h"

// The framebuffer as palette indices, row by row.
inline std::vector<uint8_t> screenPixels() {
    const ScreenImage image = currentScreen();
    return std::vector<uint8_t>(image.pixels, image.pixels + image.width * image.height);
}

inline int screenPixel(int x, int y) {
    const ScreenImage image = currentScreen();
    return image.pixels[y * image.width + x];
}

// A pixel of viewport vp, in coordinates relative to its top-left corner.
inline int areaPixel(int16_t vp, int x, int y) {
    return screenPixel(regions.viewports[vp].left + x, regions.viewports[vp].top + y);
}

struct ScreenPoint {
    int x, y;
};

// Screen coordinates of every pixel that differs between two pictures of the same screen.
inline std::vector<ScreenPoint> changedPixels(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after) {
    const int width = currentScreen().width;
    std::vector<ScreenPoint> changed;
    for (size_t i = 0; i < before.size(); i++)
        if (before[i] != after[i]) changed.push_back({static_cast<int>(i) % width, static_cast<int>(i) / width});
    return changed;
}

inline bool insideViewport(int16_t vp, ScreenPoint p) {
    const Viewport& v = regions.viewports[vp];
    return p.x >= v.left && p.x <= v.right && p.y >= v.top && p.y <= v.bottom;
}

inline std::string describe(const Viewport& v) {
    return "(" + std::to_string(v.left) + ", " + std::to_string(v.top) + ")-(" + std::to_string(v.right) + ", " +
           std::to_string(v.bottom) + ") clip " + std::to_string(v.clip);
}

// The 640x480 screen of model variant 1, opened afresh for every test.
class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override { openDisplay("vga", MODEL_IP); }
    void TearDown() override { closeGraphics(); }
};

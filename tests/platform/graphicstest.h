// Shared fixture of the graphics tests: opens an adapter headless and reads the picture back.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/graphics.h"
#include "platform/options.h"

// Opens graphics on the named adapter in a headless run and closes them again after the test.
class GraphicsTest : public ::testing::Test {
protected:
    PlatformOptions savedOptions = platformOptions;

    void TearDown() override {
        closeGraphics();
        platformOptions = savedOptions;
    }

    int openAdapter(const char* adapter) {
        platformOptions.headless = true;
        platformOptions.adapter = adapter;
        return openGraphics();
    }

    // The picture as palette indices, row by row.
    static std::vector<uint8_t> snapshot() {
        ScreenImage image = currentScreen();
        return std::vector<uint8_t>(image.pixels, image.pixels + image.width * image.height);
    }

    static int differingPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        int count = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); i++)
            count += a[i] != b[i];
        return count + (int)(a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
    }

    static int pixelAt(int x, int y) {
        ScreenImage image = currentScreen();
        return image.pixels[y * image.width + x];
    }

    // Screen pixels that differ from colour 0 after drawing on a cleared screen.
    struct Ink {
        int count = 0, left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    };
    static Ink inkOnScreen() {
        ScreenImage image = currentScreen();
        Ink ink;
        for (int y = 0; y < image.height; y++)
            for (int x = 0; x < image.width; x++)
                if (image.pixels[y * image.width + x]) {
                    ink.count++;
                    ink.left = std::min(ink.left, x);
                    ink.right = std::max(ink.right, x);
                    ink.top = std::min(ink.top, y);
                    ink.bottom = std::max(ink.bottom, y);
                }
        return ink;
    }
};

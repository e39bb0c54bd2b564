// The window's picture geometry (4:3 monitor, integer scales, centring) and the phosphor tint.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/windowlayout.h"

namespace {

struct FitCase {
    int screenWidth, outputWidth, outputHeight;
    WindowRect expected;
};

TEST(WindowLayout, FitsTheScreenAsA43PictureAtWholeScalesWhereTheyFit) {
    const FitCase cases[] = {
        {640, 640, 480, {0, 0, 640, 480}},          // the colour adapters at one to one
        {640, 1280, 960, {0, 0, 1280, 960}},        // twice
        {640, 1920, 1080, {320, 60, 1280, 960}},    // full HD: twice, centred, not stretched to fill
        {720, 720, 540, {0, 0, 720, 540}},          // the monochrome adapter's 348 lines fill a 4:3 tube
        {720, 800, 600, {40, 30, 720, 540}},
        {720, 2160, 1620, {0, 0, 2160, 1620}},      // three times
        {640, 1279, 959, {319, 239, 640, 480}},     // one short of twice: stays at once
        {640, 500, 500, {0, 62, 500, 375}},         // smaller than once: the largest 4:3 rectangle
        {640, 600, 300, {100, 0, 400, 300}},
        {720, 640, 480, {0, 0, 640, 480}},          // 720 wide in a 640 window
        {640, 0, 0, {0, 0, 0, 0}},
        {640, 640, 0, {0, 0, 0, 0}},
    };
    for (const FitCase& c : cases) {
        WindowRect r = fitScreenToOutput(c.screenWidth, c.outputWidth, c.outputHeight);
        SCOPED_TRACE(testing::Message() << c.screenWidth << " in " << c.outputWidth << "x" << c.outputHeight);
        EXPECT_EQ(r.x, c.expected.x);
        EXPECT_EQ(r.y, c.expected.y);
        EXPECT_EQ(r.width, c.expected.width);
        EXPECT_EQ(r.height, c.expected.height);
    }
}

TEST(WindowLayout, EveryOutputGetsACentred43PictureInsideIt) {
    for (int screenWidth : {640, 720}) {
        for (int w = 1; w <= 2600; w += 37) {
            for (int h = 1; h <= 2000; h += 41) {
                WindowRect r = fitScreenToOutput(screenWidth, w, h);
                SCOPED_TRACE(testing::Message() << screenWidth << " in " << w << "x" << h);
                ASSERT_GE(r.x, 0);
                ASSERT_GE(r.y, 0);
                ASSERT_LE(r.x + r.width, w);
                ASSERT_LE(r.y + r.height, h);
                ASSERT_LE(std::abs((w - r.width) - 2 * r.x), 1);
                ASSERT_LE(std::abs((h - r.height) - 2 * r.y), 1);
                // 4:3 to within the rounding of one pixel.
                ASSERT_LE(std::abs(r.width * 3 - r.height * 4), 4);
                // A picture as wide as the screen fits whenever the output has room for one.
                if (w >= screenWidth && h >= monitorHeight(screenWidth)) {
                    ASSERT_EQ(r.width % screenWidth, 0);
                }
            }
        }
    }
}

TEST(WindowLayout, StartScaleIsTheRequestedOneOrTheLargestThatFitsTheDesktop) {
    struct Case {
        int requested, screenWidth, boundsWidth, boundsHeight, expected;
    };
    const Case cases[] = {
        {3, 640, 800, 600, 3},       // asked for: granted even if it overflows the desktop
        {1, 720, 3840, 2160, 1},
        {0, 640, 1920, 1040, 2},     // 1440 lines would not fit
        {0, 720, 1920, 1040, 1},     // 1080 lines would not fit under a title bar
        {0, 640, 3840, 2112, 4},
        {0, 640, 800, 600, 1},
        {0, 640, 320, 200, 1},       // never below one
    };
    for (const Case& c : cases) {
        EXPECT_EQ(chooseWindowScale(c.requested, c.screenWidth, c.boundsWidth, c.boundsHeight), c.expected)
            << c.requested << " " << c.screenWidth << " on " << c.boundsWidth << "x" << c.boundsHeight;
    }
}

TEST(WindowLayout, PhosphorTintsBrightnessAndWhiteLeavesColoursAlone) {
    EXPECT_EQ(phosphorColor("white"), 0u);
    EXPECT_EQ(phosphorColor(nullptr), 0u);
    EXPECT_EQ(phosphorColor("blue"), 0u);
    uint32_t green = phosphorColor("green");
    uint32_t amber = phosphorColor("amber");
    EXPECT_EQ(green, 0x41FF00u);
    EXPECT_EQ(amber, 0xFFB000u);

    EXPECT_EQ(tintColor(0xFFFFFF, green), green);
    EXPECT_EQ(tintColor(0xFFFFFF, amber), amber);
    EXPECT_EQ(tintColor(0x000000, amber), 0x000000u);
    EXPECT_EQ(tintColor(0x808080, amber), 0x805800u);
    EXPECT_EQ(tintColor(0x123456, 0), 0x123456u);
}

}  // namespace

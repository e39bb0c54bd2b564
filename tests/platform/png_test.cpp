// Tests of screenshots: the PNG written by saveScreenshot, read back pixel by pixel.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/console.h"
#include "platform/textscreen.h"
#include "platform/graphicstest.h"
#include "platform/textfile.h"
#include "support/picture.h"
#include "support/run_program.h"
#include "support/scratch_nodes.h"

namespace {

class ScreenshotTest : public GraphicsTest {
protected:
    // A directory of its own: the cases run side by side in separate processes.
    std::string dir = makeTempDir();
    // Initialised after dir, whose value it uses, so the order of the two members matters.
    std::string file = dir + "/screenshot_test.png";
    void TearDown() override {
        // rmdir removes only an empty directory, so the file goes first. The base TearDown is
        // overridden and has to be called by name, or the graphics would stay open.
        std::remove(file.c_str());
        rmdir(dir.c_str());
        GraphicsTest::TearDown();
    }
};

TEST_F(ScreenshotTest, AColourScreenIsWrittenPixelForPixelWithTheBackgroundInEntryZero) {
    ASSERT_EQ(openAdapter("ega"), GR_OK);
    setBackgroundColor(1);
    putPixel(0, 0, 4);
    putPixel(639, 349, 15);
    putPixel(320, 100, 6);
    setColor(9);
    drawLine(10, 200, 20, 200);
    ASSERT_EQ(saveScreenshot(file.c_str()), 0);

    Picture picture = readPicture(file);
    ASSERT_EQ(picture.width, 640);
    ASSERT_EQ(picture.height, 350);
    EXPECT_EQ(picture.at(0, 0), 0xAA0000u);
    EXPECT_EQ(picture.at(639, 349), 0xFFFFFFu);
    EXPECT_EQ(picture.at(320, 100), 0xAA5500u);
    EXPECT_EQ(picture.at(15, 200), 0x5555FFu);
    EXPECT_EQ(picture.at(1, 0), 0x0000AAu);  // the background shows the colour set last
    EXPECT_EQ(picture.at(300, 300), 0x0000AAu);
    // Every pixel of the picture is the displayed colour of the screen's pixel there.
    ScreenImage screen = currentScreen();
    int mismatches = 0;
    for (int y = 0; y < 350; y++)
        for (int x = 0; x < 640; x++)
            mismatches += picture.at(x, y) != screen.palette[screen.pixels[y * 640 + x]];
    EXPECT_EQ(mismatches, 0);
}

TEST_F(ScreenshotTest, TheMonochromeScreenIsBlackAndWhiteWhateverTheBackground) {
    ASSERT_EQ(openAdapter("herc"), GR_OK);
    setBackgroundColor(4);
    putPixel(719, 0, 1);
    putPixel(5, 347, 63);
    ASSERT_EQ(saveScreenshot(file.c_str()), 0);

    Picture picture = readPicture(file);
    ASSERT_EQ(picture.width, 720);
    ASSERT_EQ(picture.height, 348);
    EXPECT_EQ(picture.at(719, 0), 0xFFFFFFu);
    EXPECT_EQ(picture.at(5, 347), 0xFFFFFFu);
    EXPECT_EQ(picture.at(0, 0), 0x000000u);
    EXPECT_EQ(picture.at(718, 0), 0x000000u);
}

TEST_F(ScreenshotTest, WhileGraphicsAreClosedTheShotIsOfTheTextConsole) {
    clearTextScreen();
    consolePrint("-");
    ASSERT_EQ(saveScreenshot(file.c_str()), 0);
    Picture picture = readPicture(file);
    ASSERT_EQ(picture.width, 720);
    ASSERT_EQ(picture.height, 400);
    // The minus sign: row 3 of the 8x8 picture, doubled to scan lines 6 and 7, in columns 1..5.
    EXPECT_EQ(picture.at(1, 6), 0xAAAAAAu);
    EXPECT_EQ(picture.at(5, 7), 0xAAAAAAu);
    EXPECT_EQ(picture.at(6, 7), 0x000000u);
    EXPECT_EQ(picture.at(1, 5), 0x000000u);
    EXPECT_EQ(picture.at(700, 390), 0x000000u);
}

TEST_F(ScreenshotTest, AFileThatCannotBeWrittenGivesMinusOne) {
    ASSERT_EQ(openAdapter("vga"), GR_OK);
    EXPECT_EQ(saveScreenshot("/nonexistent-directory/shot.png"), -1);
}

// A shot that fails part way (a full disk) leaves the file that was there; one onto a device node made here, with
// the numbers of the always-full device, leaves the node.
TEST_F(ScreenshotTest, AShotThatCannotBeWrittenLeavesWhatTheNameHeld) {
    ASSERT_EQ(openAdapter("vga"), GR_OK);
    std::FILE* old = std::fopen(file.c_str(), "wb");
    std::fputs("old picture", old);
    std::fclose(old);
    setTextFileWriteFault(100);
    EXPECT_EQ(saveScreenshot(file.c_str()), -1);
    setTextFileWriteFault(-1);
    EXPECT_EQ(readFile(file), "old picture");

    const std::string node = dir + "/full.png";
    if (!makeMemoryDeviceNode(node, DEVICE_MINOR_FULL)) GTEST_SKIP() << "device nodes cannot be made here";
    EXPECT_EQ(saveScreenshot(node.c_str()), -1);
    EXPECT_EQ(describeNode(node), "character device 1,7");
    unlink(node.c_str());
}

}  // namespace

// Tests of our graphics device: adapters, viewports and clipping, lines in both write modes, bars, pixels.
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/textscreen.h"
#include "platform/graphicstest.h"

#include <cstring>

namespace {

// Opens the graphics device on its adapters and checks what drawing leaves in the framebuffer.
// Most tests open an adapter, set device-wide state such as viewport, colour, write mode or line
// style, draw, and then read the result back through pixelAt, inkOnScreen or a whole snapshot.
// Drawing takes viewport coordinates, while those readers take screen coordinates, so expected
// positions include the viewport's origin. Exclusive-or drawing serves as a probe: a pixel that is
// missed or hit twice shows up as a difference.
struct AdapterCase {
    const char* name;
    int maxX, maxY, maxColor;
};

const AdapterCase adapters[] = {
    {"vga", 639, 479, 15},
    {"ega", 639, 349, 15},
    {"herc", 719, 347, 1},
};

TEST_F(GraphicsTest, EachAdapterOpensItsModeOnABlankScreen) {
    for (const AdapterCase& adapter : adapters) {
        SCOPED_TRACE(adapter.name);
        ASSERT_EQ(openAdapter(adapter.name), GR_OK);
        EXPECT_EQ(graphicsResult(), GR_OK);
        EXPECT_TRUE(graphicsOpen());
        EXPECT_EQ(getMaxX(), adapter.maxX);
        EXPECT_EQ(getMaxY(), adapter.maxY);
        EXPECT_EQ(getMaxColor(), adapter.maxColor);
        // Drawing starts in the highest colour of the mode, so a line is visible before setColor
        // is called.
        EXPECT_EQ(getColor(), adapter.maxColor);
        ScreenImage image = currentScreen();
        // The maxima are the last valid coordinates, one less than the size: 639 goes with a width
        // of 640.
        EXPECT_EQ(image.width, adapter.maxX + 1);
        EXPECT_EQ(image.height, adapter.maxY + 1);
        EXPECT_EQ(inkOnScreen().count, 0);
        closeGraphics();
    }
}

TEST_F(GraphicsTest, ColourAdaptersShowTheStandardPaletteAndTheBackgroundInEntryZero) {
    const uint32_t standard[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                                   0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    for (const char* name : {"vga", "ega"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(openAdapter(name), GR_OK);
        for (int i = 0; i < 16; i++)
            EXPECT_EQ(currentScreen().palette[i], standard[i]) << "entry " << i;
        // The background is a palette change, not a fill: entry 0 takes the colour of the chosen
        // entry, which keeps its own. Choosing 14 afterwards must look up yellow in the standard
        // colours, not in an altered table.
        setBackgroundColor(1);
        EXPECT_EQ(currentScreen().palette[0], 0x0000AAu);
        EXPECT_EQ(currentScreen().palette[1], 0x0000AAu);
        setBackgroundColor(14);
        EXPECT_EQ(currentScreen().palette[0], 0xFFFF55u);
        closeGraphics();
    }
}

TEST_F(GraphicsTest, MonochromeAdapterIsBlackAndWhiteWithoutAPalette) {
    ASSERT_EQ(openAdapter("herc"), GR_OK);
    // The colour request must leave both entries alone, since entry 0 stays black here.
    setBackgroundColor(1);
    EXPECT_EQ(currentScreen().palette[0], 0x000000u);
    EXPECT_EQ(currentScreen().palette[1], 0xFFFFFFu);
}

TEST_F(GraphicsTest, ColoursBeyondTheModeUseTheirLowBits) {
    struct Case {
        const char* adapter;
        int color, shown;
    };
    // The shown value is the colour masked with the highest colour of the mode: 18 & 15 is 2 on
    // vga, and 2 & 1 is 0 on herc, where the pixel stays black.
    const Case cases[] = {{"vga", 63, 15}, {"vga", 18, 2}, {"ega", 63, 15}, {"herc", 63, 1}, {"herc", 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.adapter << " colour " << c.color);
        ASSERT_EQ(openAdapter(c.adapter), GR_OK);
        setColor(c.color);
        // The mask applies when pixels are written; the setting itself is handed back unmasked.
        EXPECT_EQ(getColor(), c.color);
        // Line, pixel and bar take their colour by separate routes, so one dot is made with each,
        // with a gap between them.
        drawLine(0, 0, 0, 0);
        putPixel(2, 0, c.color);
        setFillStyle(SOLID_FILL, c.color);
        fillBar(4, 0, 4, 0);
        EXPECT_EQ(pixelAt(0, 0), c.shown);
        EXPECT_EQ(pixelAt(2, 0), c.shown);
        EXPECT_EQ(pixelAt(4, 0), c.shown);
        closeGraphics();
    }
}

TEST_F(GraphicsTest, AdapterNoneFailsWithACodeAndAMessage) {
    EXPECT_EQ(openAdapter("none"), GR_NOT_DETECTED);
    EXPECT_FALSE(graphicsOpen());
    // Reading the result clears it, so the second call gives GR_OK. The code that openAdapter
    // returned did not use it up.
    EXPECT_EQ(graphicsResult(), GR_NOT_DETECTED);
    EXPECT_EQ(graphicsResult(), GR_OK);
    EXPECT_STREQ(graphicsErrorMessage(GR_NOT_DETECTED), "Graphics hardware not detected");
}

TEST_F(GraphicsTest, AWindowWithoutADisplayFailsWithACodeAndAMessage) {
    platformOptions.headless = false;
    platformOptions.adapter = "vga";
    EXPECT_EQ(openGraphics(), GR_NO_DISPLAY);
    EXPECT_FALSE(graphicsOpen());
    // The failure is reported twice, as the return value and as a result that waits for this call.
    EXPECT_EQ(graphicsResult(), GR_NO_DISPLAY);
    EXPECT_STREQ(graphicsErrorMessage(GR_NO_DISPLAY), "No display for the graphics window");
}

TEST_F(GraphicsTest, PixelsAreRelativeToTheViewportAndClippedToIt) {
    ASSERT_EQ(openAdapter("vga"), GR_OK);
    // Both corners belong to the viewport, so it is 100 by 50 pixels and its last local pixel is
    // (99, 49), which is (199, 99) on the screen.
    setViewport(100, 50, 199, 99, 1);
    putPixel(0, 0, 4);
    putPixel(99, 49, 5);
    // These three writes miss the viewport by one pixel at the left, right and bottom edges, so
    // the ink count below stays at 2.
    putPixel(-1, 0, 6);
    putPixel(100, 49, 6);
    putPixel(0, 50, 6);
    EXPECT_EQ(pixelAt(100, 50), 4);
    EXPECT_EQ(pixelAt(199, 99), 5);
    EXPECT_EQ(getPixel(0, 0), 4);
    EXPECT_EQ(getPixel(99, 49), 5);
    EXPECT_EQ(inkOnScreen().count, 2);

    // Outside the clip rectangle a read gives 0 even where the screen has ink.
    setViewport(0, 0, 639, 479, 1);
    // With the full-screen viewport this is screen position (99, 50), directly left of the small
    // viewport, where it is local (-1, 0).
    putPixel(99, 50, 9);
    setViewport(100, 50, 199, 99, 1);
    EXPECT_EQ(getPixel(-1, 0), 0);

    // Without clipping the viewport still moves the origin, but drawing reaches the whole screen.
    setViewport(100, 50, 199, 99, 0);
    EXPECT_EQ(getPixel(-1, 0), 9);
    putPixel(200, 0, 3);
    EXPECT_EQ(pixelAt(300, 50), 3);
    putPixel(600, 0, 3);  // beyond the screen's right edge: nothing happens
    // The four are the two corner pixels, the 9 placed beside the viewport and the 3 at (300, 50).
    // Changing the viewport erases nothing.
    EXPECT_EQ(inkOnScreen().count, 4);
}

TEST_F(GraphicsTest, PixelWriteIgnoresTheWriteMode) {
    ASSERT_EQ(openAdapter("vga"), GR_OK);
    setWriteMode(XOR_PUT);
    putPixel(10, 10, 5);
    // Exclusive-or would turn the second 5 into 0, and the 3 written over 5 below into 6.
    putPixel(10, 10, 5);
    EXPECT_EQ(getPixel(10, 10), 5);
    putPixel(10, 10, 3);
    EXPECT_EQ(getPixel(10, 10), 3);
}

TEST_F(GraphicsTest, BarsIncludeTheirCornersAndFollowFillAndWriteMode) {
    ASSERT_EQ(openAdapter("vga"), GR_OK);
    setViewport(20, 30, 119, 79, 1);
    setFillStyle(SOLID_FILL, 6);
    fillBar(10, 5, 20, 10);
    Ink ink = inkOnScreen();
    // Columns 10 to 20 are 11 and rows 5 to 10 are 6, as both corners are painted. The viewport's
    // origin moves the box to (30, 35) on the screen.
    EXPECT_EQ(ink.count, 11 * 6);
    EXPECT_EQ(ink.left, 30);
    EXPECT_EQ(ink.top, 35);
    EXPECT_EQ(ink.right, 40);
    EXPECT_EQ(ink.bottom, 40);
    EXPECT_EQ(pixelAt(30, 35), 6);

    // Corners given the other way round make the same bar; exclusive-or removes it again.
    setWriteMode(XOR_PUT);
    fillBar(20, 10, 10, 5);
    EXPECT_EQ(inkOnScreen().count, 0);

    // Clipped to the viewport.
    setWriteMode(COPY_PUT);
    fillBar(-50, -50, 500, 500);
    ink = inkOnScreen();
    EXPECT_EQ(ink.count, 100 * 50);
    EXPECT_EQ(ink.left, 20);
    EXPECT_EQ(ink.top, 30);
    EXPECT_EQ(ink.right, 119);
    EXPECT_EQ(ink.bottom, 79);

    // An empty fill paints colour 0.
    setFillStyle(EMPTY_FILL, 6);
    fillBar(0, 0, 9, 9);
    // The viewport was completely filled with 5000 pixels, and the 10 by 10 bar takes 100 of them
    // back to 0.
    EXPECT_EQ(inkOnScreen().count, 100 * 50 - 100);
}

TEST_F(GraphicsTest, ClearingTakesTheViewportOrTheWholeDevice) {
    ASSERT_EQ(openAdapter("ega"), GR_OK);
    setFillStyle(SOLID_FILL, 2);
    fillBar(0, 0, 639, 349);
    setViewport(10, 10, 19, 14, 1);
    clearViewport();
    // Columns 10 to 19 and rows 10 to 14 are cleared, and the pixel at column 20 keeps its fill.
    EXPECT_EQ(inkOnScreen().count, 640 * 350 - 10 * 5);
    EXPECT_EQ(pixelAt(10, 10), 0);
    EXPECT_EQ(pixelAt(20, 10), 2);
    clearDevice();
    EXPECT_EQ(inkOnScreen().count, 0);
    putPixel(639, 349, 1);  // the full screen is the viewport again
    EXPECT_EQ(pixelAt(639, 349), 1);
}

// A screen full of different colours, so that an exclusive-or that misses or doubles a pixel shows.
void paintBusyScreen() {
    // putPixel works in viewport coordinates, so this must run while the full screen is the
    // viewport. At (2, 3) the colour is (14 + 9 + 1) & 15, which is 8.
    for (int y = 0; y <= getMaxY(); y++)
        for (int x = 0; x <= getMaxX(); x++)
            putPixel(x, y, (x * 7 + y * 3 + (x * y) % 5) & 15);
}

// The end points are in viewport coordinates and may lie outside the viewport or be negative.
struct LineCase {
    int x1, y1, x2, y2;
};

// Every octant, the axes, the diagonals, single points and lines that leave the viewport.
const LineCase lineCases[] = {
    {0, 0, 99, 0},   {0, 0, 0, 49},    {0, 0, 99, 49},   {0, 0, 49, 99},   {99, 0, 0, 49},  {0, 49, 99, 0},
    {10, 10, 13, 45}, {13, 10, 10, 45}, {5, 5, 40, 40},   {40, 5, 5, 40},   {7, 7, 7, 7},    {3, 20, 90, 23},
    {3, 23, 90, 20}, {-40, -30, 150, 90}, {-10, 25, 300, 26}, {50, -100, 51, 200}, {-500, 600, 600, -500},
};

TEST_F(GraphicsTest, ExclusiveOrLinesDrawnTwiceInEitherDirectionLeaveTheScreenAsItWas) {
    // Paired with the styles by index. The built-in styles bring their own dots, so just the last
    // entry, for USERBIT_LINE, has an effect.
    const unsigned patterns[] = {0xFFFF, 0xCCCC, 0xF878, 0xF8F8, 0xA5C3};
    const int styles[] = {SOLID_LINE, DOTTED_LINE, CENTER_LINE, DASHED_LINE, USERBIT_LINE};
    ASSERT_EQ(openAdapter("vga"), GR_OK);
    paintBusyScreen();
    setViewport(200, 100, 299, 149, 1);
    // Taken after the busy picture is complete; it stays the reference for all the lines, since
    // each pair of drawings must undo itself.
    std::vector<uint8_t> before = snapshot();
    setWriteMode(XOR_PUT);
    setColor(13);
    for (int s = 0; s < 5; s++) {
        setLineStyle(styles[s], patterns[s], NORM_WIDTH);
        for (const LineCase& l : lineCases) {
            SCOPED_TRACE(testing::Message() << "style " << styles[s] << " line " << l.x1 << "," << l.y1 << " "
                                            << l.x2 << "," << l.y2);
            drawLine(l.x1, l.y1, l.x2, l.y2);
            EXPECT_GT(differingPixels(snapshot(), before), 0);
            // Going back from the other end must hit the same pixels with the same pattern phase.
            // A slope rounded differently, or a pattern started at the other end, would leave
            // remnants.
            drawLine(l.x2, l.y2, l.x1, l.y1);
            EXPECT_EQ(differingPixels(snapshot(), before), 0);
        }
    }
}

TEST_F(GraphicsTest, ASolidLineSetsEachOfItsPixelsOnceAndStaysInItsBox) {
    ASSERT_EQ(openAdapter("vga"), GR_OK);
    // On a black screen exclusive-or makes a pixel that is set twice vanish, which lowers the ink
    // count. Copy mode would hide it.
    setWriteMode(XOR_PUT);
    setColor(15);
    for (const LineCase& l : lineCases) {
        if (l.x1 < 0 || l.y1 < 0 || l.x2 < 0 || l.y2 < 0)
            continue;  // the clipped ones have their own test
        SCOPED_TRACE(testing::Message() << l.x1 << "," << l.y1 << " " << l.x2 << "," << l.y2);
        clearDevice();
        drawLine(l.x1, l.y1, l.x2, l.y2);
        Ink ink = inkOnScreen();
        // A line has one pixel per step along its longer axis, plus the first: from (13, 10) to
        // (10, 45) that is max(3, 35) + 1 = 36. A single point gives 1.
        EXPECT_EQ(ink.count, std::max(std::abs(l.x2 - l.x1), std::abs(l.y2 - l.y1)) + 1);
        EXPECT_EQ(ink.left, std::min(l.x1, l.x2));
        EXPECT_EQ(ink.right, std::max(l.x1, l.x2));
        EXPECT_EQ(ink.top, std::min(l.y1, l.y2));
        EXPECT_EQ(ink.bottom, std::max(l.y1, l.y2));
        EXPECT_EQ(pixelAt(l.x1, l.y1), 15);
        EXPECT_EQ(pixelAt(l.x2, l.y2), 15);
    }
}

TEST_F(GraphicsTest, ClippedLinesSetExactlyTheVisiblePixelsOfTheWholeLine) {
    ASSERT_EQ(openAdapter("vga"), GR_OK);
    // A dashed line also shows whether the pattern keeps its phase when the visible part begins in
    // the middle of the line. The pattern argument is ignored for this style.
    setLineStyle(DASHED_LINE, 0, NORM_WIDTH);
    const int left = 300, top = 200, right = 399, bottom = 249;
    for (const LineCase& l : lineCases) {
        SCOPED_TRACE(testing::Message() << l.x1 << "," << l.y1 << " " << l.x2 << "," << l.y2);
        // The whole line on an unclipped screen, then the same line clipped to a viewport.
        clearDevice();
        // clearDevice brings back the full-screen viewport, so the viewport has to be set again
        // after each clear. Both drawings use the same origin and so aim at the same screen
        // pixels.
        setViewport(left, top, right, bottom, 0);
        drawLine(l.x1, l.y1, l.x2, l.y2);
        std::vector<uint8_t> whole = snapshot();
        clearDevice();
        setViewport(left, top, right, bottom, 1);
        drawLine(l.x1, l.y1, l.x2, l.y2);
        std::vector<uint8_t> clipped = snapshot();
        for (int y = 0; y < 480; y++)
            for (int x = 0; x < 640; x++) {
                bool inside = x >= left && x <= right && y >= top && y <= bottom;
                // Inside the rectangle the two pictures must agree, gaps in the dashes included;
                // outside it the clipped one must be black.
                ASSERT_EQ(clipped[y * 640 + x], inside ? whole[y * 640 + x] : 0) << x << "," << y;
            }
    }
}

TEST_F(GraphicsTest, LineStylesRepeatTheirSixteenBitPattern) {
    struct Case {
        int style;
        unsigned pattern;
        const char* dots;  // the first 32 pixels of a horizontal line
    };
    // Bit 15 is the leftmost dot and the pattern repeats after 16 pixels: 0x8001 sets dots 0 and
    // 15, then 16 and 31. The built-in styles are given pattern 0 and still show their dots, so
    // that argument counts just for USERBIT_LINE.
    const Case cases[] = {
        {SOLID_LINE, 0, "################################"},
        {DOTTED_LINE, 0, "##..##..##..##..##..##..##..##.."},
        {DASHED_LINE, 0, "#####...#####...#####...#####..."},
        {CENTER_LINE, 0, "#####....####...#####....####..."},
        {USERBIT_LINE, 0x8001, "#..............##..............#"},
    };
    ASSERT_EQ(openAdapter("vga"), GR_OK);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dots);
        clearDevice();
        setLineStyle(c.style, c.pattern, NORM_WIDTH);
        EXPECT_EQ(getLineSettings().style, c.style);
        // Drawn from the right end, the pattern still starts at the left end.
        drawLine(31, 5, 0, 5);
        std::string dots;
        for (int x = 0; x < 32; x++)
            dots += pixelAt(x, 5) ? '#' : '.';
        EXPECT_EQ(dots, c.dots);
    }
}

TEST_F(GraphicsTest, TheScreenShowsTheTextConsoleWhileGraphicsAreClosed) {
    // Clearing first puts the H in the top left cell, on which the pixel positions below depend.
    clearTextScreen();
    consolePrint("H");
    uint64_t generation = screenGeneration();
    ScreenImage text = currentScreen();
    ASSERT_EQ(text.width, 720);
    ASSERT_EQ(text.height, 400);
    // The H of the first cell: its left stroke runs down column 1, doubled rows 0..13; the cursor waits in the
    // next cell on scan lines 13 and 14.
    EXPECT_EQ(text.pixels[0 * 720 + 1], 7);
    EXPECT_EQ(text.pixels[13 * 720 + 1], 7);
    EXPECT_EQ(text.pixels[14 * 720 + 1], 0);
    EXPECT_EQ(text.pixels[6 * 720 + 3], 7);  // the bar of the H
    EXPECT_EQ(text.pixels[0 * 720 + 3], 0);
    // The next cell starts at column 9. The cursor is lit on row 13 but not on row 12, where the
    // cell is still blank.
    EXPECT_EQ(text.pixels[13 * 720 + 9], 7);
    EXPECT_EQ(text.pixels[12 * 720 + 9], 0);
    EXPECT_EQ(text.palette[7], 0xAAAAAAu);
    EXPECT_EQ(text.palette[0], 0x000000u);

    ASSERT_EQ(openAdapter("vga"), GR_OK);
    // The generation has to change when the screen switches to graphics and again when a pixel is
    // drawn, so it is read afresh between the two checks.
    EXPECT_NE(screenGeneration(), generation);
    EXPECT_EQ(currentScreen().width, 640);
    generation = screenGeneration();
    putPixel(0, 0, 1);
    EXPECT_NE(screenGeneration(), generation);
    closeGraphics();
    // Closing brings back the text screen with its own width.
    EXPECT_EQ(currentScreen().width, 720);
}

}  // namespace

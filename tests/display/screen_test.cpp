// Graphics start-up: the viewport layout per adapter, the colour rules, the text styles, the frames and the
// graticule, and the failure to open graphics.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "display/trace.h"
#include "display_fixture.h"
#include "support/run_program.h"

namespace {

// Compares the global screen and regions records, and the framebuffer itself, with expected values
// once a display is open. The plain tests open and close graphics themselves, while those built on
// DisplayTest start with a display already up. screenPixel takes absolute positions and areaPixel
// positions within a region, whose right and bottom edges belong to it, so a width of 500 spans
// columns 0 to 500. The graticule tests depend on the write mode, because copied lines stay
// visible where they cross and exclusive-or lines cancel. The last test runs the whole program
// with no adapter.
TEST(ScreenLayout, ViewportsFollowTheResolutionOfEachAdapter) {
    const struct {
        const char* adapter;
        int16_t flags;
        // The first four numbers are left, top, right and bottom. On vga the trace area is 569 -
        // 69 = 500 wide and 473 - 233 = 240 high, and the other adapters keep that size at a
        // different offset.
        Viewport expected[6];  // TraceArea .. MeasurementArea on model variant 1
    } cases[] = {
        {"vga", 0, {{69, 233, 569, 473, 1}, {3, 3, 636, 225, 1}, {3, 233, 65, 473, 1}, {450, 3, 636, 225, 1},
                    {573, 233, 636, 473, 1}, {319, 33, 636, 185, 1}}},
        {"ega", SIZE_SHORT, {{69, 103, 569, 343, 1}, {3, 3, 636, 95, 1}, {3, 103, 65, 343, 1}, {450, 3, 636, 95, 1},
                    {573, 103, 636, 343, 1}, {319, 21, 636, 80, 1}}},
        {"herc", SIZE_SHORT, {{109, 101, 609, 341, 1}, {3, 3, 716, 93, 1}, {3, 101, 105, 341, 1}, {490, 3, 716, 93, 1},
                     {613, 101, 716, 341, 1}, {359, 21, 716, 78, 1}}},
    };
    for (const auto& c : cases) {
        for (int16_t model = MODEL_I; model <= MODEL_IP; model++) {
            SCOPED_TRACE(std::string(c.adapter) + " model " + std::to_string(model));
            openDisplay(c.adapter, model);
            EXPECT_EQ(screen.sizeFlags, c.flags);
            EXPECT_EQ(screen.traceWidth, 500);
            EXPECT_EQ(screen.traceHeight, 240);
            for (int16_t vp = 0; vp < 6; vp++) {
                const bool panel = vp == ParameterPanel || vp == CursorPanel;
                // Model 0 must leave both panel entries all zero. From the second adapter on, the
                // previous pass ended with a model that had filled them, so stale values would
                // show up here.
                const Viewport expected = (panel && model == 0) ? Viewport{0, 0, 0, 0, 0} : c.expected[vp];
                EXPECT_EQ(describe(regions.viewports[vp]), describe(expected)) << "viewport " << vp;
            }
            EXPECT_EQ(describe(regions.viewports[FullScreen]), describe({0, 0, screen.maxX, screen.maxY, 1}));
            closeGraphics();
        }
    }
}

// On herc the highest usable colour is 1, so trace 15 and grid 7 both come down to 1. A background
// of 1 would then hide the trace, hence the 0.
TEST(ScreenLayout, ColoursAreClampedToTheModeAndTheBackgroundFallsBackToBlack) {
    const struct {
        const char* adapter;
        int16_t black;
        int16_t trace, grid, background;
        uint32_t shownBackground;   // what palette entry 0 shows
    } cases[] = {
        {"vga", 0, 15, 7, 1, 0x0000AA},
        {"vga", 1, 15, 7, 0, 0x000000},
        {"ega", 1, 15, 7, 0, 0x000000},
        {"herc", 0, 1, 1, 0, 0x000000},     // the background equals the trace colour: text falls back to 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.adapter) + (c.black ? " black" : ""));
        openDisplay(c.adapter, MODEL_IP, c.black);
        EXPECT_EQ(screen.traceColor, c.trace);
        EXPECT_EQ(screen.gridColor, c.grid);
        EXPECT_EQ(screen.backgroundColor, c.background);
        // This colour keeps its 63 even on herc, so it takes no part in the clamping.
        EXPECT_EQ(screen.panelTextColor, 63);
        // The background is shown through palette entry 0, so an empty pixel still reads 0 when
        // backgroundColor is 1.
        EXPECT_EQ(currentScreen().palette[0], c.shownBackground);
        closeGraphics();
    }
}

// SIZE_NARROW takes precedence: its four rows expect the same fonts and sizes whichever short
// flags come with it. SIZE_SHORT alone selects the small font.
TEST(ScreenLayout, TextStylesFollowTheScreenSizeAndNeverMeasureZero) {
    const struct {
        int16_t flags;
        int16_t font[3], size[3], drop[3];
    } cases[] = {
        {0, {TRIPLEX_FONT, COMPLEX_FONT, SMALL_FONT}, {2, 1, 4}, {4, 5, 2}},
        {SIZE_SHORT, {SMALL_FONT, SMALL_FONT, SMALL_FONT}, {6, 4, 4}, {4, 2, 2}},
        {SIZE_NARROW, {DEFAULT_FONT, DEFAULT_FONT, DEFAULT_FONT}, {2, 1, 1}, {3, 2, 2}},
        {SIZE_NARROW | SIZE_VERY_SHORT, {DEFAULT_FONT, DEFAULT_FONT, DEFAULT_FONT}, {2, 1, 1}, {3, 2, 2}},
        {SIZE_NARROW | SIZE_SHORT, {DEFAULT_FONT, DEFAULT_FONT, DEFAULT_FONT}, {2, 1, 1}, {3, 2, 2}},
        {SIZE_NARROW | SIZE_VERY_SHORT | SIZE_SHORT, {DEFAULT_FONT, DEFAULT_FONT, DEFAULT_FONT}, {2, 1, 1}, {3, 2, 2}},
    };
    openDisplay("vga", MODEL_I);
    for (const auto& c : cases) {
        // Overwriting the flags after opening lets one display serve all the rows. The styles have
        // to be measured again after each change.
        screen.sizeFlags = c.flags;
        measureTextStyles();
        for (int s = 0; s < 3; s++) {
            SCOPED_TRACE("flags " + std::to_string(c.flags) + " style " + std::to_string(s));
            EXPECT_EQ(regions.textStyles[s].font, c.font[s]);
            EXPECT_EQ(regions.textStyles[s].charSize, c.size[s]);
            EXPECT_EQ(regions.textStyles[s].fillDrop, c.drop[s]);
            EXPECT_EQ(regions.textStyles[s].vertJustify, TOP_TEXT);
            // setupTextGrid derives its rows and columns from these cell sizes, so a zero would
            // leave it nothing to divide by.
            EXPECT_GT(regions.textStyles[s].cellWidth, 0);
            EXPECT_GT(regions.textStyles[s].cellHeight, 0);
        }
    }
    closeGraphics();
}

TEST_F(DisplayTest, FramesLieOnePixelOutsideTheirRegions) {
    for (int16_t vp : {TraceArea, ReadoutArea, ParameterPanel, CursorPanel}) {
        const Viewport& v = regions.viewports[vp];
        // For the vga trace area the two corners are (68, 232) and (570, 474). The point halfway
        // down the left side shows that the edge between them is drawn too.
        EXPECT_EQ(screenPixel(v.left - 1, v.top - 1), screen.gridColor) << vp;
        EXPECT_EQ(screenPixel(v.right + 1, v.bottom + 1), screen.gridColor) << vp;
        EXPECT_EQ(screenPixel(v.left - 1, (v.top + v.bottom) / 2), screen.gridColor) << vp;
    }
}

TEST(ScreenFrame, ModelZeroFramesNoSidePanels) {
    openDisplay("vga", MODEL_I);
    EXPECT_EQ(screenPixel(2, 232), 0);      // where the parameter panel's frame would start
    EXPECT_EQ(screenPixel(637, 240), 0);    // the cursor panel's right frame
    // The trace area's own frame corner proves that frames were drawn, so the two zeros above mean
    // absent panels and not a blank screen.
    EXPECT_EQ(screenPixel(68, 232), screen.gridColor);
    closeGraphics();
}

// With 500 by 240, a division is 50 by 40 pixels and lines lie on its last pixel: columns 49, 99
// and on to 449, rows 39 to 199. Five ticks per division put them at columns 9, 19, ... and rows
// 7, 15, .... They reach two pixels to each side of the centre lines, row 119 and column 249.
TEST_F(DisplayTest, GraticuleHasDivisionLinesAndCentreTicks) {
    const struct {
        int x, y;
        bool set;
    } points[] = {
        {49, 0, true},   {49, 240, true}, {449, 100, true},  // vertical division lines
        {0, 39, true},   {500, 199, true},                   // horizontal division lines
        {9, 117, true},  {9, 121, true},  {9, 116, false}, {9, 122, false},   // a tick across the middle row
        {247, 7, true},  {251, 7, true},  {246, 7, false}, {252, 7, false},   // a tick across the middle column
        {10, 10, false}, {50, 40, false},
    };
    for (const auto& p : points)
        EXPECT_EQ(areaPixel(TraceArea, p.x, p.y), p.set ? screen.gridColor : 0) << p.x << ", " << p.y;
}

TEST_F(DisplayTest, GraticuleRedrawnByExclusiveOrCancelsItsCrossings) {
    const struct {
        int x, y;
    } crossings[] = {{249, 119}, {49, 39}, {9, 119}, {49, 118}};
    for (const auto& p : crossings) EXPECT_EQ(areaPixel(TraceArea, p.x, p.y), screen.gridColor) << p.x << ", " << p.y;
    setColor(screen.gridColor);
    // The area is emptied first, so a pixel drawn once shows the grid colour and one drawn an even
    // number of times shows 0. At (49, 39) two lines meet; at (249, 119) two lines and two ticks
    // do.
    drawGraticule();
    for (const auto& p : crossings) EXPECT_EQ(areaPixel(TraceArea, p.x, p.y), 0) << p.x << ", " << p.y;
    EXPECT_EQ(areaPixel(TraceArea, 9, 118), screen.gridColor);     // a tick pixel off the line
    EXPECT_EQ(areaPixel(TraceArea, 49, 100), screen.gridColor);    // a line pixel off the ticks
}

TEST_F(DisplayTest, AHalfSizeTraceAreaKeepsTenDivisionsOfFiveTicks) {
    screen.traceWidth = 250;
    screen.traceHeight = 120;
    clearDevice();
    setColor(screen.gridColor);
    drawGraticule();
    std::vector<int> columns, rows;
    // Row 10 falls between the ticks at rows 7 and 11, and column 10 between those at 9 and 14, so
    // these scans meet division lines only.
    for (int x = 0; x <= 250; x++)
        if (areaPixel(TraceArea, x, 10) == screen.gridColor) columns.push_back(x);
    for (int y = 0; y <= 120; y++)
        if (areaPixel(TraceArea, 10, y) == screen.gridColor) rows.push_back(y);
    EXPECT_EQ(columns, (std::vector<int>{24, 49, 74, 99, 124, 149, 174, 199, 224}));
    EXPECT_EQ(rows, (std::vector<int>{19, 39, 59, 79, 99}));
    // Ticks every 5 pixels across the middle row (58..60) and every 4 down the middle column (123..125); every
    // fifth falls on a division line and cancels there.
    for (int i = 1; i <= 49; i++) EXPECT_EQ(areaPixel(TraceArea, 5 * i - 1, 58), i % 5 ? screen.gridColor : 0) << i;
    // Column 123 lies beside the centre line at 124, where only tick ends and horizontal lines can
    // show.
    for (int j = 1; j <= 29; j++) EXPECT_EQ(areaPixel(TraceArea, 123, 4 * j - 1), j % 5 ? screen.gridColor : 0) << j;
    EXPECT_EQ(areaPixel(TraceArea, 4, 57), 0);
    EXPECT_EQ(areaPixel(TraceArea, 122, 3), 0);
}

TEST_F(DisplayTest, GraticuleLeavesTheRowAboveTheAreaAlone) {
    // This also wipes the frame, which occupies the very row tested below.
    clearDevice();
    drawGraticule();
    const Viewport& t = regions.viewports[TraceArea];
    for (int x = t.left; x <= t.right; x++) ASSERT_EQ(screenPixel(x, t.top - 1), 0) << x;
    EXPECT_EQ(areaPixel(TraceArea, 0, 39), screen.gridColor);
}

TEST_F(DisplayTest, GraticuleMarksEveryPlottedPositionEmpty) {
    // memset fills bytes, so the junk need not read as 17 in a wider element; it only has to
    // differ from NO_POINT.
    memset(tracePlot.plottedY, 17, sizeof tracePlot.plottedY);
    drawGraticule();
    for (int slot = 0; slot < TRACE_SLOTS; slot++)
        for (int i = 0; i < TRACE_POSITIONS; i++) ASSERT_EQ(tracePlot.plottedY[slot][i], NO_POINT) << slot << " " << i;
}

TEST_F(DisplayTest, ScreenFrameTellsTheSpectrumThatTheAreaWasCleared) {
    for (int16_t mode : {DRAW_GRATICULE_AND_STYLES, DRAW_WHOLE_FRAME}) {
        // Reset on each pass, or the 1 left by the first mode would hide a second mode that sets
        // nothing. drawSpectrum relies on this flag to rebuild its scale.
        state.spectrumFrameDirty = 0;
        drawScreenFrame(mode);
        EXPECT_EQ(state.spectrumFrameDirty, 1) << mode;
    }
}

TEST(ScreenStart, WithoutGraphicsTheProgramSaysSoAndHaltsWith255) {
    const std::string dir = makeTempDir();
    const ProgramRun run = runProgram({"--headless", "--adapter=none", "--keys=1x"}, dir);
    EXPECT_EQ(run.status, 255) << run.err;
    // The reason is taken from graphicsErrorMessage, so the test fixes the framing of the message
    // and not the library's wording.
    const std::string expected =
        std::string("Graphics error: ") + graphicsErrorMessage(GR_NOT_DETECTED) + "\nPress any key to halt:";
    EXPECT_NE(run.out.find(expected), std::string::npos) << run.out;
}

}  // namespace

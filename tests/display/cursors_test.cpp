// The cursor lines on the trace area, their readouts in both views, the panel highlight and the redraw service.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "display/cursors.h"
#include "display/screen.h"
#include "display/spectrumdisplay.h"
#include "display/text.h"
#include "platform/graphics.h"
#include "platform/options.h"
#include "state/state.h"
#include "support/headless.h"
#include "support/picture.h"
#include "support/run_program.h"

namespace {

constexpr int16_t LEFT = 1, RIGHT = -1, PAGE_UP = 10, PAGE_DOWN = -10;   // key steps as the keys pass them
constexpr int16_t VOLTS1 = 6, TIME1 = 7, VOLTS2 = 8, TIME2 = 9;           // items; dB and Hz in the spectrum

struct Pixel {
    int x, y;
};

// A model 1 screen on the VGA adapter, headless, with the cursor panel set up and every line hidden.
class CursorTest : public ::testing::Test {
protected:
    PlatformOptions savedOptions = platformOptions;

    void SetUp() override {
        for (CursorLine& line : cursors.lines) line.pos = -1;
        openDisplay("vga", MODEL_IP);
        setupCursorPanel();
    }

    void TearDown() override {
        closeGraphics();
        platformOptions = savedOptions;
    }

    static std::vector<uint8_t> snapshot() {
        ScreenImage image = currentScreen();
        return std::vector<uint8_t>(image.pixels, image.pixels + image.width * image.height);
    }

    // Pixels of the trace area (in its own coordinates) that differ from an earlier snapshot.
    static std::vector<Pixel> traceAreaChanges(const std::vector<uint8_t>& before) {
        ScreenImage image = currentScreen();
        const Viewport& area = regions.viewports[TraceArea];
        std::vector<Pixel> changes;
        for (int y = area.top; y <= area.bottom; y++)
            for (int x = area.left; x <= area.right; x++)
                if (image.pixels[y * image.width + x] != before[y * image.width + x])
                    changes.push_back({x - area.left, y - area.top});
        return changes;
    }

    // The bands of the panel that carry the four line labels, as the user sees them. Erase bars and the
    // cleared background are different palette entries of the same colour, so colours are compared.
    static std::vector<uint32_t> labelBandColours() {
        ScreenImage image = currentScreen();
        const Viewport& panel = regions.viewports[CursorPanel];
        const int cellHeight = regions.textStyles[screen.panelTextStyle].cellHeight;
        std::vector<uint32_t> colours;
        for (int row : {3, 6, 9, 12})
            for (int y = panel.top + row * cellHeight; y < panel.top + (row + 1) * cellHeight; y++)
                for (int x = panel.left; x <= panel.right; x++)
                    colours.push_back(image.palette[image.pixels[y * image.width + x]]);
        return colours;
    }

    // True when every change lies on the line's row or column and there are at least minimum of them.
    static bool changesOnlyOn(const std::vector<Pixel>& changes, int pos, bool vertical, size_t minimum) {
        if (changes.size() < minimum) return false;
        for (const Pixel& p : changes)
            if ((vertical ? p.x : p.y) != pos) return false;
        return true;
    }
};

TEST_F(CursorTest, GeometryComesFromTheTraceArea) {
    const struct {
        int line;
        int16_t from, to, minPos, maxPos, lineStyle, vertical;
    } cases[] = {
        {0, 0, 500, 0, 240, SOLID_LINE, 0},   {1, 0, 240, 0, 500, SOLID_LINE, 1},
        {2, 0, 500, 0, 240, DASHED_LINE, 0},  {3, 0, 240, 0, 500, DASHED_LINE, 1},
        {4, 90, 500, 0, 240, SOLID_LINE, 0},  {5, 0, 215, 90, 470, SOLID_LINE, 1},
        {6, 90, 500, 0, 240, DASHED_LINE, 0}, {7, 0, 215, 90, 470, DASHED_LINE, 1},
    };
    for (const auto& c : cases) {
        const CursorLine& line = cursors.lines[c.line];
        EXPECT_EQ(line.from, c.from) << c.line;
        EXPECT_EQ(line.to, c.to) << c.line;
        EXPECT_EQ(line.minPos, c.minPos) << c.line;
        EXPECT_EQ(line.maxPos, c.maxPos) << c.line;
        EXPECT_EQ(line.lineStyle, c.lineStyle) << c.line;
        EXPECT_EQ(line.vertical, c.vertical) << c.line;
    }
}

// One key step on a hidden line: it shows one step past its minimum, or stays hidden and draws nothing.
TEST_F(CursorTest, AHiddenLineAppearsOneStepPastItsMinimum) {
    const struct {
        int16_t spectrum, item, keyStep, pos;   // pos after the step; below the minimum means hidden
    } cases[] = {
        {0, TIME1, RIGHT, 1},      {0, TIME1, LEFT, -1},      {0, VOLTS1, LEFT, 1},
        {0, VOLTS2, RIGHT, -1},    {0, TIME2, PAGE_DOWN, 10}, {0, VOLTS1, PAGE_UP, 10},
        {1, TIME1, RIGHT, 91},     {1, TIME2, LEFT, -1},      {1, VOLTS1, LEFT, 1},
    };
    for (const auto& c : cases) {
        state.spectrumMode = c.spectrum;
        setupCursorPanel();
        CursorLine& line = cursors.lines[c.item - 6 + 4 * c.spectrum];
        line.pos = -1;
        std::vector<uint8_t> before = snapshot();
        adjustCursor(c.item, c.keyStep);
        EXPECT_EQ(line.pos, c.pos) << c.spectrum << " " << c.item << " " << c.keyStep;
        std::vector<Pixel> changes = traceAreaChanges(before);
        if (c.pos < line.minPos)
            EXPECT_TRUE(changes.empty()) << c.item;
        else
            EXPECT_TRUE(changesOnlyOn(changes, c.pos, line.vertical == 1, 50)) << c.item << " " << changes.size();
    }
}

// A line walked down to its minimum, hidden, pushed further, and brought back, with the screen checked after
// every step against the picture without lines.
TEST_F(CursorTest, StepsBelowTheMinimumHideAndMovesLeaveNothingBehind) {
    const struct {
        int16_t spectrum, item, keyStep, pos;   // pos after the step
    } steps[] = {
        {0, TIME1, RIGHT, 1},  {0, TIME1, LEFT, 0},  {0, TIME1, LEFT, -1},  {0, TIME1, LEFT, -1},
        {0, TIME1, RIGHT, 1},  {0, TIME1, LEFT, 0},  {0, TIME1, RIGHT, 1},  {0, TIME1, PAGE_UP, 1},
        {0, TIME1, LEFT, 0},   {0, TIME1, LEFT, -1},
        {0, VOLTS2, LEFT, 1},  {0, VOLTS2, RIGHT, 0}, {0, VOLTS2, PAGE_DOWN, 0}, {0, VOLTS2, RIGHT, -1},
        {1, TIME2, RIGHT, 91}, {1, TIME2, LEFT, 90}, {1, TIME2, LEFT, 89},  {1, TIME2, LEFT, 89},
    };
    std::vector<uint8_t> bare[2];
    for (int16_t view : {0, 1}) {
        state.spectrumMode = view;
        setupCursorPanel();
        bare[view] = snapshot();
    }
    int16_t view = -1;
    for (const auto& s : steps) {
        if (s.spectrum != view) {
            view = s.spectrum;
            state.spectrumMode = view;
            setupCursorPanel();
        }
        const CursorLine& line = cursors.lines[s.item - 6 + 4 * view];
        adjustCursor(s.item, s.keyStep);
        EXPECT_EQ(line.pos, s.pos) << s.item << " " << s.keyStep;
        std::vector<Pixel> changes = traceAreaChanges(bare[view]);
        if (s.pos < line.minPos)
            EXPECT_TRUE(changes.empty()) << s.item << " " << s.pos << " " << changes.size();
        else
            EXPECT_TRUE(changesOnlyOn(changes, s.pos, line.vertical == 1, 50)) << s.item << " " << s.pos;
    }
}

TEST_F(CursorTest, MovesPastTheMaximumAreRefused) {
    CursorLine& time1 = cursors.lines[1];
    time1.pos = 495;
    adjustCursor(TIME1, PAGE_DOWN);
    EXPECT_EQ(time1.pos, 495);
    for (int i = 0; i < 5; i++) adjustCursor(TIME1, RIGHT);
    EXPECT_EQ(time1.pos, 500);
    adjustCursor(TIME1, RIGHT);
    EXPECT_EQ(time1.pos, 500);
    CursorLine& volts1 = cursors.lines[0];
    volts1.pos = 240;
    adjustCursor(VOLTS1, LEFT);
    EXPECT_EQ(volts1.pos, 240);
}

TEST_F(CursorTest, SignalReadoutsInEveryFormat) {
    const struct {
        int16_t voltScale, vertOffset, timeScale, timeDivisor;
        int16_t volts1, time1, volts2, time2;   // line positions, -1 hidden
        const char* texts[CURSOR_TEXT_COUNT];
    } cases[] = {
        // 1 V/div: row 0 is level 126, row 120 level -1; a line on row 0 counts as absent for delta V.
        {3, 0, 9, 1, 0, -1, 120, -1, {"  2.930", "  0.00000", "- 0.023", "  0.00000", "  0.000", "  0.00000",
                                      "     0.000"}},
        // 200 us/div: 4000 ns a sample, column 250 is 1 ms.
        {3, 0, 18, 1, -1, 250, -1, -1, {" 31.999", "  0.00100", " 31.999", "  0.00000", "  0.000", "  0.00000",
                                        "     0.000"}},
        // The same with an expansion by two halves the time.
        {3, 0, 18, 2, -1, 250, -1, -1, {" 31.999", "  0.00050", " 31.999", "  0.00000", "  0.000", "  0.00000",
                                        "     0.000"}},
        // 500 us/div, columns 100 and 300; 100 mV/div rows 38 and 240 are 200 mV and -300 mV.
        {6, 0, 16, 1, 38, 100, 240, 300, {"  0.200", "  0.00100", "- 0.300", "  0.00300", "  0.500", "  0.00200",
                                          "   250.000"}},
        // The second line above the first gives a negative difference; the slope stays a magnitude.
        {6, 0, 16, 1, 240, 300, 38, 100, {"- 0.300", "  0.00300", "  0.200", "  0.00100", "- 0.500", "  0.00200",
                                          "   250.000"}},
        // The vertical position moves the level: row 120 with offset -10 is level 9.
        {3, -10, 9, 1, 120, -1, -1, -1, {"  0.209", "  0.00000", " 31.999", "  0.00000", "  0.000", "  0.00000",
                                         "     0.000"}},
        // 100 s/div: 2 s a sample, brought to 10 us units before the product; column 250 is 500 s.
        {3, 0, 0, 1, -1, 250, -1, 1, {" 31.999", "500.00000", " 31.999", "  2.00000", "  0.000", "498.00000",
                                      "     0.000"}},
        // 10 V/div rows 1 and 239 at 5 ms/div, columns 1 and 2: a slope whose product needs more than 32 bits.
        {0, 0, 13, 1, 1, 1, 239, 2, {" 29.069", "  0.00010", "-29.534", "  0.00020", " 58.603", "  0.00010",
                                     " 586030.000"}},
        // At 2 ms/div the slope would not fit the value's text: it stops at the largest that does.
        {0, 0, 14, 1, 1, 1, 239, 2, {" 29.069", "  0.00004", "-29.534", "  0.00008", " 58.603", "  0.00004",
                                     " 999999.999"}},
    };
    for (const auto& c : cases) {
        state.voltScale = c.voltScale;
        state.vertOffset = c.vertOffset;
        state.timeScale = c.timeScale;
        state.timeDivisor = c.timeDivisor;
        cursors.lines[0].pos = c.volts1;
        cursors.lines[1].pos = c.time1;
        cursors.lines[2].pos = c.volts2;
        cursors.lines[3].pos = c.time2;
        computeCursorReadouts();
        for (int i = 0; i < CURSOR_TEXT_COUNT; i++)
            EXPECT_STREQ(cursors.text[i], c.texts[i]) << "case " << (&c - cases) << " value " << i;
    }
}

TEST_F(CursorTest, SignalReadoutValuesKeepTheirUnits) {
    state.voltScale = 3;
    state.timeScale = 18;
    cursors.lines[0].pos = 0;
    cursors.lines[1].pos = 250;
    computeCursorReadouts();
    EXPECT_EQ(cursors.volts1, 2930);
    EXPECT_EQ(cursors.volts2, 31999);
    EXPECT_EQ(cursors.time1, 100);
    EXPECT_EQ(cursors.time2, 0);
}

TEST_F(CursorTest, SpectrumReadoutsAtAKnownScale) {
    state.spectrumMode = 1;
    setupCursorPanel();
    spectrumPlot.plotHeight = 214;
    spectrumPlot.scaleUpperDb = 50;
    const struct {
        int16_t timeScale;
        int16_t db1, hz1, db2, hz2;     // line positions
        const char* texts[4];
        int16_t cursorDb1;
        int32_t cursorHz1;
    } cases[] = {
        // Half the sampling rate lies at column 470: 100 kHz at 250 us/div, a product beyond 32 bits.
        {17, 107, 470, -1, 90, {" 25.00", "100000.00", "  0.00", "    0.00"}, 2500, 10000000},
        // 1 ms/div: 25 kHz at the right, 12.5 kHz half way; the bottom row is the full span.
        {15, 214, 280, 0, 89, {" 50.00", "12500.00", "  0.00", "    0.00"}, 5000, 1250000},
        // 100 ms/div: the span is 250 Hz; column 91 is one of 380 steps.
        {9, 1, 91, 240, 470, {"  0.23", "    0.65", " 56.07", "  250.00"}, 23, 65},
    };
    for (const auto& c : cases) {
        state.timeScale = c.timeScale;
        cursors.lines[4].pos = c.db1;
        cursors.lines[5].pos = c.hz1;
        cursors.lines[6].pos = c.db2;
        cursors.lines[7].pos = c.hz2;
        computeCursorReadouts();
        for (int i = 0; i < 4; i++) EXPECT_STREQ(cursors.text[i], c.texts[i]) << c.timeScale << " value " << i;
        EXPECT_EQ(cursors.db1, c.cursorDb1) << c.timeScale;
        EXPECT_EQ(cursors.hz1, c.cursorHz1) << c.timeScale;
    }
}

TEST_F(CursorTest, SampleIntervalsInNanoseconds) {
    EXPECT_EQ(sampleIntervalNs[0], 2000000000u);
    EXPECT_EQ(sampleIntervalNs[16], 10000u);
    EXPECT_EQ(sampleIntervalNs[18], 4000u);
}

TEST_F(CursorTest, HighlightFollowsTheCursorItemsOnly) {
    const struct {
        int16_t item, highlighted;
    } cases[] = {{6, 6}, {9, 9}, {5, 0}, {7, 7}, {10, 0}, {0, 0}};
    for (const auto& c : cases) {
        highlightCursorItem(c.item);
        EXPECT_EQ(cursors.highlighted, c.highlighted) << c.item;
    }
}

// The labels look the same after a trip through the spectrum view as when drawn fresh with the same item.
TEST_F(CursorTest, ALabelInvertedBeforeAViewChangeComesBackRightAfterIt) {
    cursors.lines[0].pos = 30;
    state.selectedItem = VOLTS1;
    redrawCursorPanel();
    std::vector<uint32_t> fresh = labelBandColours();
    EXPECT_EQ(cursors.highlighted, VOLTS1);
    for (int16_t view : {1, 0}) {
        state.spectrumMode = view;
        state.redrawFlags = REDRAW_VIEW;
        serviceRedrawFlags();
        EXPECT_EQ(cursors.highlighted, VOLTS1) << view;
    }
    EXPECT_TRUE(labelBandColours() == fresh);
}

TEST_F(CursorTest, RedrawServicePutsLinesBackAndRecomputesReadouts) {
    state.voltScale = 3;
    cursors.lines[0].pos = 0;
    cursors.lines[1].pos = 120;
    cursors.lines[3].pos = 300;
    // Every graticule after the first is drawn by exclusive-or, as the ones below are.
    drawGraticule();
    redrawCursorPanel();
    std::vector<uint8_t> withLines = snapshot();

    // The trace area cleared: bit 8 brings the lines back as they were.
    drawGraticule();
    state.redrawFlags = REDRAW_TRACE_ERASED;
    serviceRedrawFlags();
    EXPECT_EQ(state.redrawFlags, 0);
    EXPECT_TRUE(traceAreaChanges(withLines).empty());

    // A new scale: bit 1 recomputes the readouts without touching the lines.
    state.voltScale = 4;
    state.redrawFlags = REDRAW_VERTICAL;
    serviceRedrawFlags();
    EXPECT_EQ(state.redrawFlags, 0);
    EXPECT_STREQ(cursors.text[0], "  1.465");
    EXPECT_TRUE(traceAreaChanges(withLines).empty());

    // A view change on a cleared area: bit 4 redraws the panel with its lines, once.
    drawGraticule();
    state.redrawFlags = REDRAW_TRACE_ERASED | REDRAW_VIEW;
    serviceRedrawFlags();
    EXPECT_EQ(state.redrawFlags, 0);
    EXPECT_TRUE(traceAreaChanges(withLines).empty());

    // So does the panel redrawn by a rebuilt screen: the service that follows must not draw the lines again.
    drawGraticule();
    state.redrawFlags = REDRAW_TRACE_ERASED;
    redrawCursorPanel();
    EXPECT_EQ(state.redrawFlags, 0);
    EXPECT_TRUE(traceAreaChanges(withLines).empty());
}

TEST_F(CursorTest, ModelZeroHasNoCursors) {
    cursors.lines[1].pos = 100;
    state.modelVariant = MODEL_I;
    std::vector<uint8_t> before = snapshot();
    std::strcpy(cursors.text[0], "unchanged");
    adjustCursor(TIME1, RIGHT);
    drawAllCursors();
    drawCursorLine(&cursors.lines[1]);
    computeCursorReadouts();
    redrawCursorPanel();
    state.redrawFlags = REDRAW_TRACE_ERASED;
    serviceRedrawFlags();
    EXPECT_EQ(cursors.lines[1].pos, 100);
    EXPECT_EQ(state.redrawFlags, REDRAW_TRACE_ERASED);
    EXPECT_STREQ(cursors.text[0], "unchanged");
    EXPECT_EQ(snapshot(), before);
}

// --- The whole program ---------------------------------------------------------------------------------------

// The VGA trace area and the white of its lines.
constexpr int AREA_LEFT = 69, AREA_TOP = 233;
constexpr uint32_t WHITE = 0xFFFFFF;

// Share of white pixels along a row (from x0 to x1) or a column (from y0 to y1) of the trace area.
double whiteAlongRow(const Picture& picture, int row, int x0, int x1) {
    int white = 0;
    for (int x = x0; x <= x1; x++) white += picture.at(AREA_LEFT + x, AREA_TOP + row) == WHITE;
    return static_cast<double>(white) / (x1 - x0 + 1);
}

double whiteAlongColumn(const Picture& picture, int column, int y0, int y1) {
    int white = 0;
    for (int y = y0; y <= y1; y++) white += picture.at(AREA_LEFT + column, AREA_TOP + y) == WHITE;
    return static_cast<double>(white) / (y1 - y0 + 1);
}

// Model 1, keys only: each cursor of the signal view is moved, the view goes to the spectrum and its cursors are
// moved, and back in the signal view its lines are where they were.
TEST(CursorRun, EachCursorMovesInBothViewsAndTheLinesSurviveTheSwitches) {
    std::string dir = makeTempDir();
    auto repeat = [](const char* key, int count) {
        std::string keys;
        for (int i = 0; i < count; i++) keys += key;
        return keys;
    };
    // Down six times selects item 6. PgUp moves a horizontal line down 10 rows, PgDn a vertical one right.
    std::string keys = "1<wait 1500>" + repeat("<Down>", 6) + repeat("<PgUp>", 4) + "<Down>" + repeat("<PgDn>", 10) +
                       "<Down>" + repeat("<PgUp>", 20) + "<Down>" + repeat("<PgDn>", 30) + "<wait 500><shot signal.png>" +
                       "F<wait 3000>" + repeat("<Up>", 3) + repeat("<PgUp>", 5) + "<Down>" + repeat("<PgDn>", 20) +
                       "<wait 500><shot spectrum.png>F<wait 3000><shot back.png><Esc>";
    ProgramRun run = runProgram({"--headless", "--virtual-clock", "--keys=" + keys}, dir);
    ASSERT_EQ(run.status, 0) << run.err;

    for (const char* shot : {"signal.png", "back.png"}) {
        Picture picture = readPicture(dir + "/" + shot);
        ASSERT_EQ(picture.width, 640) << shot;
        EXPECT_GT(whiteAlongRow(picture, 40, 0, 500), 0.9) << shot;        // volts 1, solid
        EXPECT_GT(whiteAlongColumn(picture, 100, 0, 240), 0.9) << shot;    // time 1, solid
        EXPECT_GT(whiteAlongRow(picture, 200, 0, 500), 0.4) << shot;       // volts 2, dashed
        EXPECT_LT(whiteAlongRow(picture, 200, 0, 500), 0.9) << shot;
        EXPECT_GT(whiteAlongColumn(picture, 300, 0, 240), 0.4) << shot;    // time 2, dashed
        EXPECT_LT(whiteAlongRow(picture, 41, 0, 500), 0.2) << shot;        // nothing beside them
        EXPECT_LT(whiteAlongColumn(picture, 101, 0, 240), 0.2) << shot;
    }
    Picture spectrum = readPicture(dir + "/spectrum.png");
    ASSERT_EQ(spectrum.width, 640);
    EXPECT_GT(whiteAlongRow(spectrum, 50, 90, 500), 0.9);          // dB 1, right of the scale labels
    EXPECT_GT(whiteAlongColumn(spectrum, 290, 0, 215), 0.9);       // Hz 1, above the frequency labels
    EXPECT_LT(whiteAlongColumn(spectrum, 100, 0, 215), 0.2);       // the signal view's lines are not shown
    EXPECT_LT(whiteAlongRow(spectrum, 40, 90, 500), 0.2);
}

}  // namespace

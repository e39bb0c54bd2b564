// Graphics start-up: the layout of the seven viewports from the mode's resolution, the colours, the text
// styles per screen size, the region frames and the graticule.
#include "display/screen.h"

#include <cstring>

#include "display/spectrumdisplay.h"
#include "display/text.h"
#include "display/trace.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/process.h"
#include "state/state.h"

ScreenState screen;

// The three text styles for one screen size: font, size and fill drop of styles 0, 1 and 2.
struct StyleSet {
    int16_t font[TEXT_STYLE_COUNT];
    int16_t charSize[TEXT_STYLE_COUNT];
    int16_t fillDrop[TEXT_STYLE_COUNT];
};

static const StyleSet fullSizeStyles = {/* font */ {TRIPLEX_FONT, COMPLEX_FONT, SMALL_FONT},
                                        /* charSize */ {2, 1, 4}, /* fillDrop */ {4, 5, 2}};
static const StyleSet shortScreenStyles = {/* font */ {SMALL_FONT, SMALL_FONT, SMALL_FONT},
                                           /* charSize */ {6, 4, 4}, /* fillDrop */ {4, 2, 2}};
// Narrow or very short screens (flags 1..3, and 5..7 alike): the bit-mapped font never measures zero.
static const StyleSet bitmapStyles = {/* font */ {DEFAULT_FONT, DEFAULT_FONT, DEFAULT_FONT},
                                      /* charSize */ {2, 1, 1}, /* fillDrop */ {3, 2, 2}};

static int16_t i16(int v) {
    return static_cast<int16_t>(v);
}

static void layOutViewports() {
    const int mx = screen.maxX, my = screen.maxY, w = screen.traceWidth, h = screen.traceHeight;
    const int mLeft = screen.marginX, mTop = screen.marginY;
    const int traceLeft = (mx - w) / 2, traceTop = my - h - 6;
    const int traceRight = traceLeft + w, traceBottom = traceTop + h;
    const int readoutRight = mLeft + (mx - 6), readoutBottom = mTop + (my - h - 17);
    const bool small = screen.sizeFlags != 0;

    regions.viewports[TraceArea] = {i16(traceLeft), i16(traceTop), i16(traceRight), i16(traceBottom), 1};
    regions.viewports[ReadoutArea] = {i16(mLeft), i16(mTop), i16(readoutRight), i16(readoutBottom), 1};
    regions.viewports[ReadoutRight] = {i16(mLeft + mx / 2 + 128), i16(mTop), i16(readoutRight), i16(readoutBottom), 1};
    regions.viewports[MeasurementArea] = {i16(mLeft + (mx - 6) / 2), i16(mTop + (small ? 18 : 30)), i16(readoutRight),
                                  i16(readoutBottom - (small ? 15 : 40)), 1};
    regions.viewports[FullScreen] = {0, 0, i16(mx), i16(my), 1};
    // The side panels exist on model variant 1 only; elsewhere their entries stay all zero.
    if (state.modelVariant == MODEL_IP) {
        regions.viewports[ParameterPanel] = {i16(mLeft), i16(traceTop), i16(traceLeft - 4), i16(traceBottom), 1};
        regions.viewports[CursorPanel] = {i16(traceRight + 4), i16(traceTop), i16(readoutRight), i16(traceBottom), 1};
    } else {
        regions.viewports[ParameterPanel] = {};
        regions.viewports[CursorPanel] = {};
    }
}

void startGraphics(int16_t blackBackground) {
    // The drivers and fonts are part of the graphics layer in the program image; nothing is read from disk.
    const int code = openGraphics();
    if (code != GR_OK) {
        consolePrintf("Graphics error: %s\n", graphicsErrorMessage(code));
        consolePrint("Press any key to halt:");
        readKey();
        // However the wait ends, even by a script whose keys ran out, the screen never started: the run failed.
        exitProgram(255);
    }
    setBackgroundColor(blackBackground != 0 ? 0 : screen.backgroundColor);

    screen.maxY = i16(getMaxY());
    screen.sizeFlags = screen.maxY < 350 ? SIZE_SHORT : 0;
    screen.maxX = i16(getMaxX());
    screen.traceWidth = 500;
    if (screen.maxX < 500) {
        screen.traceWidth = 250;
        screen.sizeFlags |= SIZE_NARROW;
    }
    screen.traceHeight = 240;
    if (screen.maxY < 300) {
        screen.traceHeight = 120;
        screen.sizeFlags |= SIZE_VERY_SHORT;
    }
    layOutViewports();

    const int16_t maxColor = i16(getMaxColor());
    if (screen.traceColor > maxColor) screen.traceColor = maxColor;
    if (screen.gridColor > maxColor) screen.gridColor = maxColor;
    // Text fields are erased in screen.backgroundColor: on a screen where it would equal the trace colour (the
    // monochrome adapter) text would vanish into its own erase bar, so it falls back to black.
    if (blackBackground != 0 || screen.backgroundColor == screen.traceColor) screen.backgroundColor = 0;

    drawScreenFrame(DRAW_WHOLE_FRAME);
    setupSpectrumLayout();
}

void drawScreenFrame(int16_t mode) {
    setColor(screen.gridColor);
    if (mode == DRAW_WHOLE_FRAME) {
        selectViewport(FullScreen);
        frameViewport(TraceArea);
        frameViewport(ReadoutArea);
        if (state.modelVariant == MODEL_IP) {
            frameViewport(CursorPanel);
            frameViewport(ParameterPanel);
        }
    }
    drawGraticule();
    if (mode != DRAW_GRATICULE) {
        selectViewport(ReadoutArea);
        measureTextStyles();
    }
    state.spectrumFrameDirty = 1;
}

// Ticks and division lines for the trace area's width and height: 10 divisions across with 5 ticks each,
// 6 divisions down with 5 ticks each.
void drawGraticule() {
    const int w = screen.traceWidth, h = screen.traceHeight;
    selectViewport(TraceArea);
    clearViewport();

    const int sx = w / 50, sy = h / 30;
    const int hx = (sx / 2) & ~1, hy = (sy / 2) & ~1;
    for (int i = 1; i <= 49; i++) drawLine(i * sx - 1, (h + hy) / 2 - 1, i * sx - 1, (h - hy) / 2 - 1);
    for (int j = 1; j <= 29; j++) drawLine((w + hx) / 2 - 1, j * sy - 1, (w - hx) / 2 - 1, j * sy - 1);

    setColor(screen.gridColor);
    const int dx = w / 10, dy = h / 6;
    for (int i = 1; i <= 9; i++) drawLine(i * dx - 1, 0, i * dx - 1, h);
    // The line for j = 0 lies at y = -1, outside the area: the frame stands in for it.
    for (int j = 0; j <= 5; j++) drawLine(0, j * dy - 1, w, j * dy - 1);

    memset(tracePlot.plottedY, NO_POINT, sizeof tracePlot.plottedY);
    setWriteMode(XOR_PUT);
}

void measureTextStyles() {
    const int16_t flags = screen.sizeFlags;
    const StyleSet& set = flags == 0 ? fullSizeStyles : flags == SIZE_SHORT ? shortScreenStyles : bitmapStyles;
    for (int s = 0; s < TEXT_STYLE_COUNT; s++) {
        TextStyle& t = regions.textStyles[s];
        t.font = set.font[s];
        t.direction = HORIZ_DIR;
        t.charSize = set.charSize[s];
        t.horizJustify = LEFT_TEXT;
        t.vertJustify = TOP_TEXT;
        t.fillDrop = set.fillDrop[s];
    }
    for (int16_t s = 0; s < TEXT_STYLE_COUNT; s++) {
        selectTextStyle(screen.traceColor, s);
        regions.textStyles[s].cellWidth = i16(textWidth("W"));
        regions.textStyles[s].cellHeight = i16(textHeight("Tp"));
    }
}

void shutdownGraphics() {
    closeGraphics();
}

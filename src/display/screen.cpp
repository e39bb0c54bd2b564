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

int16_t traceWidth = 500;
int16_t traceHeight = 240;
int16_t screenMarginX = 3;
int16_t screenMarginY = 3;
int16_t screenSizeFlags = 0;
int16_t screenMaxX = 0;
int16_t screenMaxY = 0;

constexpr int16_t POWER_ON_BACKGROUND = 1;
constexpr int16_t POWER_ON_GRID = 7;
constexpr int16_t POWER_ON_TRACE = 63;

int16_t backgroundColor = POWER_ON_BACKGROUND;
int16_t gridColor = POWER_ON_GRID;
int16_t traceColor = POWER_ON_TRACE;
int16_t panelTextColor = POWER_ON_TRACE;

void resetScreenColors() {
    backgroundColor = POWER_ON_BACKGROUND;
    gridColor = POWER_ON_GRID;
    traceColor = POWER_ON_TRACE;
    panelTextColor = POWER_ON_TRACE;
}
int16_t panelTextStyle = 2;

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
    const int mx = screenMaxX, my = screenMaxY, w = traceWidth, h = traceHeight;
    const int mLeft = screenMarginX, mTop = screenMarginY;
    const int traceLeft = (mx - w) / 2, traceTop = my - h - 6;
    const int traceRight = traceLeft + w, traceBottom = traceTop + h;
    const int readoutRight = mLeft + (mx - 6), readoutBottom = mTop + (my - h - 17);
    const bool small = screenSizeFlags != 0;

    viewports[TraceArea] = {i16(traceLeft), i16(traceTop), i16(traceRight), i16(traceBottom), 1};
    viewports[ReadoutArea] = {i16(mLeft), i16(mTop), i16(readoutRight), i16(readoutBottom), 1};
    viewports[ReadoutRight] = {i16(mLeft + mx / 2 + 128), i16(mTop), i16(readoutRight), i16(readoutBottom), 1};
    viewports[MeasurementArea] = {i16(mLeft + (mx - 6) / 2), i16(mTop + (small ? 18 : 30)), i16(readoutRight),
                                  i16(readoutBottom - (small ? 15 : 40)), 1};
    viewports[FullScreen] = {0, 0, i16(mx), i16(my), 1};
    // The side panels exist on model variant 1 only; elsewhere their entries stay all zero.
    if (state.modelVariant == MODEL_IP) {
        viewports[ParameterPanel] = {i16(mLeft), i16(traceTop), i16(traceLeft - 4), i16(traceBottom), 1};
        viewports[CursorPanel] = {i16(traceRight + 4), i16(traceTop), i16(readoutRight), i16(traceBottom), 1};
    } else {
        viewports[ParameterPanel] = {};
        viewports[CursorPanel] = {};
    }
}

void startGraphics(int16_t blackBackground) {
    // The drivers and fonts are part of the graphics layer in the program image; nothing is read from disk.
    const int code = openGraphics();
    if (code != GR_OK) {
        consolePrintf("Graphics error: %s\n", graphicsErrorMessage(code));
        consolePrint("Press any key to halt:");
        readKey();
        // A run asked to end while it waits here (its keys used up, its window closed) ends as the quit key does.
        exitProgram(runEnding() ? 0 : 255);
    }
    setBackgroundColor(blackBackground != 0 ? 0 : backgroundColor);

    screenMaxY = i16(getMaxY());
    screenSizeFlags = screenMaxY < 350 ? SIZE_SHORT : 0;
    screenMaxX = i16(getMaxX());
    traceWidth = 500;
    if (screenMaxX < 500) {
        traceWidth = 250;
        screenSizeFlags |= SIZE_NARROW;
    }
    traceHeight = 240;
    if (screenMaxY < 300) {
        traceHeight = 120;
        screenSizeFlags |= SIZE_VERY_SHORT;
    }
    layOutViewports();

    const int16_t maxColor = i16(getMaxColor());
    if (traceColor > maxColor) traceColor = maxColor;
    if (gridColor > maxColor) gridColor = maxColor;
    // Text fields are erased in backgroundColor: on a screen where it would equal the trace colour (the
    // monochrome adapter) text would vanish into its own erase bar, so it falls back to black.
    if (blackBackground != 0 || backgroundColor == traceColor) backgroundColor = 0;

    drawScreenFrame(DRAW_WHOLE_FRAME);
    setupSpectrumLayout();
}

void drawScreenFrame(int16_t mode) {
    setColor(gridColor);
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
    const int w = traceWidth, h = traceHeight;
    selectViewport(TraceArea);
    clearViewport();

    const int sx = w / 50, sy = h / 30;
    const int hx = (sx / 2) & ~1, hy = (sy / 2) & ~1;
    for (int i = 1; i <= 49; i++) drawLine(i * sx - 1, (h + hy) / 2 - 1, i * sx - 1, (h - hy) / 2 - 1);
    for (int j = 1; j <= 29; j++) drawLine((w + hx) / 2 - 1, j * sy - 1, (w - hx) / 2 - 1, j * sy - 1);

    setColor(gridColor);
    const int dx = w / 10, dy = h / 6;
    for (int i = 1; i <= 9; i++) drawLine(i * dx - 1, 0, i * dx - 1, h);
    // The line for j = 0 lies at y = -1, outside the area: the frame stands in for it.
    for (int j = 0; j <= 5; j++) drawLine(0, j * dy - 1, w, j * dy - 1);

    memset(plottedY, NO_POINT, sizeof plottedY);
    setWriteMode(XOR_PUT);
}

void measureTextStyles() {
    const StyleSet& set = screenSizeFlags == 0 ? fullSizeStyles : screenSizeFlags == SIZE_SHORT ? shortScreenStyles : bitmapStyles;
    for (int s = 0; s < TEXT_STYLE_COUNT; s++) {
        TextStyle& t = textStyles[s];
        t.font = set.font[s];
        t.direction = HORIZ_DIR;
        t.charSize = set.charSize[s];
        t.horizJustify = LEFT_TEXT;
        t.vertJustify = TOP_TEXT;
        t.fillDrop = set.fillDrop[s];
    }
    for (int16_t s = 0; s < TEXT_STYLE_COUNT; s++) {
        selectTextStyle(traceColor, s);
        textStyles[s].cellWidth = i16(textWidth("W"));
        textStyles[s].cellHeight = i16(textHeight("Tp"));
    }
}

void shutdownGraphics() {
    closeGraphics();
}

// Our graphics device: adapter detection, the palette framebuffer, viewports, drawing state, bars and pixels.
//
// Index: standard palette - opening and closing - mode - viewport - drawing state - lines, bars and pixels -
// the picture.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/graphicsdevice.h"
#include "platform/options.h"
#include "platform/presenter.h"
#include "platform/textscreen.h"

GraphicsDevice graphics;
DrawnRows drawnRows;
PutOffDrawing putOff;

// Patterns of the predefined line styles, bit 15 first along the line.
static const unsigned linePatterns[] = {
    /* SOLID_LINE  */ 0xFFFF,
    /* DOTTED_LINE */ 0xCCCC,
    /* CENTER_LINE */ 0xF878,
    /* DASHED_LINE */ 0xF8F8,
};
// drawLine indexes linePatterns with the style number itself, so the predefined styles must be
// numbered from 0 without a gap and USERBIT_LINE must come right after them. USERBIT_LINE has no
// entry here, as its pattern comes from setLineStyle.
static_assert(sizeof linePatterns / sizeof linePatterns[0] == USERBIT_LINE, "a pattern per predefined style");

// --- Standard palette ----------------------------------------------------------------------------------------

// The sixteen colours of the colour adapters, as the monitor showed them.
static const uint32_t standardColors[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// maxColor is also the mask that drawing applies to a colour, so it has to be one less than a
// power of two: 15 keeps four bits of a colour number, 1 keeps only the lowest.
struct AdapterMode {
    const char* name;   // as --adapter names it
    int width, height, maxColor;
};

static const AdapterMode adapterModes[] = {
    {.name = "vga", .width = 640, .height = 480, .maxColor = 15},
    {.name = "ega", .width = 640, .height = 350, .maxColor = 15},
    {.name = "herc", .width = 720, .height = 348, .maxColor = 1},
};

// With two colours all sixteen entries are still filled, odd ones white and even ones black,
// although masked pixel values there are only 0 and 1.
static void resetPalette() {
    for (int i = 0; i < 16; i++) {
        if (graphics.maxColor == 1)
            graphics.palette[i] = (i & 1) ? 0xFFFFFF : 0x000000;
        else
            graphics.palette[i] = standardColors[i];
    }
}

// --- Opening and closing -------------------------------------------------------------------------------------

static const AdapterMode* detectAdapter() {
    // The name must match exactly, upper and lower case included; anything else gives null, which
    // openGraphics reports as GR_NOT_DETECTED.
    for (const AdapterMode& mode : adapterModes)
        if (std::strcmp(platformOptions.adapter, mode.name) == 0)
            return &mode;
    return nullptr;
}

// Opening resets everything to the state a freshly opened mode had: a black screen, the full screen as
// viewport, the brightest colour, copy mode, solid lines and fills, the bit-mapped font at size 1 hanging
// below its position.
int openGraphics() {
    // A drawing still waiting belongs to the screen and state before this call. It has to run
    // before they are reset, or it would later paint over the fresh black screen.
    runPutOffDrawing();
    const AdapterMode* mode = detectAdapter();
    if (!mode) {
        graphics.result = GR_NOT_DETECTED;
        return GR_NOT_DETECTED;
    }
    // Both early returns change only the result code: a mode that was open before stays open with
    // its size and settings. A headless run needs no display and skips this test.
    if (!platformOptions.headless && !presenterHasDisplay()) {
        graphics.result = GR_NO_DISPLAY;
        return GR_NO_DISPLAY;
    }
    graphics.width = mode->width;
    graphics.height = mode->height;
    graphics.maxColor = mode->maxColor;
    resetPalette();
    std::memset(graphics.pixels, 0, sizeof graphics.pixels);
    graphics.color = graphics.maxColor;
    graphics.writeMode = COPY_PUT;
    graphics.line = {SOLID_LINE, 0xFFFF, NORM_WIDTH};
    graphics.fillPattern = SOLID_FILL;
    graphics.fillColor = graphics.maxColor;
    graphics.font = DEFAULT_FONT;
    graphics.charSize = 1;
    graphics.horizJustify = LEFT_TEXT;
    graphics.vertJustify = TOP_TEXT;
    graphics.open = true;
    // The viewport is clamped to the width and height, so these must be set before this call.
    setViewport(0, 0, graphics.width - 1, graphics.height - 1, 1);
    graphics.result = GR_OK;
    // The cleared buffer may differ from the last frame anywhere, and a frame compares only the
    // marked columns of each row, so the whole screen is marked.
    noteDrawn(0, 0, graphics.width - 1, graphics.height - 1);
    return GR_OK;
}

// Reading the result clears it: a second call returns GR_OK, so a caller that needs the code twice
// must keep it.
int graphicsResult() {
    int code = graphics.result;
    graphics.result = GR_OK;
    return code;
}

const char* graphicsErrorMessage(int code) {
    switch (code) {
        case GR_OK: return "No error";
        case GR_NOT_DETECTED: return "Graphics hardware not detected";
        case GR_NO_DISPLAY: return "No display for the graphics window";
        case GR_INVALID_FONT: return "Invalid font number";
        default: return "Unknown graphics error";
    }
}

void closeGraphics() {
    if (!graphics.open)
        return;
    // This has to come while the device still counts as open, since the waiting drawing is meant
    // for the graphics screen. A second close returns above and changes nothing.
    runPutOffDrawing();
    graphics.open = false;
    noteScreenChange();
}

bool graphicsOpen() {
    return graphics.open;
}

// --- Mode ----------------------------------------------------------------------------------------------------

int getMaxX() { return graphics.width - 1; }
int getMaxY() { return graphics.height - 1; }
int getMaxColor() { return graphics.maxColor; }

// Only palette entry 0 changes; the pixels keep their values. No rows need marking, because a
// frame compares the palettes and draws everything when they differ.
void setBackgroundColor(int color) {
    if (graphics.maxColor == 1)
        return;
    graphics.palette[0] = standardColors[color & 15];
    noteScreenChange();
}

// --- Viewport ------------------------------------------------------------------------------------------------

static int clampInt(int value, int low, int high) {
    return value < low ? low : (value > high ? high : value);
}

// The origin is kept as given, even off the screen, while the clip rectangle is held to the
// screen. The limits let it become empty: on a 640 wide screen a viewport from 700 to 800 gives
// clipLeft 640 and clipRight 639, and one from -50 to -10 gives 0 and -1, so no column passes.
// Clamping both sides to 0 .. 639 would leave one column open to drawing.
void setViewport(int left, int top, int right, int bottom, int clip) {
    graphics.originX = left;
    graphics.originY = top;
    if (clip) {
        graphics.clipLeft = clampInt(left, 0, graphics.width);
        graphics.clipTop = clampInt(top, 0, graphics.height);
        graphics.clipRight = clampInt(right, -1, graphics.width - 1);
        graphics.clipBottom = clampInt(bottom, -1, graphics.height - 1);
    } else {
        // Without clipping the screen itself is still the limit, which keeps pixel writes inside
        // the buffer.
        graphics.clipLeft = 0;
        graphics.clipTop = 0;
        graphics.clipRight = graphics.width - 1;
        graphics.clipBottom = graphics.height - 1;
    }
}

// Fills a rectangle of screen coordinates, already inside the screen, in one colour and mode.
static void fillScreenRect(int left, int top, int right, int bottom, int color, int mode) {
    // A rectangle that clipping has emptied arrives with its sides crossed and ends here, before
    // anything is settled or marked.
    if (left > right || top > bottom)
        return;
    // The put-off drawing was asked for earlier, so it is settled before these pixels change; XOR
    // also reads what lies there.
    settlePutOff(left, top, right, bottom);
    uint8_t value = (uint8_t)(color & graphics.maxColor);
    for (int y = top; y <= bottom; y++) {
        uint8_t* row = graphics.pixels + y * graphics.width;
        if (mode == XOR_PUT) {
            for (int x = left; x <= right; x++)
                row[x] ^= value;
        } else {
            std::memset(row + left, value, (size_t)(right - left + 1));
        }
    }
    noteDrawn(left, top, right, bottom);
}

// Colour 0 is copied whatever the write mode and fill style are. For a viewport set without
// clipping the clip rectangle is the screen, so the whole screen is cleared.
void clearViewport() {
    fillScreenRect(graphics.clipLeft, graphics.clipTop, graphics.clipRight, graphics.clipBottom, 0, COPY_PUT);
}

// The viewport is reset to the full screen as a side effect; colours, line style and fill style
// stay.
void clearDevice() {
    setViewport(0, 0, graphics.width - 1, graphics.height - 1, 1);
    fillScreenRect(0, 0, graphics.width - 1, graphics.height - 1, 0, COPY_PUT);
}

// --- Drawing state -------------------------------------------------------------------------------------------

void setColor(int color) { graphics.color = color; }
int getColor() { return graphics.color; }
void setWriteMode(int mode) { graphics.writeMode = (mode == XOR_PUT) ? XOR_PUT : COPY_PUT; }

void setLineStyle(int style, unsigned pattern, int thickness) {
    // An unknown style leaves all three settings as they were, which keeps the style a valid index
    // for drawLine.
    if (style < SOLID_LINE || style > USERBIT_LINE)
        return;
    graphics.line = {style, pattern & 0xFFFF, thickness};
}

LineSettings getLineSettings() { return graphics.line; }

void setFillStyle(int pattern, int color) {
    graphics.fillPattern = pattern;
    graphics.fillColor = color;
}

// --- Lines, bars and pixels ----------------------------------------------------------------------------------

void drawLine(int x1, int y1, int x2, int y2) {
    unsigned pattern = graphics.line.style == USERBIT_LINE ? graphics.line.pattern
                                                           : linePatterns[graphics.line.style];
    rasterizeLine(graphics.originX + x1, graphics.originY + y1, graphics.originX + x2, graphics.originY + y2,
                  pattern, graphics.color, graphics.writeMode);
}

void fillBar(int left, int top, int right, int bottom) {
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    // Wide arithmetic: a far-off corner must not wrap around into the screen.
    int64_t l = (int64_t)graphics.originX + left, r = (int64_t)graphics.originX + right;
    int64_t t = (int64_t)graphics.originY + top, b = (int64_t)graphics.originY + bottom;
    // Under XOR_PUT an empty fill leaves the pixels as they are, since a value XOR 0 is itself.
    int color = graphics.fillPattern == EMPTY_FILL ? 0 : graphics.fillColor;
    // The bar is cut to the clip rectangle: with the origin at 10, clipLeft 10 and a bar from -20
    // to 5, l is -10 and r is 15, so columns 10 to 15 are filled. A bar wholly to one side gets
    // left greater than right and draws nothing.
    fillScreenRect((int)std::max<int64_t>(l, graphics.clipLeft), (int)std::max<int64_t>(t, graphics.clipTop),
                   (int)std::min<int64_t>(r, graphics.clipRight), (int)std::min<int64_t>(b, graphics.clipBottom),
                   color, graphics.writeMode);
}

static bool insideClip(int64_t x, int64_t y) {
    return x >= graphics.clipLeft && x <= graphics.clipRight && y >= graphics.clipTop && y <= graphics.clipBottom;
}

// Takes screen coordinates, not viewport ones, and neither settles a put-off drawing nor marks the
// pixel as drawn: the caller does both around it, as putPixel shows.
void plotPixel(int x, int y, int color, int mode) {
    if (!insideClip(x, y))
        return;
    uint8_t& pixel = graphics.pixels[y * graphics.width + x];
    uint8_t value = (uint8_t)(color & graphics.maxColor);
    pixel = (mode == XOR_PUT) ? (uint8_t)(pixel ^ value) : value;
}

int getPixel(int x, int y) {
    int64_t sx = (int64_t)graphics.originX + x, sy = (int64_t)graphics.originY + y;
    // A position outside the clip rectangle reads as 0, the same as a pixel of colour 0.
    if (!insideClip(sx, sy))
        return 0;
    settlePutOff((int)sx, (int)sy, (int)sx, (int)sy);
    return graphics.pixels[sy * graphics.width + sx];
}

void putPixel(int x, int y, int color) {
    int64_t sx = (int64_t)graphics.originX + x, sy = (int64_t)graphics.originY + y;
    if (!insideClip(sx, sy))
        return;
    settlePutOff((int)sx, (int)sy, (int)sx, (int)sy);
    plotPixel((int)sx, (int)sy, color, COPY_PUT);
    noteDrawn((int)sx, (int)sy, (int)sx, (int)sy);
}

// XORs whatever the write mode is, so a second call with the same colour restores the pixel: 5
// becomes 6 with colour 3, then 5 again.
void xorPixel(int x, int y, int color) {
    int64_t sx = (int64_t)graphics.originX + x, sy = (int64_t)graphics.originY + y;
    if (!insideClip(sx, sy))
        return;
    settlePutOff((int)sx, (int)sy, (int)sx, (int)sy);
    graphics.pixels[sy * graphics.width + sx] ^= (uint8_t)(color & graphics.maxColor);
    noteDrawn((int)sx, (int)sy, (int)sx, (int)sy);
}

// The lowest and highest of count bytes, sixteen at a time where the processor has vector registers.
static void byteRange(const uint8_t* bytes, int count, uint8_t* lowest, uint8_t* highest) {
    // The start values are the wrong way round so that the first byte replaces both. With no bytes
    // they stay 255 and 0, and the caller must check the count itself.
    uint8_t low = 255, high = 0;
    int k = 0;
#ifdef __SSE2__
    if (count >= 16) {
        __m128i lows = _mm_set1_epi8(-1), highs = _mm_setzero_si128();
        // Of 40 bytes this takes 32 in two rounds and leaves 8 to the plain loop below. The load
        // accepts any address, while the stores afterwards need the aligned arrays.
        for (; k + 16 <= count; k += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + k));
            lows = _mm_min_epu8(lows, v);
            highs = _mm_max_epu8(highs, v);
        }
        alignas(16) uint8_t l[16], h[16];
        _mm_store_si128(reinterpret_cast<__m128i*>(l), lows);
        _mm_store_si128(reinterpret_cast<__m128i*>(h), highs);
        for (int i = 0; i < 16; i++) {
            low = std::min(low, l[i]);
            high = std::max(high, h[i]);
        }
    }
#endif
    for (; k < count; k++) {
        low = std::min(low, bytes[k]);
        high = std::max(high, bytes[k]);
    }
    *lowest = low;
    *highest = high;
}

// Point k lies at column originX + x + k * step and row originY + ys[k]. The write mode plays no
// part: the same call repeated takes the points away again.
void xorPoints(int x, int step, const uint8_t* ys, int count, int color) {
    // Held in locals: the pixel writes could otherwise alias the device's fields, which would then be read
    // anew for every point.
    const uint8_t value = (uint8_t)(color & graphics.maxColor);
    const int64_t left = graphics.clipLeft, right = graphics.clipRight;
    const int64_t top = graphics.clipTop, bottom = graphics.clipBottom;
    const int64_t width = graphics.width, originY = graphics.originY;
    uint8_t* pixels = graphics.pixels;
    // The points lie within the columns they step over and the rows between their lowest and highest.
    uint8_t lowest, highest;
    byteRange(ys, count, &lowest, &highest);
    const int64_t first = (int64_t)graphics.originX + x, last = first + (int64_t)std::max(count - 1, 0) * step;
    const int64_t boxLeft = std::max(std::min(first, last), left), boxRight = std::min(std::max(first, last), right);
    const int64_t boxTop = std::max(originY + lowest, top), boxBottom = std::min(originY + highest, bottom);
    // When no point can be visible the generation still moves on, but no rows are marked.
    if (count <= 0 || boxLeft > boxRight || boxTop > boxBottom) {
        noteScreenChange();
        return;
    }
    settlePutOff((int)boxLeft, (int)boxTop, (int)boxRight, (int)boxBottom);
    if (step > 0 && originY + lowest >= top && originY + highest <= bottom) {
        // Every row lies inside the clip rectangle, and the columns inside it are the points from kFirst to kLast.
        const int64_t kFirst = first >= left ? 0 : (left - first + step - 1) / step;
        // With first -5, step 3 and a clip from 0 to 639, kFirst is (5 + 2) / 3 = 2, at column 1,
        // and kLast is at most 644 / 3 = 214, at column 637. The box test above ensures that right
        // - first is not negative. If the steps jump over a narrow clip, kFirst exceeds kLast and
        // the loop does nothing.
        const int64_t kLast = std::min<int64_t>(count - 1, (right - first) / step);
        uint8_t* column = pixels + originY * width + first + kFirst * step;
        for (int64_t k = kFirst; k <= kLast; k++, column += step) column[ys[k] * width] ^= value;
    } else {
        // A step of zero or less, or rows partly outside the clip, has each point tested by
        // itself.
        int64_t sx = first;
        for (int k = 0; k < count; k++, sx += step) {
            int64_t sy = originY + ys[k];
            if (sx >= left && sx <= right && sy >= top && sy <= bottom) pixels[sy * width + sx] ^= value;
        }
    }
    // The whole box is marked, not each point: a mark that is too wide only costs a frame some
    // comparing, while one too narrow would hide a change.
    noteDrawn((int)boxLeft, (int)boxTop, (int)boxRight, (int)boxBottom);
}

// --- The picture ---------------------------------------------------------------------------------------------

void noteScreenChange() {
    graphics.generation++;
}

// The rows index the marks directly, so the rectangle must already be cut to the screen. Each row
// keeps one span that only widens: columns 10 to 20 and then 50 to 60 leave 10 to 60.
void noteDrawn(int left, int top, int right, int bottom) {
    noteWatchesDrawn(left, top, right, bottom);
    for (int y = top; y <= bottom; y++) {
        if (left < drawnRows.left[y]) drawnRows.left[y] = (int16_t)left;
        if (right > drawnRows.right[y]) drawnRows.right[y] = (int16_t)right;
    }
    noteScreenChange();
}

// Each row gets an empty span, left beyond right, which findChangedBands skips and which the next
// noteDrawn replaces on both sides. Forgetting marks before a frame has compared them would leave
// those changes unshown.
void forgetScreenChanges() {
    std::fill(std::begin(drawnRows.left), std::end(drawnRows.left), (int16_t)MAX_SCREEN_WIDTH);
    std::fill(std::begin(drawnRows.right), std::end(drawnRows.right), (int16_t)-1);
}

const PictureChanges* screenChanges() {
    // The marks point at the live arrays, so this one object stays current as drawing goes on.
    // With graphics closed the null result makes a frame compare every row in full.
    static const PictureChanges marks = {drawnRows.left, drawnRows.right};
    return graphics.open ? &marks : nullptr;
}

ScreenImage currentScreen() {
    if (!graphics.open)
        return renderTextConsole();
    // The waiting drawing has to reach the pixels before they are handed out.
    runPutOffDrawing();
    // The image points into the device's own pixels, so later drawing shows through it; the
    // palette is a copy.
    ScreenImage image{graphics.width, graphics.height, graphics.pixels, {}};
    std::memcpy(image.palette, graphics.palette, sizeof image.palette);
    return image;
}

// A waiting drawing counts as one more, so a caller that compares generations sees a change
// although no pixel has been drawn yet.
uint64_t screenGeneration() {
    // Both counts only grow, so their sum changes whenever either picture does.
    return graphics.generation + textScreen().generation + (putOff.draw != nullptr ? 1 : 0);
}

// --- Drawing put off -------------------------------------------------------------------------------------------

void putOffDrawing(int left, int top, int right, int bottom, void (*draw)()) {
    // At most one drawing waits. Another function's is run first, to keep the order of drawing;
    // the same function's earlier request is replaced without running, so draw must produce the
    // full result from the state it finds when it runs.
    if (putOff.draw != draw) runPutOffDrawing();
    putOff = {draw, {left, top, right, bottom}};
}

void dropPutOffDrawing() {
    putOff.draw = nullptr;
}

void runPutOffDrawing() {
    void (*draw)() = putOff.draw;
    if (draw == nullptr) return;
    // Cleared before the call, so that drawing functions used inside draw find nothing waiting and
    // do not start it again.
    putOff.draw = nullptr;
    const GraphicsDevice& g = graphics;
    // These are copies, because draw works on the same device. A setting added to the device that
    // draw may change needs saving here and restoring below.
    const int originX = g.originX, originY = g.originY;
    const int clipLeft = g.clipLeft, clipTop = g.clipTop, clipRight = g.clipRight, clipBottom = g.clipBottom;
    const int color = g.color, writeMode = g.writeMode, fillPattern = g.fillPattern, fillColor = g.fillColor;
    const LineSettings line = g.line;
    const int font = g.font, charSize = g.charSize, horizJustify = g.horizJustify, vertJustify = g.vertJustify;
    const int result = g.result;
    draw();
    // The caller's drawing state returns as if nothing had run in between; pixels, marks and
    // generation keep what draw did.
    graphics.originX = originX;
    graphics.originY = originY;
    graphics.clipLeft = clipLeft;
    graphics.clipTop = clipTop;
    graphics.clipRight = clipRight;
    graphics.clipBottom = clipBottom;
    graphics.color = color;
    graphics.writeMode = writeMode;
    graphics.fillPattern = fillPattern;
    graphics.fillColor = fillColor;
    graphics.line = line;
    graphics.font = font;
    graphics.charSize = charSize;
    graphics.horizJustify = horizJustify;
    graphics.vertJustify = vertJustify;
    // An error code waiting to be read survives, and one set by draw is not reported to a caller
    // who never asked for that drawing.
    graphics.result = result;
}

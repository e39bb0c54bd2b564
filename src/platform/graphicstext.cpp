// Text on our graphics device: the 8x8 bit-mapped font magnified by whole pixels and the three stroked fonts
// scaled by the character size, with justification and measurement.
#include <algorithm>

#include "platform/fonts/fontdata.h"
#include "platform/graphicsdevice.h"

// How a stroked font is laid out in pixels. At character size n a font unit is scale * n / 64 pixels. The
// text's top (its position under TOP_TEXT) lies gapUnits above the highest stroke of the font, so the strokes
// hang a few pixels below the position: the instrument's erase bars start that far down. The font's height,
// what textHeight reports, is heightUnits; the lowest strokes may reach a little below it, into the room
// the erase bar leaves under the cell. Each scale and gap keeps the text of every style inside the erase bar
// of its text fields and within the sizes the screen layouts give the fields.
struct StrokeMetrics {
    int font;                   // font number
    const StrokeFont* strokes;
    int scale;                  // pixels per 64 font units at character size 1
    int gapUnits;               // empty font units from the text's top down to the highest stroke
    int heightUnits;            // the font's height in font units
};

static const StrokeMetrics strokeMetrics[] = {
    {.font = TRIPLEX_FONT, .strokes = &triplexStrokes, .scale = 22, .gapUnits = 7, .heightUnits = 39},
    {.font = SMALL_FONT, .strokes = &smallStrokes, .scale = 4, .gapUnits = 11, .heightUnits = 36},
    {.font = COMPLEX_FONT, .strokes = &complexStrokes, .scale = 35, .gapUnits = 11, .heightUnits = 34},
};

constexpr int BITMAP_CELL = 8;
constexpr int MAX_CHAR_SIZE = 10;

static const StrokeMetrics* findStrokeMetrics(int font) {
    for (const StrokeMetrics& metrics : strokeMetrics)
        if (metrics.font == font)
            return &metrics;
    return nullptr;
}

// Font units (never negative here) to pixels at the current size, to the nearest pixel with halves rounded
// up; being monotonic, it keeps every stroke between the edges of its character.
static int unitsToPixels(const StrokeMetrics& metrics, int units) {
    return (2 * units * metrics.scale * graphics.charSize + 64) / 128;
}

// The glyph of a character: one outside the printable range is drawn as a blank.
static int glyphIndex(unsigned char c) {
    return (c < FIRST_GLYPH || c > LAST_GLYPH) ? 0 : c - FIRST_GLYPH;
}

static int charWidth(const StrokeMetrics* metrics, unsigned char c) {
    if (!metrics)
        return BITMAP_CELL * graphics.charSize;
    const StrokeGlyph& glyph = metrics->strokes->glyphs[glyphIndex(c)];
    return unitsToPixels(*metrics, glyph.right - glyph.left);
}

// Text runs horizontally only, the one direction the instrument writes in.
void setTextStyle(int font, int, int charSize) {
    if (font != DEFAULT_FONT && !findStrokeMetrics(font)) {
        graphics.result = GR_INVALID_FONT;
        return;
    }
    graphics.font = font;
    graphics.charSize = charSize < 1 ? 1 : (charSize > MAX_CHAR_SIZE ? MAX_CHAR_SIZE : charSize);
}

void setTextJustify(int horiz, int vert) {
    if (horiz >= LEFT_TEXT && horiz <= RIGHT_TEXT)
        graphics.horizJustify = horiz;
    if (vert >= BOTTOM_TEXT && vert <= TOP_TEXT)
        graphics.vertJustify = vert;
}

int textWidth(const char* text) {
    const StrokeMetrics* metrics = findStrokeMetrics(graphics.font);
    int width = 0;
    for (const char* p = text; *p; p++)
        width += charWidth(metrics, (unsigned char)*p);
    return width;
}

int textHeight(const char*) {
    const StrokeMetrics* metrics = findStrokeMetrics(graphics.font);
    return metrics ? unitsToPixels(*metrics, metrics->heightUnits) : BITMAP_CELL * graphics.charSize;
}

static void drawBitmapChar(int left, int top, unsigned char c) {
    if (c < FIRST_GLYPH || c > LAST_GLYPH)
        return;
    const uint8_t* rows = bitmapFont[c - FIRST_GLYPH];
    int size = graphics.charSize;
    for (int row = 0; row < BITMAP_CELL; row++)
        for (int column = 0; column < BITMAP_CELL; column++)
            if (rows[row] & (0x80 >> column))
                for (int dy = 0; dy < size; dy++)
                    for (int dx = 0; dx < size; dx++)
                        plotPixel(left + column * size + dx, top + row * size + dy, graphics.color, COPY_PUT);
}

// Calls line(x1, y1, x2, y2) for each stroke segment of a character whose text top-left corner is (left, top).
// A stroke's first point is a segment from itself to itself, so a stroke that shrinks to one pixel still shows.
template <typename Line>
static void forEachStroke(const StrokeMetrics& metrics, int left, int top, unsigned char c, Line line) {
    const StrokeFont& font = *metrics.strokes;
    const StrokeGlyph& glyph = font.glyphs[glyphIndex(c)];
    int fontTop = font.top - metrics.gapUnits;
    bool penDown = false;
    int lastX = 0, lastY = 0;
    for (int i = 0; i < glyph.count; i++) {
        const int8_t* point = font.points + 2 * (glyph.first + i);
        if (point[0] == PEN_UP) {
            penDown = false;
            continue;
        }
        int x = left + unitsToPixels(metrics, point[0] - glyph.left);
        int y = top + unitsToPixels(metrics, point[1] - fontTop);
        line(penDown ? lastX : x, penDown ? lastY : y, x, y);
        penDown = true;
        lastX = x;
        lastY = y;
    }
}

void strokeCharacter(int left, int top, unsigned char c) {
    const StrokeMetrics* metrics = findStrokeMetrics(graphics.font);
    if (!metrics) return;
    forEachStroke(*metrics, left, top, c, [](int x1, int y1, int x2, int y2) {
        rasterizeLine(x1, y1, x2, y2, 0xFFFF, graphics.color, COPY_PUT);
    });
}

// --- Glyph pixels ----------------------------------------------------------------------------------------------
// A character's strokes set the same pixels relative to its corner wherever it stands, so each glyph of each
// font and size is rasterised once into a list of pixel offsets, and drawing it again copies the list: the
// picture is the one its strokes would give, clipped alike. A glyph too large for the scratch square, or one
// that finds the pool full, is drawn from its strokes every time.

constexpr int SCRATCH_SIZE = 256;                   // side of the square a glyph is rasterised in
constexpr uint32_t GLYPH_POOL_SIZE = 32768;         // pixel offsets of all cached glyphs together
constexpr int STROKE_FONT_COUNT = sizeof strokeMetrics / sizeof strokeMetrics[0];

struct GlyphPixels {
    uint32_t first;     // index of the glyph's first offset in glyphPool
    uint32_t count;     // its offsets
    uint8_t state;      // GLYPH_UNKNOWN, GLYPH_CACHED or GLYPH_UNCACHED
};
enum { GLYPH_UNKNOWN, GLYPH_CACHED, GLYPH_UNCACHED };

static GlyphPixels glyphCache[STROKE_FONT_COUNT][MAX_CHAR_SIZE][GLYPH_COUNT];
static uint8_t glyphPool[GLYPH_POOL_SIZE][2];       // x, y offsets from the character's corner
static uint32_t glyphPoolUsed = 0;
static uint8_t scratch[SCRATCH_SIZE * SCRATCH_SIZE];

// Rasterises the glyph into the scratch square and moves its pixels into the pool; false when it does not fit.
static bool cacheGlyph(const StrokeMetrics& metrics, unsigned char c, GlyphPixels* entry) {
    const StrokeFont& font = *metrics.strokes;
    const StrokeGlyph& glyph = font.glyphs[glyphIndex(c)];
    // Every stroke lies within the glyph's advance and the font's height.
    int width = unitsToPixels(metrics, glyph.right - glyph.left) + 1;
    int height = unitsToPixels(metrics, font.bottom - (font.top - metrics.gapUnits)) + 1;
    if (width > SCRATCH_SIZE || height > SCRATCH_SIZE) return false;
    static const ClipRect square = {0, 0, SCRATCH_SIZE - 1, SCRATCH_SIZE - 1};
    forEachStroke(metrics, 0, 0, c, [](int x1, int y1, int x2, int y2) {
        LineWalk w;
        if (beginLineWalk(x1, y1, x2, y2, 0xFFFF, SCRATCH_SIZE, square, &w)) walkLine(w, scratch, 1, COPY_PUT);
    });
    uint32_t first = glyphPoolUsed, used = glyphPoolUsed;
    bool fits = true;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            uint8_t& dot = scratch[y * SCRATCH_SIZE + x];
            if (!dot) continue;
            dot = 0;
            if (used == GLYPH_POOL_SIZE) {
                fits = false;
                continue;
            }
            glyphPool[used][0] = (uint8_t)x;
            glyphPool[used][1] = (uint8_t)y;
            used++;
        }
    if (!fits) return false;
    *entry = {first, used - first, GLYPH_CACHED};
    glyphPoolUsed = used;
    return true;
}

static void drawStrokeChar(const StrokeMetrics& metrics, int left, int top, unsigned char c) {
    GlyphPixels& entry = glyphCache[&metrics - strokeMetrics][graphics.charSize - 1][glyphIndex(c)];
    if (entry.state == GLYPH_UNKNOWN && !cacheGlyph(metrics, c, &entry)) entry.state = GLYPH_UNCACHED;
    if (entry.state == GLYPH_UNCACHED) {
        strokeCharacter(left, top, c);
        return;
    }
    uint8_t value = (uint8_t)(graphics.color & graphics.maxColor);
    for (uint32_t i = entry.first; i < entry.first + entry.count; i++) {
        int64_t x = (int64_t)left + glyphPool[i][0], y = (int64_t)top + glyphPool[i][1];
        if (x >= graphics.clipLeft && x <= graphics.clipRight && y >= graphics.clipTop && y <= graphics.clipBottom)
            graphics.pixels[y * graphics.width + x] = value;
    }
}

// Text is drawn in copy mode whatever the write mode: only the strokes or dots are set, in the drawing colour.
void drawText(int x, int y, const char* text) {
    const StrokeMetrics* metrics = findStrokeMetrics(graphics.font);
    int left = graphics.originX + x, top = graphics.originY + y;
    if (graphics.horizJustify == CENTER_TEXT)
        left -= textWidth(text) / 2;
    else if (graphics.horizJustify == RIGHT_TEXT)
        left -= textWidth(text);
    if (graphics.vertJustify == CENTER_TEXT)
        top -= textHeight(text) / 2;
    else if (graphics.vertJustify == BOTTOM_TEXT)
        top -= textHeight(text);
    // A character's strokes reach from its corner to the next character's, and down the font's whole height.
    const int height = metrics ? unitsToPixels(*metrics, metrics->strokes->bottom - (metrics->strokes->top - metrics->gapUnits)) + 1
                               : BITMAP_CELL * graphics.charSize;
    const int start = left;
    for (const char* p = text; *p; p++) {
        unsigned char c = (unsigned char)*p;
        const int width = charWidth(metrics, c);
        settlePutOff(left, top, left + width, top + height - 1);
        if (metrics)
            drawStrokeChar(*metrics, left, top, c);
        else
            drawBitmapChar(left, top, c);
        left += width;
    }
    const int l = std::max(start, graphics.clipLeft), r = std::min(left, graphics.clipRight);
    const int t = std::max(top, graphics.clipTop), b = std::min(top + height - 1, graphics.clipBottom);
    if (l <= r && t <= b)
        noteDrawn(l, t, r, b);
    else
        noteScreenChange();
}

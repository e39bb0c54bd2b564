// The viewport, text style and text grid tables and the text primitives that draw fields on them.
#include "display/text.h"

#include <cassert>
#include <cstring>
#include <utility>

#include "platform/graphics.h"

ScreenRegions regions;

int16_t selectViewport(int16_t vp) {
    if (vp < 0 || vp >= VIEWPORT_COUNT) return -1;
    const Viewport& v = regions.viewports[vp];
    setViewport(v.left, v.top, v.right, v.bottom, v.clip);
    return 0;
}

void selectTextStyle(int16_t color, int16_t style) {
    assert(style >= 0 && style < TEXT_STYLE_COUNT);
    const TextStyle& s = regions.textStyles[style];
    setColor(color);
    graphicsResult();
    setTextStyle(s.font, s.direction, s.charSize);
    graphicsResult();
    setTextJustify(s.horizJustify, s.vertJustify);
    regions.currentTextStyle = style;
}

void setupTextGrid(int16_t vp) {
    assert(vp >= 0 && vp < VIEWPORT_COUNT);
    const Viewport& v = regions.viewports[vp];
    TextGrid& g = regions.textGrids[vp];
    g.width = static_cast<int16_t>(v.right - v.left);
    g.height = static_cast<int16_t>(v.bottom - v.top);
    for (int s = 0; s < TEXT_STYLE_COUNT; s++) {
        const int16_t cw = regions.textStyles[s].cellWidth;
        const int16_t ch = regions.textStyles[s].cellHeight;
        assert(cw > 0 && ch > 0);
        // The last row and column may be cut short by the edge; one that would start on the edge itself has
        // no room at all and is not given.
        g.lastRow[s] = static_cast<int16_t>(g.height / ch - (g.height % ch == 0 ? 1 : 0));
        g.lastCol[s] = static_cast<int16_t>(g.width / cw);
        int16_t spare = static_cast<int16_t>(g.width - g.lastCol[s] * cw);
        if (spare == 0) {
            g.lastCol[s]--;
            spare = cw;
        }
        g.xMargin[s] = static_cast<uint8_t>(spare / 2);
        g.yMargin[s] = 0;
    }
}

// Pixel position of a cell of viewport vp's grid in the given style, relative to the viewport.
static void cellOrigin(int16_t vp, int16_t col, int16_t row, int16_t style, int* x, int* y) {
    const TextGrid& g = regions.textGrids[vp];
    *x = g.xMargin[style] + col * regions.textStyles[style].cellWidth;
    *y = g.yMargin[style] + row * regions.textStyles[style].cellHeight;
}

// Whether drawing the field at (x, y) of viewport vp would leave every pixel as the last drawing through shown
// left it. That drawing erased a bar at least as wide as this one would, then drew the same strokes: while nothing
// has been drawn where it went, this one would put back only what is there.
static bool shownAlready(const ShownField& shown, int16_t vp, const TextField& field, int x, int y) {
    // A new text is the common case, and the first to tell.
    return shown.textKept && std::strcmp(shown.text, field.text) == 0 && screenWatchHolds(&shown.watch) &&
           shown.vp == vp && std::memcmp(&shown.viewport, &regions.viewports[vp], sizeof shown.viewport) == 0 &&
           std::memcmp(&shown.textStyle, &regions.textStyles[field.style], sizeof shown.textStyle) == 0 &&
           shown.x == x && shown.y == y && shown.color == field.color && shown.bgColor == field.bgColor &&
           field.prevWidth <= shown.barWidth;
}

static void noteShown(ShownField& shown, int16_t vp, const TextField& field, int x, int y, int16_t barWidth) {
    shown.vp = vp;
    shown.viewport = regions.viewports[vp];
    shown.textStyle = regions.textStyles[field.style];
    shown.x = x;
    shown.y = y;
    shown.color = field.color;
    shown.bgColor = field.bgColor;
    shown.barWidth = barWidth;
    const size_t length = std::strlen(field.text);
    shown.textKept = length < sizeof shown.text;
    if (shown.textKept) std::memcpy(shown.text, field.text, length + 1);
}

// Draws the field, or with shown given only sets the drawing state when the screen shows the field already.
static int16_t putTextField(int16_t vp, TextField& field, ShownField* shown) {
    assert(vp >= 0 && vp < VIEWPORT_COUNT && field.text != nullptr);
    const int16_t style = field.style;
    selectTextStyle(field.color, style);
    const TextGrid& g = regions.textGrids[vp];
    // A negative cell (a title column wrapped by its unsigned centring) lies outside the grid as well.
    if (field.row < 0 || field.col < 0 || field.row > g.lastRow[style] || field.col > g.lastCol[style]) return -1;
    int x, y;
    cellOrigin(vp, field.col, field.row, style, &x, &y);
    const TextStyle& s = regions.textStyles[style];
    selectViewport(vp);
    setWriteMode(COPY_PUT);
    setFillStyle(SOLID_FILL, field.bgColor);
    if (shown != nullptr && shownAlready(*shown, vp, field, x, y)) {
        field.prevWidth = static_cast<int16_t>(textWidth(field.text));
        setColor(field.color);
        setWriteMode(XOR_PUT);
        return 0;
    }
    if (shown != nullptr) beginScreenWatch(&shown->watch);
    const int16_t barWidth = field.prevWidth;
    fillBar(x, y + s.fillDrop, x + barWidth, y + s.cellHeight + s.fillDrop);
    field.prevWidth = static_cast<int16_t>(textWidth(field.text));
    setColor(field.color);
    drawText(x, y, field.text);
    setWriteMode(XOR_PUT);
    if (shown != nullptr) {
        endScreenWatch(&shown->watch);
        noteShown(*shown, vp, field, x, y, barWidth);
    }
    return 0;
}

int16_t drawTextField(int16_t vp, TextField& field) {
    return putTextField(vp, field, nullptr);
}

int16_t showTextField(int16_t vp, TextField& field, ShownField& shown) {
    return putTextField(vp, field, &shown);
}

// Inverts or restores a field on a box grown by `grow` pixels on every side, sized by the current style.
static void repaintInverted(int16_t vp, TextField& field, int grow) {
    const int16_t style = regions.currentTextStyle;
    int x, y;
    cellOrigin(vp, field.col, field.row, style, &x, &y);
    const int n = static_cast<int>(strlen(field.text));
    const int right = x + n * regions.textStyles[style].cellWidth;
    const int bottom = y + regions.textStyles[style].cellHeight;
    selectViewport(vp);
    setWriteMode(COPY_PUT);
    std::swap(field.color, field.bgColor);
    const int savedColor = getColor();
    setFillStyle(SOLID_FILL, field.bgColor);
    fillBar(x - grow, y - grow, right + grow, bottom + grow);
    drawTextField(vp, field);
    setColor(savedColor);
    selectViewport(vp);
    setWriteMode(XOR_PUT);
}

void toggleHighlight(int16_t vp, TextField& field) {
    field.highlighted ^= 1;
    repaintInverted(vp, field, 0);
}

int16_t clearHighlight(int16_t vp, TextField& field) {
    if (field.highlighted == 0) return 0;
    field.highlighted ^= 1;
    // The larger box takes away the edge pixels that the inverted box left around the text.
    repaintInverted(vp, field, 1);
    return 0;
}

ScreenBox fieldBox(int16_t vp, const TextField& field) {
    int x, y;
    cellOrigin(vp, field.col, field.row, field.style, &x, &y);
    const Viewport& v = regions.viewports[vp];
    const TextStyle& s = regions.textStyles[field.style];
    const int left = v.left + x, top = v.top + y + s.fillDrop;
    return {left, top, left + field.prevWidth, top + s.cellHeight - 1};
}

void frameViewport(int16_t vp) {
    assert(vp >= 0 && vp < VIEWPORT_COUNT);
    const Viewport& v = regions.viewports[vp];
    const int l = v.left - 1, t = v.top - 1, r = v.right + 1, b = v.bottom + 1;
    drawLine(l, t, r, t);
    drawLine(l, t, l, b);
    drawLine(r, t, r, b);
    drawLine(l, b, r, b);
}

void drawTextAt(int16_t x, int16_t y, const char* text) {
    setWriteMode(COPY_PUT);
    drawText(x, y, text);
    setWriteMode(XOR_PUT);
}

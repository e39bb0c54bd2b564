// The line rasteriser of our graphics device: one pixel per step along the major axis, each pixel set once.
#include <algorithm>
#include <utility>

#include "platform/graphicsdevice.h"

namespace {

// Sets the walk's pixels. Write mode and style are fixed for a line, so they are template arguments: the
// compiler keeps them out of the loop.
// A line whose minor coordinate stays inside the clip rectangle needs no check of it at each step.
template <bool Xor, bool Solid, bool Checked>
void walk(LineWalk w, uint8_t* pixels, uint8_t value) {
    for (int64_t i = 0; i < w.steps; i++) {
        if ((Solid || ((w.pattern >> (15 - (i & 15))) & 1)) &&
            (!Checked || (w.minor >= w.minorLow && w.minor <= w.minorHigh))) {
            uint8_t& pixel = pixels[w.index];
            pixel = Xor ? (uint8_t)(pixel ^ value) : value;
        }
        w.index += w.majorStride;
        // The numerator grows by 2|minor| <= 2 major a step, so the quotient grows by at most one.
        w.remainder += w.twiceMinor;
        if (w.remainder >= w.twiceMajor) {
            w.remainder -= w.twiceMajor;
            w.index += w.minorStride;
            w.minor += w.direction;
        }
    }
}

template <bool Xor, bool Solid>
void walkStyled(const LineWalk& w, uint8_t* pixels, uint8_t value) {
    w.minorInside ? walk<Xor, Solid, false>(w, pixels, value) : walk<Xor, Solid, true>(w, pixels, value);
}

}  // namespace

// Step i of a line that moves `minor` over `major` steps lies at minor coordinate b1 + offset(i), the nearest
// pixel with halves rounded up: |offset(i)| = (2 i |minor| + major) div (2 major). Being a function of i alone,
// it lets clipping skip straight to the visible steps; from there the quotient and its remainder are carried
// from step to step, which gives the same pixels as dividing anew at each one.
bool beginLineWalk(int x1, int y1, int x2, int y2, unsigned pattern, int width, const ClipRect& clip, LineWalk* w) {
    int64_t dx = (int64_t)x2 - x1, dy = (int64_t)y2 - y1;
    bool steep = (dy < 0 ? -dy : dy) > (dx < 0 ? -dx : dx);
    // Walk along the major axis from the smaller end, whichever end the caller named first.
    int64_t a1 = steep ? y1 : x1, b1 = steep ? x1 : y1, a2 = steep ? y2 : x2, b2 = steep ? x2 : y2;
    if (a1 > a2) {
        std::swap(a1, a2);
        std::swap(b1, b2);
    }
    int64_t major = a2 - a1, minor = b2 - b1;
    int64_t clipLow = steep ? clip.top : clip.left;
    int64_t clipHigh = steep ? clip.bottom : clip.right;
    int64_t first = std::max<int64_t>(0, clipLow - a1), last = std::min<int64_t>(major, clipHigh - a1);
    if (first > last) return false;

    w->twiceMinor = 2 * (minor < 0 ? -minor : minor);
    w->twiceMajor = major > 0 ? 2 * major : 1;   // a one-pixel line never moves off its pixel
    int64_t numerator = first * w->twiceMinor + major;
    // Most lines start inside the clip rectangle, where the quotient is 0 and the remainder the numerator.
    int64_t offset = first == 0 ? 0 : numerator / w->twiceMajor;
    w->remainder = first == 0 ? numerator : numerator % w->twiceMajor;
    w->direction = minor < 0 ? -1 : 1;
    w->minor = b1 + w->direction * offset;
    int64_t a = a1 + first;
    w->index = steep ? a * width + w->minor : w->minor * width + a;
    w->majorStride = steep ? width : 1;
    w->minorStride = (steep ? 1 : width) * w->direction;
    w->minorLow = steep ? clip.left : clip.top;
    w->minorHigh = steep ? clip.right : clip.bottom;
    w->steps = last - first + 1;
    // The minor coordinate moves one way only; a walk to the line's end finishes on b2.
    w->minorInside = last == major && w->minor >= w->minorLow && w->minor <= w->minorHigh && b2 >= w->minorLow &&
                     b2 <= w->minorHigh;
    w->pattern = ((pattern << (first & 15)) | ((pattern & 0xFFFF) >> (16 - (first & 15)))) & 0xFFFF;
    return true;
}

void walkLine(const LineWalk& w, uint8_t* pixels, uint8_t value, int mode) {
    bool solid = w.pattern == 0xFFFF;
    if (mode == XOR_PUT)
        solid ? walkStyled<true, true>(w, pixels, value) : walkStyled<true, false>(w, pixels, value);
    else
        solid ? walkStyled<false, true>(w, pixels, value) : walkStyled<false, false>(w, pixels, value);
}

void rasterizeLine(int x1, int y1, int x2, int y2, unsigned pattern, int color, int mode) {
    ClipRect clip = {graphics.clipLeft, graphics.clipTop, graphics.clipRight, graphics.clipBottom};
    LineWalk w;
    if (!beginLineWalk(x1, y1, x2, y2, pattern, graphics.width, clip, &w)) {
        noteScreenChange();
        return;
    }
    // Every pixel of the line lies between its ends and inside the clip rectangle.
    int left = std::max(std::min(x1, x2), clip.left), right = std::min(std::max(x1, x2), clip.right);
    int top = std::max(std::min(y1, y2), clip.top), bottom = std::min(std::max(y1, y2), clip.bottom);
    if (left > right || top > bottom) {
        noteScreenChange();
        return;
    }
    settlePutOff(left, top, right, bottom);
    walkLine(w, graphics.pixels, (uint8_t)(color & graphics.maxColor), mode);
    noteDrawn(left, top, right, bottom);
}

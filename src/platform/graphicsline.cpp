// The line rasteriser of our graphics device: one pixel per step along the major axis, each pixel set once.
#include <algorithm>
#include <utility>

#include "platform/graphicsdevice.h"

namespace {

// The walk along a line's visible steps: which pixel the first one is, and how a step moves the pixel.
struct LineWalk {
    int64_t steps;          // visible steps along the major axis
    int64_t index;          // framebuffer index of the first visible step's pixel
    int64_t minor;          // its minor coordinate, checked against the clip rectangle
    int64_t majorStride;    // index change of one step along the major axis
    int64_t minorStride;    // index change when the minor coordinate moves by one (toward the line's end)
    int64_t direction;      // that move of the minor coordinate, +1 or -1
    int64_t minorLow, minorHigh;    // the clip rectangle across the major axis
    int64_t remainder, twiceMinor, twiceMajor;  // the running division that places the minor coordinate
    unsigned pattern;       // line style, aligned so that bit 15 belongs to the first visible step
};

// Sets the walk's pixels. Write mode and style are fixed for a line, so they are template arguments: the
// compiler keeps them out of the loop.
template <bool Xor, bool Solid>
void walkLine(LineWalk w, uint8_t value) {
    uint8_t* pixels = graphics.pixels;
    for (int64_t i = 0; i < w.steps; i++) {
        if ((Solid || ((w.pattern >> (15 - (i & 15))) & 1)) && w.minor >= w.minorLow && w.minor <= w.minorHigh) {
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

}  // namespace

// Step i of a line that moves `minor` over `major` steps lies at minor coordinate b1 + offset(i), the nearest
// pixel with halves rounded up: |offset(i)| = (2 i |minor| + major) div (2 major). Being a function of i alone,
// it lets clipping skip straight to the visible steps; from there the quotient and its remainder are carried
// from step to step, which gives the same pixels as dividing anew at each one.
void rasterizeLine(int x1, int y1, int x2, int y2, unsigned pattern, int color, int mode) {
    int64_t dx = (int64_t)x2 - x1, dy = (int64_t)y2 - y1;
    bool steep = (dy < 0 ? -dy : dy) > (dx < 0 ? -dx : dx);
    // Walk along the major axis from the smaller end, whichever end the caller named first.
    int64_t a1 = steep ? y1 : x1, b1 = steep ? x1 : y1, a2 = steep ? y2 : x2, b2 = steep ? x2 : y2;
    if (a1 > a2) {
        std::swap(a1, a2);
        std::swap(b1, b2);
    }
    int64_t major = a2 - a1, minor = b2 - b1;
    int64_t clipLow = steep ? graphics.clipTop : graphics.clipLeft;
    int64_t clipHigh = steep ? graphics.clipBottom : graphics.clipRight;
    int64_t first = std::max<int64_t>(0, clipLow - a1), last = std::min<int64_t>(major, clipHigh - a1);
    if (first <= last) {
        LineWalk w;
        w.twiceMinor = 2 * (minor < 0 ? -minor : minor);
        w.twiceMajor = major > 0 ? 2 * major : 1;   // a one-pixel line never moves off its pixel
        int64_t numerator = first * w.twiceMinor + major;
        // Most lines start inside the clip rectangle, where the quotient is 0 and needs no division.
        int64_t offset = first == 0 ? 0 : numerator / w.twiceMajor;
        w.remainder = first == 0 ? major % w.twiceMajor : numerator % w.twiceMajor;
        w.direction = minor < 0 ? -1 : 1;
        w.minor = b1 + w.direction * offset;
        int64_t a = a1 + first;
        int64_t width = graphics.width;
        w.index = steep ? a * width + w.minor : w.minor * width + a;
        w.majorStride = steep ? width : 1;
        w.minorStride = (steep ? 1 : width) * w.direction;
        w.minorLow = steep ? graphics.clipLeft : graphics.clipTop;
        w.minorHigh = steep ? graphics.clipRight : graphics.clipBottom;
        w.steps = last - first + 1;
        w.pattern = ((pattern << (first & 15)) | ((pattern & 0xFFFF) >> (16 - (first & 15)))) & 0xFFFF;
        uint8_t value = (uint8_t)(color & graphics.maxColor);
        bool solid = (pattern & 0xFFFF) == 0xFFFF;
        if (mode == XOR_PUT)
            solid ? walkLine<true, true>(w, value) : walkLine<true, false>(w, value);
        else
            solid ? walkLine<false, true>(w, value) : walkLine<false, false>(w, value);
    }
    noteScreenChange();
}

// The line rasteriser of our graphics device: one pixel per step along the major axis, each pixel set once.
#include <algorithm>
#include <utility>

#include "platform/graphicsdevice.h"

// The minor coordinate of step i of a line that moves `minor` over `major` steps (major > 0): the nearest
// pixel, halves rounded up. Being a function of i alone, it lets clipping skip straight to the visible steps.
static int64_t minorOffset(int64_t i, int64_t major, int64_t minor) {
    int64_t magnitude = (2 * i * (minor < 0 ? -minor : minor) + major) / (2 * major);
    return minor < 0 ? -magnitude : magnitude;
}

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
    for (int64_t i = first; i <= last; i++) {
        if (!((pattern >> (15 - (i & 15))) & 1))
            continue;
        int64_t b = b1 + (major ? minorOffset(i, major, minor) : 0);
        int64_t a = a1 + i;
        int64_t x = steep ? b : a, y = steep ? a : b;
        if (x >= graphics.clipLeft && x <= graphics.clipRight && y >= graphics.clipTop && y <= graphics.clipBottom)
            plotPixel((int)x, (int)y, color, mode);
    }
    noteScreenChange();
}

// The line rasteriser carries its division from step to step; these tests hold it to the direct formula, each
// step's minor coordinate divided out anew, over every short line of a neighbourhood and long clipped lines.
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/graphicsdevice.h"
#include "platform/graphicstest.h"

namespace {

// The rasteriser as its contract defines it: step i of the walk from the smaller end lies at the nearest pixel,
// (2 i |minor| + major) div (2 major), halves rounded up; the pattern's bit 15 goes to step 0; only pixels in
// the clip rectangle are set. It writes into a copy of the framebuffer.
void directLine(std::vector<uint8_t>& pixels, int x1, int y1, int x2, int y2, unsigned pattern, int color,
                int mode) {
    int64_t dx = (int64_t)x2 - x1, dy = (int64_t)y2 - y1;
    bool steep = std::llabs(dy) > std::llabs(dx);
    int64_t a1 = steep ? y1 : x1, b1 = steep ? x1 : y1, a2 = steep ? y2 : x2, b2 = steep ? x2 : y2;
    if (a1 > a2) {
        std::swap(a1, a2);
        std::swap(b1, b2);
    }
    int64_t major = a2 - a1, minor = b2 - b1;
    for (int64_t i = 0; i <= major; i++) {
        if (!((pattern >> (15 - (i & 15))) & 1)) continue;
        int64_t magnitude = major == 0 ? 0 : (2 * i * std::llabs(minor) + major) / (2 * major);
        int64_t b = b1 + (minor < 0 ? -magnitude : magnitude), a = a1 + i;
        int64_t x = steep ? b : a, y = steep ? a : b;
        if (x < graphics.clipLeft || x > graphics.clipRight || y < graphics.clipTop || y > graphics.clipBottom)
            continue;
        uint8_t& pixel = pixels[y * graphics.width + x];
        uint8_t value = (uint8_t)(color & graphics.maxColor);
        pixel = mode == XOR_PUT ? (uint8_t)(pixel ^ value) : value;
    }
}

struct Clip {
    int left, top, right, bottom;
};

class LineOracleTest : public GraphicsTest {
protected:
    void SetUp() override { ASSERT_EQ(openAdapter("vga"), GR_OK); }

    // A busy picture, so that exclusive-or and copy both show in every pixel they touch; the formula draws on
    // its own copy of it.
    void paint() {
        for (int i = 0; i < graphics.width * graphics.height; i++) graphics.pixels[i] = (uint8_t)((i * 7 + i / 640) & 15);
        expected.assign(graphics.pixels, graphics.pixels + graphics.width * graphics.height);
    }

    // Draws the line both ways and tells whether the two pictures agree within the region, which must hold
    // every pixel the line can reach.
    bool agrees(const Clip& region, int x1, int y1, int x2, int y2, unsigned pattern, int color, int mode) {
        directLine(expected, x1, y1, x2, y2, pattern, color, mode);
        rasterizeLine(x1, y1, x2, y2, pattern, color, mode);
        for (int y = region.top; y <= region.bottom; y++) {
            size_t at = (size_t)y * graphics.width + region.left;
            if (std::memcmp(expected.data() + at, graphics.pixels + at, region.right - region.left + 1) != 0) return false;
        }
        return true;
    }

    void setClip(const Clip& c) {
        graphics.clipLeft = c.left;
        graphics.clipTop = c.top;
        graphics.clipRight = c.right;
        graphics.clipBottom = c.bottom;
    }

    std::vector<uint8_t> expected;
};

const unsigned patterns[] = {0xFFFF, 0xF878, 0x8001, 0xCCCC};

// Every line from a few starting points to every end within 24 pixels, against a rectangle that cuts most of
// them and against the whole screen, in both modes and with solid and patterned styles.
TEST_F(LineOracleTest, EveryShortLineOfANeighbourhoodSetsTheFormulasPixels) {
    const int cx = 320, cy = 240;
    const Clip clips[] = {{0, 0, 639, 479}, {cx - 9, cy - 13, cx + 11, cy + 7}};
    const Clip reach = {cx - 24, cy - 24, cx + 24, cy + 24};
    const int starts[][2] = {{0, 0}, {-17, 5}, {3, -20}, {12, 12}};
    paint();
    for (const Clip& clip : clips) {
        setClip(clip);
        for (unsigned pattern : patterns)
            for (int mode : {COPY_PUT, XOR_PUT})
                for (const auto& s : starts)
                    for (int ey = -24; ey <= 24; ey++)
                        for (int ex = -24; ex <= 24; ex++) {
                            int x1 = cx + s[0], y1 = cy + s[1], x2 = cx + ex, y2 = cy + ey;
                            ASSERT_TRUE(agrees(reach, x1, y1, x2, y2, pattern, 9 + (ex & 3), mode))
                                << x1 << "," << y1 << " to " << x2 << "," << y2 << " pattern " << std::hex << pattern
                                << " mode " << mode << " clip " << std::dec << clip.left << "," << clip.top;
                        }
    }
}

// Long lines that start far outside the clip rectangle begin their walk in the middle, where the quotient and
// remainder are divided out once; the pattern must also continue at the right bit.
TEST_F(LineOracleTest, LongLinesEnteringTheClipRectangleMidwaySetTheFormulasPixels) {
    const Clip clip = {250, 180, 389, 299};
    const int far[][2] = {{-3000, 17}, {40000, -211}, {301, -7000}, {-523, 9001}, {-100000, -99999}, {639, 0}};
    const int near[][2] = {{250, 180}, {389, 299}, {300, 240}, {251, 298}, {388, 181}, {320, 100}, {700, 260}};
    paint();
    setClip(clip);
    for (unsigned pattern : patterns)
        for (int mode : {COPY_PUT, XOR_PUT})
            for (const auto& f : far)
                for (const auto& n : near) {
                    ASSERT_TRUE(agrees(clip, f[0], f[1], n[0], n[1], pattern, 14, mode))
                        << f[0] << "," << f[1] << " to " << n[0] << "," << n[1] << " pattern " << std::hex << pattern;
                    ASSERT_TRUE(agrees(clip, n[0], n[1], f[0], f[1], pattern, 5, mode))
                        << n[0] << "," << n[1] << " to " << f[0] << "," << f[1] << " pattern " << std::hex << pattern;
                }
}

}  // namespace

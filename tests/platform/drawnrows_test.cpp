// Where the drawing marks the framebuffer as drawn: every pixel a drawing changes lies in the columns it marks in
// its row, for every primitive, clipped or not, in every font; and a presenter that looks only there shows the
// picture that drawing everything gives.
#include <cstring>
#include <functional>
#include <memory>
#include <random>

#include <SDL.h>

#include "graphicstest.h"
#include "platform/windowframe.h"

namespace {

struct Drawing {
    const char* name;
    std::function<void()> draw;
};

// Pixels that changed between two pictures outside the marks of their row.
int changedOutsideMarks(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after) {
    // The marks are read at the moment of the call, so it belongs after the drawing and before the
    // next forgetScreenChanges().
    const ScreenImage image = currentScreen();
    const PictureChanges* marks = screenChanges();
    int outside = 0;
    for (int y = 0; y < image.height; y++)
        for (int x = 0; x < image.width; x++) {
            size_t at = static_cast<size_t>(y) * image.width + x;
            // Both marked columns count as inside. Marks wider than the drawing pass, since a
            // marked pixel that kept its colour is not counted.
            if (before[at] != after[at] && (x < marks->left[y] || x > marks->right[y])) outside++;
        }
    return outside;
}

void text(int font, int size, int x, int y, const char* s) {
    setTextStyle(font, HORIZ_DIR, size);
    setTextJustify(LEFT_TEXT, TOP_TEXT);
    drawText(x, y, s);
}

// The order matters, as each drawing works on the picture the earlier ones left: the cleared
// viewport needs the first bar under it, and the last entry needs the screen kept by the one
// before. Entries that change the write mode or line style put it back, because the test loops
// reset just the viewport, colour and fill.
const Drawing drawings[] = {
    {"a bar", [] { fillBar(10, 20, 200, 40); }},
    {"a bar in exclusive-or", [] { setWriteMode(XOR_PUT); fillBar(-5, 470, 700, 490); setWriteMode(COPY_PUT); }},
    {"a viewport cleared over the bar", [] { setViewport(100, 30, 300, 200, 1); clearViewport(); }},
    {"a pixel and a toggled one", [] { putPixel(639, 479, 3); xorPixel(0, 0, 5); }},
    {"toggled points", [] {
         static uint8_t ys[200];
         // 37 and 251 share no factor, so the 200 rows all differ and fit a byte. From column 500
         // the points run to 699, which leaves the last 60 beyond the right edge at 639.
         for (int i = 0; i < 200; i++) ys[i] = static_cast<uint8_t>((i * 37) % 251);
         xorPoints(500, 1, ys, 200, 14);
     }},
    {"lines every way", [] {
         // The ends range over columns -80 to 719 and rows -60 to 539, so lines leave the screen
         // on different sides.
         for (int i = 0; i < 40; i++) drawLine(320, 240, (i * 97) % 800 - 80, (i * 61) % 600 - 60);
     }},
    {"a dotted line in exclusive-or", [] {
         setLineStyle(DOTTED_LINE, 0, NORM_WIDTH);
         setWriteMode(XOR_PUT);
         drawLine(600, 10, 20, 400);
         setWriteMode(COPY_PUT);
         setLineStyle(SOLID_LINE, 0, NORM_WIDTH);
     }},
    {"a clipped line", [] { setViewport(50, 50, 150, 150, 1); drawLine(-100, 20, 300, 120); }},
    {"bit-mapped text", [] { text(DEFAULT_FONT, 3, 5, 300, "Wg@~|"); }},
    {"triplex text", [] { text(TRIPLEX_FONT, 2, 10, 100, "Trig. Lev. % FS"); }},
    {"small text cut by the edge", [] { text(SMALL_FONT, 6, 560, 440, "Status Hold"); }},
    {"complex text, large", [] { text(COMPLEX_FONT, 10, 0, 0, "Qy"); }},
    {"text in a clipped viewport", [] { setViewport(200, 200, 260, 215, 1); text(TRIPLEX_FONT, 4, -10, -8, "Vpp"); }},
    {"a page over the kept screen", [] {
         // Kept before the bar is drawn, so that putting the screen back in the next entry has
         // pixels to change.
         keepGraphicsScreen();
         fillBar(300, 300, 639, 479);
     }},
    {"the kept screen put back", [] { restoreGraphicsScreen(); }},
};

TEST_F(GraphicsTest, EveryDrawnPixelLiesInTheColumnsMarkedInItsRow) {
    ASSERT_EQ(openAdapter("vga"), GR_OK);
    for (const Drawing& d : drawings) {
        SCOPED_TRACE(d.name);
        // An earlier drawing may have left a small clipped viewport, which would cut this one.
        setViewport(0, 0, getMaxX(), getMaxY(), 1);
        setColor(9);
        setFillStyle(SOLID_FILL, 12);
        // Without this, marks left by earlier drawings could cover a column that this drawing
        // failed to mark.
        forgetScreenChanges();
        std::vector<uint8_t> before = snapshot();
        d.draw();
        std::vector<uint8_t> after = snapshot();
        EXPECT_GT(differingPixels(before, after), 0) << "the drawing changed nothing, so it shows nothing";
        EXPECT_EQ(changedOutsideMarks(before, after), 0);
    }
}

// Frames drawn between the drawings, each looking only where the drawing marked, show the picture that drawing
// everything shows.
TEST_F(GraphicsTest, AFrameThatLooksOnlyWhereTheDrawingMarkedShowsTheWholePicture) {
    ASSERT_EQ(openAdapter("vga"), GR_OK);
    using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
    // Twice the 640x480 screen each way; both surfaces share size and format so that their bytes
    // can be compared directly.
    SurfacePtr marked(SDL_CreateRGBSurfaceWithFormat(0, 1280, 960, 32, SDL_PIXELFORMAT_RGB888), SDL_FreeSurface);
    SurfacePtr whole(SDL_CreateRGBSurfaceWithFormat(0, 1280, 960, 32, SDL_PIXELFORMAT_RGB888), SDL_FreeSurface);
    ASSERT_TRUE(marked && whole) << SDL_GetError();
    auto frame = std::make_unique<WindowFrame>(), reference = std::make_unique<WindowFrame>();
    WindowFrameUpdate update;
    // The first frame is drawn in full, because the later ones touch just the marked places and
    // rely on the rest being there already.
    ASSERT_EQ(drawWindowFrame(frame.get(), marked.get(), currentScreen(), 0, true, &update), 0);
    forgetScreenChanges();
    for (const Drawing& d : drawings) {
        SCOPED_TRACE(d.name);
        setViewport(0, 0, getMaxX(), getMaxY(), 1);
        setColor(10);
        setFillStyle(SOLID_FILL, 6);
        d.draw();
        ASSERT_EQ(drawWindowFrame(frame.get(), marked.get(), currentScreen(), 0, false, &update, screenChanges()), 0);
        // Forgotten after the frame has used the marks: earlier would lose them, and not at all
        // would let old marks hide a missing one.
        forgetScreenChanges();
        ASSERT_EQ(drawWindowFrame(reference.get(), whole.get(), currentScreen(), 0, true, &update), 0);
        EXPECT_EQ(std::memcmp(marked->pixels, whole->pixels, static_cast<size_t>(marked->pitch) * marked->h), 0);
    }
}

// The row of points toggles what toggling each point does, in every clip and step, its rows inside the clip
// rectangle or not.
TEST_F(GraphicsTest, ARowOfPointsTogglesAsItsPointsOneByOne) {
    ASSERT_EQ(openAdapter("vga"), GR_OK);
    struct Case {
        int left, top, right, bottom;   // the viewport, clipped
        int x, step, low, high;         // the first column, the step and the range of the rows
    };
    // The cases include a start left of the viewport, a step that walks leftwards and a start at
    // 700, beyond the right edge, where both ways must leave the screen blank.
    const Case cases[] = {
        {0, 0, 639, 479, 0, 1, 0, 255}, {100, 50, 400, 300, -40, 1, 0, 250}, {100, 50, 400, 300, 10, 2, 0, 120},
        {0, 0, 639, 479, 3, 5, 30, 40}, {0, 0, 300, 479, 0, 7, 0, 255},  {60, 60, 500, 200, 480, -3, 0, 255},
        {60, 60, 500, 200, 700, 1, 0, 255},
    };
    // A fixed seed gives the same rows on every run, so a failure can be repeated.
    std::mt19937 random(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << " step " << c.step << " rows " << c.low << ".." << c.high);
        uint8_t ys[500];
        // Both ends of the range are included: low 30 and high 40 give 30 + random() % 11.
        for (uint8_t& y : ys) y = static_cast<uint8_t>(c.low + random() % (c.high - c.low + 1));
        setViewport(c.left, c.top, c.right, c.bottom, 1);
        xorPoints(c.x, c.step, ys, 500, 13);
        std::vector<uint8_t> together = snapshot();
        xorPoints(c.x, c.step, ys, 500, 13);
        // Exclusive-or undoes itself, so the second call must leave a blank screen, from which the
        // single points start afresh. ASSERT stops here since the comparison below would mean
        // nothing otherwise.
        ASSERT_EQ(differingPixels(snapshot(), std::vector<uint8_t>(together.size(), 0)), 0) << "twice is none";
        for (int k = 0; k < 500; k++) xorPixel(c.x + k * c.step, ys[k], 13);
        EXPECT_EQ(differingPixels(snapshot(), together), 0);
        // The next case also counts on a blank screen.
        clearDevice();
    }
}

}  // namespace

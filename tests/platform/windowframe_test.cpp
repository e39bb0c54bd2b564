// The window's picture is drawn again only where the screen changed; after every frame it must be the picture
// that drawing everything gives, and the rectangles it reports must hold every pixel it changed.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <random>
#include <vector>

#include "platform/windowframe.h"

namespace {

struct FrameCase {
    const char* name;
    int screenWidth, screenHeight;
    int surfaceWidth, surfaceHeight;
    uint32_t format;
    uint32_t phosphor;
};

const uint32_t COLOURS[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FFFF, 0x55FF55, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The image points into the storage of the vector, so pixels must not be resized, and a copied
// Screen would still show the buffer of the first one. All pixels start as colour index 0.
struct Screen {
    std::vector<uint8_t> pixels;
    ScreenImage image;
    Screen(int width, int height) : pixels(static_cast<size_t>(width) * height) {
        image.width = width;
        image.height = height;
        image.pixels = pixels.data();
        std::copy(COLOURS, COLOURS + 16, image.palette);
    }
    // Both ends are inclusive and nothing is clipped: fill(w - 3, h, w, h, 14) with w and h as
    // last indices sets four pixels.
    void fill(int left, int top, int right, int bottom, uint8_t colour) {
        for (int y = top; y <= bottom; y++)
            for (int x = left; x <= right; x++) pixels[static_cast<size_t>(y) * image.width + x] = colour;
    }
};

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// The pointer is null when SDL cannot create the surface, so callers that go on to draw depend on
// the format and sizes being accepted.
SurfacePtr makeSurface(const FrameCase& c) {
    return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, c.surfaceWidth, c.surfaceHeight, 32, c.format), SDL_FreeSurface);
}

// Rows are packed without the padding that pitch may add, so padding bytes never count as a
// difference and pixel (x, y) starts at (y * w + x) * BytesPerPixel, the offset
// changesOutsideUpdate uses.
std::vector<uint8_t> surfaceBytes(SDL_Surface* s) {
    std::vector<uint8_t> bytes;
    for (int y = 0; y < s->h; y++) {
        const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
        bytes.insert(bytes.end(), row, row + static_cast<size_t>(s->w) * s->format->BytesPerPixel);
    }
    return bytes;
}

// The pixels that differ between two pictures of a surface lie in the rectangles of the update.
int changesOutsideUpdate(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after, SDL_Surface* s,
                         const WindowFrameUpdate& update) {
    int bytes = s->format->BytesPerPixel, outside = 0;
    size_t rowBytes = static_cast<size_t>(s->w) * bytes;
    for (int y = 0; y < s->h; y++) {
        // Equal rows are passed over first, as the search below tests every changed pixel against
        // every rectangle.
        if (std::equal(before.begin() + y * rowBytes, before.begin() + (y + 1) * rowBytes, after.begin() + y * rowBytes))
            continue;
        for (int x = 0; x < s->w; x++) {
            size_t at = (static_cast<size_t>(y) * s->w + x) * bytes;
            if (std::equal(before.begin() + at, before.begin() + at + bytes, after.begin() + at)) continue;
            bool covered = false;
            for (int i = 0; i < update.count; i++) {
                const SDL_Rect& r = update.rects[i];
                // The right and bottom edges are exclusive, as SDL rectangles are: x = 10 with w =
                // 5 covers columns 10 to 14. With a count of 0 every changed pixel is outside.
                covered = covered || (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h);
            }
            outside += !covered;
        }
    }
    return outside;
}

TEST(WindowFrame, EveryFrameShowsWhatDrawingEverythingShows) {
    const FrameCase cases[] = {
        {"vga at one to one", 640, 480, 640, 480, SDL_PIXELFORMAT_RGB888, 0},
        {"vga twice over", 640, 480, 1280, 960, SDL_PIXELFORMAT_RGB888, 0},
        {"vga centred in a wider window", 640, 480, 1000, 900, SDL_PIXELFORMAT_ARGB8888, 0},
        {"ega stretched upright", 640, 350, 1280, 960, SDL_PIXELFORMAT_RGB888, 0},
        {"herc amber in three-byte pixels", 720, 348, 1440, 1080, SDL_PIXELFORMAT_RGB24, 0xFFB000},
        {"herc green in two-byte pixels", 720, 348, 720, 540, SDL_PIXELFORMAT_RGB565, 0x41FF00},
        {"text console squeezed and filtered", 720, 400, 640, 480, SDL_PIXELFORMAT_RGB888, 0},
        {"vga in a window smaller than the screen", 640, 480, 500, 300, SDL_PIXELFORMAT_RGB888, 0},
    };
    // The fixed seed gives the same pictures on every run. The cases draw from one generator in
    // turn, so adding or moving a case changes the pictures of those after it.
    std::mt19937 random(31);
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto frame = std::make_unique<WindowFrame>();
        // Both frames live through all steps of a case, but this one is always drawn with the flag
        // set to true, on a surface of its own, and so serves as the measure for the other.
        auto reference = std::make_unique<WindowFrame>();
        SurfacePtr surface = makeSurface(c), whole = makeSurface(c);
        ASSERT_TRUE(surface && whole) << SDL_GetError();
        Screen screen(c.screenWidth, c.screenHeight);
        for (uint8_t& p : screen.pixels) p = static_cast<uint8_t>(random() % 16);
        WindowFrameUpdate update;
        // Even the first picture is asked for without the full-draw flag, so a new WindowFrame has
        // to fill the surface by itself; a gap would show in the comparison of step 0.
        ASSERT_EQ(drawWindowFrame(frame.get(), surface.get(), screen.image, c.phosphor, false, &update), 0);

        // These are the last column and row, not the sizes: 639 and 479 for a 640 x 480 screen.
        const int w = c.screenWidth - 1, h = c.screenHeight - 1;
        for (int step = 0; step < 8; step++) {
            SCOPED_TRACE(testing::Message() << "step " << step);
            // The screen is not reset between steps, so each one changes the picture the steps
            // before it left.
            switch (step) {
            case 0: screen.pixels[5] = 9; break;                                    // one pixel
            case 1: screen.fill(w - 3, h, w, h, 14); break;                         // the corner of the last row
            case 2: screen.fill(100, 40, 300, 200, 2); break;                       // a block
            case 3:                                                                 // many scattered bands
                // XOR with 5 always changes an index and keeps it below 16. On 480 rows this
                // touches 69 of them, at columns that shift from band to band: 0, 91, 182 and so
                // on.
                for (int y = 0; y <= h; y += 7) screen.pixels[static_cast<size_t>(y) * c.screenWidth + (y * 13) % w] ^= 5;
                break;
            // No pixel index changes here, so comparing the indices alone would miss this step.
            case 4: screen.image.palette[0] = 0x0000AA; break;                      // a new background colour
            case 5: break;                                                          // nothing
            case 6: screen.fill(0, 0, w, 0, 7); break;                              // the whole first row
            default: screen.fill(w / 2, h / 3, w / 2, h, 12); break;                // one column, most rows
            }
            // Must be copied before the draw, which changes the surface in place.
            std::vector<uint8_t> before = surfaceBytes(surface.get());
            ASSERT_EQ(drawWindowFrame(frame.get(), surface.get(), screen.image, c.phosphor, false, &update), 0);
            WindowFrameUpdate wholeUpdate;
            ASSERT_EQ(drawWindowFrame(reference.get(), whole.get(), screen.image, c.phosphor, true, &wholeUpdate), 0);
            std::vector<uint8_t> after = surfaceBytes(surface.get());
            // A mismatch ends the test here, since later steps build on this picture and would
            // report it again.
            ASSERT_TRUE(after == surfaceBytes(whole.get()));
            // Only missed pixels count; a rectangle larger than the change is accepted. The check
            // of step 5 sets the other bound, that an unchanged screen reports no rectangle.
            EXPECT_EQ(changesOutsideUpdate(before, after, surface.get(), update), 0);
            if (step == 5) {
                EXPECT_EQ(update.count, 0);
            }
        }
    }
}

// A change is found wherever it lies in a row: one pixel and another one further on, at every pair of columns
// of one row and the next, each seen on the window at once.
TEST(WindowFrame, AChangeIsSeenInEveryColumn) {
    const FrameCase c = {"vga at one to one", 640, 480, 640, 480, SDL_PIXELFORMAT_RGB888, 0};
    auto frame = std::make_unique<WindowFrame>();
    SurfacePtr surface = makeSurface(c);
    Screen screen(640, 480);
    WindowFrameUpdate update;
    ASSERT_EQ(drawWindowFrame(frame.get(), surface.get(), screen.image, 0, false, &update), 0);
    // Pitch is in bytes, hence the division by 4, which holds only for four-byte pixels. The mask
    // drops the top byte, which carries no colour in this format.
    auto shown = [&](int x, int y) {
        return static_cast<const uint32_t*>(surface->pixels)[static_cast<size_t>(y) * surface->pitch / 4 + x] & 0xFFFFFF;
    };
    int unseen = 0;
    for (int x = 0; x < 640; x++) {
        // 37 and 640 have no common factor, so the second column also visits all 640 once: 11, 48,
        // 85 and so on.
        int other = (x * 37 + 11) % 640;
        // Runs from 1 to 15 and never gives 0, the index the screen starts with, so each write is
        // a real change.
        uint8_t colour = static_cast<uint8_t>(1 + x % 15);
        screen.pixels[9 * 640 + x] = colour;
        screen.pixels[10 * 640 + other] = colour;
        // Drawing after each pair leaves one new pixel a row; with more of them, a neighbour's
        // redraw could hide a column that is missed.
        ASSERT_EQ(drawWindowFrame(frame.get(), surface.get(), screen.image, 0, false, &update), 0);
        unseen += shown(x, 9) != COLOURS[colour];
        unseen += shown(other, 10) != COLOURS[colour];
    }
    EXPECT_EQ(unseen, 0);
}

// At twice the size every screen pixel is a 2 x 2 block of its colour; around a centred picture the window is
// black.
TEST(WindowFrame, ScreenPixelsAreSharpBlocksOnBlack) {
    const FrameCase c = {"vga twice over, centred", 640, 480, 1400, 1000, SDL_PIXELFORMAT_RGB888, 0};
    auto frame = std::make_unique<WindowFrame>();
    SurfacePtr surface = makeSurface(c);
    Screen screen(640, 480);
    // Neighbours always differ, by 7 along a row and by 1 down a column (640 * 7 is a multiple of
    // 16), so a picture shifted by one pixel cannot pass.
    for (size_t i = 0; i < screen.pixels.size(); i++) screen.pixels[i] = static_cast<uint8_t>((i * 7 + i / 640) % 16);
    WindowFrameUpdate update;
    ASSERT_EQ(drawWindowFrame(frame.get(), surface.get(), screen.image, 0, false, &update), 0);
    // Twice the size is the largest whole factor that fits, which leaves margins of 60 columns and
    // 20 rows on each side.
    const int left = (1400 - 1280) / 2, top = (1000 - 960) / 2;
    auto at = [&](int x, int y) {
        uint32_t p = static_cast<const uint32_t*>(surface->pixels)[static_cast<size_t>(y) * surface->pitch / 4 + x];
        return p & 0xFFFFFF;
    };
    int wrong = 0;
    for (int y = 0; y < 1000; y++)
        for (int x = 0; x < 1400; x++) {
            bool inside = x >= left && x < left + 1280 && y >= top && y < top + 960;
            // Window pixel (62, 21) is screen pixel (1, 0), whose index 7 gives 0xAAAAAA. The
            // lookup is made only inside the picture, as the margins would give indices outside
            // the screen.
            uint32_t want = inside ? COLOURS[screen.pixels[static_cast<size_t>((y - top) / 2) * 640 + (x - left) / 2]] : 0;
            wrong += at(x, y) != want;
        }
    EXPECT_EQ(wrong, 0);
}

}  // namespace

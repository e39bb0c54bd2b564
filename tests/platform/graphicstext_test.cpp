// Stroked characters are drawn from pixel lists that each glyph's strokes leave the first time; drawn that way
// they must set exactly the pixels their strokes set, in every font and size and wherever the clip cuts them.
#include <cstring>
#include <vector>

#include "platform/fonts/fontdata.h"
#include "platform/graphicsdevice.h"
#include "platform/graphicstest.h"

namespace {

// The viewport the characters are drawn in; nothing outside it can change.
constexpr int LEFT = 200, TOP = 100, RIGHT = 439, BOTTOM = 299;

void clearViewportRows() {
    for (int y = TOP; y <= BOTTOM; y++) std::memset(graphics.pixels + y * graphics.width + LEFT, 0, RIGHT - LEFT + 1);
}

std::vector<uint8_t> viewportRows() {
    std::vector<uint8_t> rows;
    for (int y = TOP; y <= BOTTOM; y++) {
        const uint8_t* row = graphics.pixels + y * graphics.width;
        rows.insert(rows.end(), row + LEFT, row + RIGHT + 1);
    }
    return rows;
}

TEST_F(GraphicsTest, EveryStrokedGlyphDrawsThePixelsOfItsStrokes) {
    ASSERT_EQ(openAdapter("vga"), GR_OK);
    setTextJustify(LEFT_TEXT, TOP_TEXT);
    setColor(11);
    // Inside the viewport, and across its left and bottom edges.
    const int corners[][2] = {{20, 30}, {-7, 170}};
    setViewport(LEFT, TOP, RIGHT, BOTTOM, 1);
    for (int font : {TRIPLEX_FONT, SMALL_FONT, COMPLEX_FONT})
        for (int size = 1; size <= 10; size++) {
            setTextStyle(font, HORIZ_DIR, size);
            for (int c = FIRST_GLYPH; c <= LAST_GLYPH; c++)
                for (const auto& corner : corners) {
                    char text[2] = {(char)c, 0};
                    // The second time the glyph comes from its pixel list, whatever the first time did.
                    for (int time = 0; time < 2; time++) {
                        clearViewportRows();
                        drawText(corner[0], corner[1], text);
                    }
                    std::vector<uint8_t> drawn = viewportRows();
                    clearViewportRows();
                    strokeCharacter(LEFT + corner[0], TOP + corner[1], (unsigned char)c);
                    ASSERT_TRUE(drawn == viewportRows())
                        << "font " << font << " size " << size << " char '" << (char)c << "' at " << corner[0] << ","
                        << corner[1];
                }
        }
    // The rest of the screen was never touched.
    clearViewportRows();
    std::vector<uint8_t> screen = snapshot();
    EXPECT_EQ(differingPixels(screen, std::vector<uint8_t>(screen.size(), 0)), 0);
}

}  // namespace

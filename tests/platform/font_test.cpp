// Tests of text on our graphics device: the sizes the screen layouts allow, the erase bar that must cover
// every character of every text style, measurement, justification and the bit-mapped font.
#include "platform/graphicstest.h"

#include <string>

namespace {

std::string printableCharacters() {
    std::string all;
    for (int c = 32; c <= 126; c++)
        all += (char)c;
    return all;
}

TEST_F(GraphicsTest, StrokedFontsFitTheFieldsOfTheScreenLayouts) {
    struct Case {
        int font, size;
        int maxWidth, maxHeight;  // of "W" and of "Tp"
    };
    const Case cases[] = {
        {SMALL_FONT, 4, 6, 9},        // panels and footer
        {SMALL_FONT, 6, 1000, 18},    // the title on the shorter screens
        {COMPLEX_FONT, 1, 14, 25},    // readouts on the 640x480 screen
        {TRIPLEX_FONT, 2, 1000, 30},  // the title on the 640x480 screen
    };
    ASSERT_EQ(openAdapter("vga"), GR_OK);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "font " << c.font << " size " << c.size);
        setTextStyle(c.font, HORIZ_DIR, c.size);
        EXPECT_EQ(graphicsResult(), GR_OK);
        EXPECT_LE(textWidth("W"), c.maxWidth);
        EXPECT_LE(textHeight("Tp"), c.maxHeight);
        // Legible at all: a capital takes more than a few pixels.
        EXPECT_GE(textWidth("W"), 5);
        EXPECT_GE(textHeight("Tp"), 8);
    }
}

// The text styles of the screen layouts (font, size, and how far the erase bar lies below the text origin):
// one set for the 640x480 screen, one for the shorter ones.
struct StyleCase {
    int font, size, fillDrop;
};
const StyleCase tallScreenStyles[] = {{TRIPLEX_FONT, 2, 4}, {COMPLEX_FONT, 1, 5}, {SMALL_FONT, 4, 2}};
const StyleCase shortScreenStyles[] = {{SMALL_FONT, 6, 4}, {SMALL_FONT, 4, 2}, {SMALL_FONT, 4, 2}};

struct AdapterStyles {
    const char* adapter;
    const StyleCase* styles;
};
const AdapterStyles adapterStyles[] = {
    {"vga", tallScreenStyles}, {"ega", shortScreenStyles}, {"herc", shortScreenStyles}};

// A text field erases its old text with a bar from (x, y + fillDrop) to (x + width, y + cellHeight + fillDrop),
// cellHeight being the height of "Tp": whatever a text sets must lie inside the bar of its own width, or a
// redrawn field would leave a remnant behind.
TEST_F(GraphicsTest, EveryCharacterOfEveryStyleLiesInsideItsEraseBar) {
    const int x = 40, y = 30;
    for (const AdapterStyles& screen : adapterStyles) {
        ASSERT_EQ(openAdapter(screen.adapter), GR_OK);
        setColor(getMaxColor());
        setTextJustify(LEFT_TEXT, TOP_TEXT);
        for (int s = 0; s < 3; s++) {
            const StyleCase& style = screen.styles[s];
            setTextStyle(style.font, HORIZ_DIR, style.size);
            int cellHeight = textHeight("Tp");
            std::string texts[96];
            for (int c = 32; c <= 126; c++)
                texts[c - 32] = std::string(1, (char)c);
            texts[95] = printableCharacters();
            for (const std::string& text : texts) {
                SCOPED_TRACE(testing::Message() << screen.adapter << " style " << s << " text \"" << text << "\"");
                clearDevice();
                drawText(x, y, text.c_str());
                Ink ink = inkOnScreen();
                if (text == " ") {
                    EXPECT_EQ(ink.count, 0);
                    continue;
                }
                ASSERT_GT(ink.count, 0);
                EXPECT_GE(ink.left, x);
                EXPECT_LE(ink.right, x + textWidth(text.c_str()));
                EXPECT_GE(ink.top, y + style.fillDrop);
                EXPECT_LE(ink.bottom, y + cellHeight + style.fillDrop);
            }
        }
        closeGraphics();
    }
}

TEST_F(GraphicsTest, TextWidthIsTheSumOfTheCharacterWidths) {
    const int fonts[] = {DEFAULT_FONT, TRIPLEX_FONT, SMALL_FONT, COMPLEX_FONT};
    const std::string all = printableCharacters();
    ASSERT_EQ(openAdapter("vga"), GR_OK);
    for (int font : fonts)
        for (int size : {1, 2, 4, 6, 10}) {
            SCOPED_TRACE(testing::Message() << "font " << font << " size " << size);
            setTextStyle(font, HORIZ_DIR, size);
            int sum = 0;
            for (char c : all) {
                char one[2] = {c, 0};
                EXPECT_GT(textWidth(one), 0);
                sum += textWidth(one);
            }
            EXPECT_EQ(textWidth(all.c_str()), sum);
            EXPECT_EQ(textWidth(""), 0);
            // The height is the font's, whatever the text.
            EXPECT_EQ(textHeight("."), textHeight("Tp"));
        }
    // Larger sizes make larger text.
    setTextStyle(COMPLEX_FONT, HORIZ_DIR, 1);
    int small = textHeight("Tp");
    setTextStyle(COMPLEX_FONT, HORIZ_DIR, 3);
    EXPECT_GT(textHeight("Tp"), 2 * small);
}

TEST_F(GraphicsTest, TextSetsOnlyItsStrokesAndLeavesTheRestAsItWas) {
    ASSERT_EQ(openAdapter("vga"), GR_OK);
    for (int font : {DEFAULT_FONT, TRIPLEX_FONT, SMALL_FONT, COMPLEX_FONT}) {
        SCOPED_TRACE(font);
        setFillStyle(SOLID_FILL, 3);
        fillBar(0, 0, 639, 479);
        setTextStyle(font, HORIZ_DIR, 2);
        setColor(14);
        setWriteMode(XOR_PUT);  // text ignores the write mode: it sets its pixels
        drawText(10, 10, "Hold 8.5 mV");
        setWriteMode(COPY_PUT);
        int ink = 0, other = 0;
        for (uint8_t p : snapshot()) {
            ink += p == 14;
            other += p != 14 && p != 3;
        }
        EXPECT_GT(ink, 20);
        EXPECT_EQ(other, 0);
    }
}

TEST_F(GraphicsTest, TextIsClippedToTheViewport) {
    ASSERT_EQ(openAdapter("vga"), GR_OK);
    setTextStyle(COMPLEX_FONT, HORIZ_DIR, 1);
    setViewport(100, 100, 149, 119, 1);
    drawText(-5, 0, "MMMMMMMMMM");
    Ink ink = inkOnScreen();
    EXPECT_GT(ink.count, 0);
    EXPECT_EQ(ink.left, 100);
    EXPECT_EQ(ink.right, 149);
    EXPECT_GE(ink.top, 100);
    EXPECT_LE(ink.bottom, 119);
}

TEST_F(GraphicsTest, JustifiedTextIsLeftTopTextMovedByItsSize) {
    struct Case {
        int horiz, vert;
        int xShift, yShift;  // in widths and heights, times two
    };
    const Case cases[] = {
        {LEFT_TEXT, TOP_TEXT, 0, 0},     {CENTER_TEXT, TOP_TEXT, -1, 0}, {RIGHT_TEXT, TOP_TEXT, -2, 0},
        {LEFT_TEXT, CENTER_TEXT, 0, -1}, {RIGHT_TEXT, BOTTOM_TEXT, -2, -2},
    };
    const char* text = "dB 128";
    ASSERT_EQ(openAdapter("vga"), GR_OK);
    for (int font : {DEFAULT_FONT, SMALL_FONT, TRIPLEX_FONT}) {
        setTextStyle(font, HORIZ_DIR, 2);
        int width = textWidth(text), height = textHeight(text);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "font " << font << " justify " << c.horiz << "," << c.vert);
            clearDevice();
            setTextJustify(LEFT_TEXT, TOP_TEXT);
            drawText(300 + c.xShift * width / 2, 200 + c.yShift * height / 2, text);
            std::vector<uint8_t> expected = snapshot();
            clearDevice();
            setTextJustify(c.horiz, c.vert);
            drawText(300, 200, text);
            EXPECT_EQ(differingPixels(snapshot(), expected), 0);
        }
    }
}

// The panels' "#divisions" at their size: the hash stands on the base line at the height of the digits and of
// the d, with its bars apart, and a clear column lies between it and the d.
TEST_F(GraphicsTest, TheSmallHashStaysWithinTheLettersBesideIt) {
    ASSERT_EQ(openAdapter("vga"), GR_OK);
    setTextJustify(LEFT_TEXT, TOP_TEXT);
    setTextStyle(SMALL_FONT, HORIZ_DIR, 4);
    setColor(15);
    const int x = 40, y = 30;
    drawText(x, y, "#d0");
    const char* expected[] = {
        // #    d    0
        "..#.#....#..###.",
        "..#.#....#.#..#.",
        ".####.####.#..#.",
        ".#.#..#..#.#..#.",
        ".####.#..#.#..#.",
        ".#.#...###..###.",
    };
    const int top = inkOnScreen().top;
    std::string rows;
    for (int row = 0; row < 6; row++) {
        for (int column = 0; column < 16; column++) rows += pixelAt(x + column, top + row) ? '#' : '.';
        rows += '\n';
    }
    std::string wanted;
    for (const char* row : expected) wanted += std::string(row) + '\n';
    EXPECT_EQ(rows, wanted);
    EXPECT_EQ(inkOnScreen().bottom, top + 5) << "a stroke reaches below the base line";
}

TEST_F(GraphicsTest, TheBitmappedFontMagnifiesItsDotsByTheSize) {
    ASSERT_EQ(openAdapter("vga"), GR_OK);
    setTextStyle(DEFAULT_FONT, HORIZ_DIR, 1);
    EXPECT_EQ(textWidth("AB"), 16);
    EXPECT_EQ(textHeight("AB"), 8);
    drawText(0, 0, "A&g");
    std::vector<uint8_t> one = snapshot();
    clearDevice();
    setTextStyle(DEFAULT_FONT, HORIZ_DIR, 3);
    EXPECT_EQ(textWidth("AB"), 48);
    EXPECT_EQ(textHeight("AB"), 24);
    drawText(0, 0, "A&g");
    int dots = 0;
    for (int y = 0; y < 24; y++)
        for (int x = 0; x < 72; x++) {
            ASSERT_EQ(pixelAt(x, y), one[(y / 3) * 640 + x / 3]) << x << "," << y;
            dots += pixelAt(x, y) != 0;
        }
    EXPECT_GT(dots, 0);
    EXPECT_EQ(inkOnScreen().count, dots);
}

TEST_F(GraphicsTest, UnprintableCharactersAreBlanksAndUnknownFontsAreRefused) {
    ASSERT_EQ(openAdapter("vga"), GR_OK);
    for (int font : {DEFAULT_FONT, COMPLEX_FONT}) {
        setTextStyle(font, HORIZ_DIR, 1);
        EXPECT_EQ(textWidth("\x01\xE6"), 2 * textWidth(" "));
        drawText(10, 10, "\x01\xE6\x7F");
        EXPECT_EQ(inkOnScreen().count, 0);
    }
    setTextStyle(SMALL_FONT, HORIZ_DIR, 4);
    int height = textHeight("Tp");
    EXPECT_EQ(graphicsResult(), GR_OK);
    setTextStyle(5, HORIZ_DIR, 4);
    EXPECT_EQ(graphicsResult(), GR_INVALID_FONT);
    EXPECT_EQ(graphicsResult(), GR_OK);
    EXPECT_EQ(textHeight("Tp"), height);
    EXPECT_STREQ(graphicsErrorMessage(GR_INVALID_FONT), "Invalid font number");
}

}  // namespace

// Renders the 80x25 text console into pixels as a PC text mode showed it: 9x16 character cells on a 720x400
// screen, light grey on black, with an underline cursor.
#include "platform/fonts/fontdata.h"
#include "platform/graphicsdevice.h"
#include "platform/textscreen.h"

constexpr int CELL_WIDTH = 9;
constexpr int CELL_HEIGHT = 16;
constexpr int CONSOLE_WIDTH = TEXT_COLUMNS * CELL_WIDTH;
constexpr int CONSOLE_HEIGHT = TEXT_ROWS * CELL_HEIGHT;
constexpr uint8_t CONSOLE_INK = 7;
constexpr int CURSOR_FIRST_LINE = 13;   // the cursor covers scan lines 13 and 14 of its cell
constexpr int CURSOR_LAST_LINE = 14;

static uint8_t consolePixels[CONSOLE_WIDTH * CONSOLE_HEIGHT];
static uint64_t renderedGeneration = ~(uint64_t)0;

// The 8x8 font with each row doubled gives the 8x16 character; the ninth column stays blank.
static void renderCell(int row, int column, uint8_t c) {
    uint8_t* cell = consolePixels + row * CELL_HEIGHT * CONSOLE_WIDTH + column * CELL_WIDTH;
    const uint8_t* glyph = (c >= FIRST_GLYPH && c <= LAST_GLYPH) ? bitmapFont[c - FIRST_GLYPH] : nullptr;
    for (int line = 0; line < CELL_HEIGHT; line++) {
        uint8_t bits = glyph ? glyph[line / 2] : 0;
        for (int x = 0; x < CELL_WIDTH; x++)
            cell[line * CONSOLE_WIDTH + x] = (x < 8 && (bits & (0x80 >> x))) ? CONSOLE_INK : 0;
    }
}

static void renderCursor(int row, int column) {
    if (row < 0 || row >= TEXT_ROWS || column < 0 || column >= TEXT_COLUMNS)
        return;
    uint8_t* cell = consolePixels + row * CELL_HEIGHT * CONSOLE_WIDTH + column * CELL_WIDTH;
    for (int line = CURSOR_FIRST_LINE; line <= CURSOR_LAST_LINE; line++)
        for (int x = 0; x < 8; x++)
            cell[line * CONSOLE_WIDTH + x] = CONSOLE_INK;
}

ScreenImage renderTextConsole() {
    const TextScreen& screen = textScreen();
    if (screen.generation != renderedGeneration) {
        for (int row = 0; row < TEXT_ROWS; row++)
            for (int column = 0; column < TEXT_COLUMNS; column++)
                renderCell(row, column, screen.cells[row][column]);
        renderCursor(screen.cursorRow, screen.cursorColumn);
        renderedGeneration = screen.generation;
    }
    ScreenImage image{CONSOLE_WIDTH, CONSOLE_HEIGHT, consolePixels, {}};
    for (int i = 0; i < 16; i++)
        image.palette[i] = (i == CONSOLE_INK) ? 0xAAAAAA : 0x000000;
    return image;
}

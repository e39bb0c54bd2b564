// The 80x25 text console grid: characters placed as a PC console placed them, with wrapping and scrolling.
#include "platform/textscreen.h"

#include <cstring>

static TextScreen screen = [] {
    TextScreen s{};
    std::memset(s.cells, ' ', sizeof s.cells);
    return s;
}();

const TextScreen& textScreen() {
    return screen;
}

void clearTextScreen() {
    std::memset(screen.cells, ' ', sizeof screen.cells);
    screen.cursorRow = 0;
    screen.cursorColumn = 0;
    screen.generation++;
}

// The bottom line is full: everything moves up one row and a blank row opens at the foot.
static void scrollUp() {
    std::memmove(screen.cells[0], screen.cells[1], sizeof screen.cells - sizeof screen.cells[0]);
    std::memset(screen.cells[TEXT_ROWS - 1], ' ', TEXT_COLUMNS);
}

static void newLine() {
    screen.cursorColumn = 0;
    if (++screen.cursorRow == TEXT_ROWS) {
        scrollUp();
        screen.cursorRow = TEXT_ROWS - 1;
    }
}

static void putCharacter(uint8_t c) {
    switch (c) {
    case '\n': newLine(); return;
    case '\r': screen.cursorColumn = 0; return;
    case '\b':
        if (screen.cursorColumn > 0) screen.cursorColumn--;
        return;
    case '\t':
        do putCharacter(' ');
        while (screen.cursorColumn % 8 != 0);
        return;
    case '\a': return;  // the bell is not shown
    default: break;
    }
    // As on the PC, the cursor wraps as soon as the last column is written: an 80-character line followed
    // by '\n' leaves an empty row.
    screen.cells[screen.cursorRow][screen.cursorColumn] = c;
    if (++screen.cursorColumn == TEXT_COLUMNS) newLine();
}

void writeTextScreen(const char* text, size_t length) {
    for (size_t i = 0; i < length; i++) putCharacter(static_cast<uint8_t>(text[i]));
    if (length > 0) screen.generation++;
}

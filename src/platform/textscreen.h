// The 80x25 text console as a grid of characters, for the window and screenshots to render.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int TEXT_COLUMNS = 80;
constexpr int TEXT_ROWS = 25;

struct TextScreen {
    uint8_t cells[TEXT_ROWS][TEXT_COLUMNS];  // characters, blank when empty; 8-bit code page characters
    int cursorRow;                           // where the next character goes, 0..24
    int cursorColumn;                        // 0..79
    uint64_t generation;                     // counts every change
};

// The text console as it is now. consolePrint writes to it (and to standard output).
const TextScreen& textScreen();

// Clears the text console and puts the cursor home.
void clearTextScreen();

// Puts length characters on the grid as the PC console did: '\n' starts the next row at column 0, '\r'
// returns to column 0, '\b' moves one column left (nothing erased, never past column 0), '\t' advances to the
// next multiple of 8 columns, the bell shows nothing; a full row wraps at once and the bottom row scrolls the
// grid up. Every other code is shown as its character.
void writeTextScreen(const char* text, size_t length);

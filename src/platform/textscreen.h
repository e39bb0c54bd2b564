// The 80x25 text console as a grid of characters, for the window and screenshots to render.
#pragma once

#include <cstdint>

constexpr int TEXT_COLUMNS = 80;
constexpr int TEXT_ROWS = 25;

struct TextScreen {
    uint8_t cells[TEXT_ROWS][TEXT_COLUMNS];  // characters, blank when empty; 8-bit code page characters
    int cursorRow;                           // where the next character goes
    int cursorColumn;
    uint64_t generation;                     // counts every change
};

// The text console as it is now. consolePrint writes to it (and to standard output).
const TextScreen& textScreen();

// Clears the text console and puts the cursor home.
void clearTextScreen();

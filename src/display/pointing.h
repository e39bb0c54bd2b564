// What the mouse points at: the selectable items by the places of their text fields on the screen, and the
// cursor lines in the trace area. All positions are screen pixels.
#pragma once

#include <cstdint>

#include "display/text.h"

// Pixels on either side of a cursor line within which the pointer takes it.
constexpr int CURSOR_GRIP_PIXELS = 3;

// The item (as selectedItem counts them) shown at (x, y), or -1: a readout's row in the readout band from its
// marker to the end of its label (items 0..5), and on model 1 a parameter's label and value in the panel (10..14),
// a cursor's label and value in the cursor panel or its line in the trace area (6..9).
int16_t itemAtPoint(int x, int y);

// The box of the screen that stands for item in the panels and the readout band (as itemAtPoint describes).
// False for an item that has none on this model.
bool itemBox(int16_t item, ScreenBox* box);

// The cursor item (6..9) whose line, shown in the trace area, passes within CURSOR_GRIP_PIXELS of (x, y); the
// nearest when there are several. -1 for none, and always on model 0.
int16_t cursorItemNear(int x, int y);

// The key step (as Left and Right give them) that brings the line of cursor item 6..9 to the point (x, y),
// held within the line's range; 0 when it is there already or the item has no line.
int16_t cursorStepTo(int16_t item, int x, int y);

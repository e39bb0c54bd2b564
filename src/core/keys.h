// Keyboard commands: the key table of the instrument and the adjustment of the selected item.
#pragma once

#include <cstdint>

// Handles one key read without echo; a 0 announces an extended key whose scan code is read next.
void handleKey(int key);

// Makes item the selected one and marks it, as Up and Down do: the readout marker and, on model 1, the cursor
// and panel highlights.
void selectItem(int16_t item);

// Adjusts the selected item by a key step: +1 Left, -1 Right, +10 Page Up, -10 Page Down.
void adjustSelectedItem(int16_t step);

// The mouse in the window: a click selects what it points at as Up and Down would, the wheel over the
// selected item adjusts it as Left and Right would, and on model 1 a cursor line can be dragged.
#pragma once

#include <cstdint>

#include "platform/pointer.h"

// What the mouse holds between its events.
struct MouseState {
    int16_t draggedItem = -1;   // the cursor item a drag holds, from the drag's first move to the next press
};

extern MouseState mouse;

// Acts on one pointer event (screen pixels) through the key commands' own selection and adjustment.
void handlePointerEvent(const PointerEvent& event);

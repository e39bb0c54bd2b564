// The mouse in the window: a click selects what it points at as Up and Down would, the wheel over the
// selected item adjusts it as Left and Right would, and on model 1 a cursor line can be dragged.
#pragma once

#include "platform/pointer.h"

// Acts on one pointer event (screen pixels) through the key commands' own selection and adjustment.
void handlePointerEvent(const PointerEvent& event);

// Mouse gestures to pointer events.
#include "platform/windowmouse.h"

#include <cstdint>

#include "platform/pointer.h"

void pressMouse(MouseGesture* gesture, int x, int y) {
    *gesture = {.pressed = true, .moved = false, .pressX = x, .pressY = y, .lastX = x, .lastY = y};
    queuePointerEvent({.kind = POINTER_CLICK, .x = static_cast<int16_t>(x), .y = static_cast<int16_t>(y),
                       .x2 = 0, .y2 = 0, .notches = 0, .shift = false, .first = false});
}

void moveMouse(MouseGesture* gesture, int x, int y) {
    if (!gesture->pressed || (x == gesture->lastX && y == gesture->lastY)) return;
    queuePointerEvent({.kind = POINTER_DRAG, .x = static_cast<int16_t>(gesture->pressX),
                       .y = static_cast<int16_t>(gesture->pressY), .x2 = static_cast<int16_t>(x),
                       .y2 = static_cast<int16_t>(y), .notches = 0, .shift = false, .first = !gesture->moved});
    gesture->moved = true;
    gesture->lastX = x;
    gesture->lastY = y;
}

void releaseMouse(MouseGesture* gesture) {
    gesture->pressed = false;
}

void turnMouseWheel(int x, int y, int notches, bool shift) {
    if (notches == 0) return;
    queuePointerEvent({.kind = POINTER_WHEEL, .x = static_cast<int16_t>(x), .y = static_cast<int16_t>(y),
                       .x2 = 0, .y2 = 0, .notches = static_cast<int16_t>(notches), .shift = shift, .first = false});
}

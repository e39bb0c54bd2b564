// Mouse gestures to pointer events.
#include "platform/windowmouse.h"

#include <cstdint>

#include "platform/graphics.h"
#include "platform/pointer.h"
#include "platform/windowlayout.h"

namespace {

// The screen pixel under output pixel (x, y), held to the screen's edges; true when the point lies on the
// picture of the instrument's graphics screen.
bool screenPointOf(const FramePicture& picture, int x, int y, int* sx, int* sy) {
    // Called before graphicsOpen is asked, so that *sx and *sy are set even when the result is
    // false; moveMouse uses them without looking at the result.
    bool onPicture = pictureToScreen(picture.fit, picture.width, picture.height, x, y, sx, sy);
    return onPicture && graphicsOpen();
}

}  // namespace

bool pressMouse(MouseGesture* gesture, const FramePicture& picture, int x, int y) {
    int sx, sy;
    // A press off the picture leaves the gesture unpressed, so moving onto the picture afterwards
    // starts no drag.
    if (!screenPointOf(picture, x, y, &sx, &sy)) return false;
    *gesture = {.pressed = true, .moved = false, .pressX = sx, .pressY = sy, .lastX = sx, .lastY = sy};
    queuePointerEvent({.kind = POINTER_CLICK, .x = static_cast<int16_t>(sx), .y = static_cast<int16_t>(sy),
                       .x2 = 0, .y2 = 0, .notches = 0, .shift = false, .first = false});
    return true;
}

bool moveMouse(MouseGesture* gesture, const FramePicture& picture, int x, int y) {
    int sx, sy;
    // The result is dropped on purpose: a drag that leaves the picture goes on at the nearest edge
    // pixel. That is why graphicsOpen is asked again below.
    screenPointOf(picture, x, y, &sx, &sy);
    // Several output pixels can show one screen pixel: at scale 2 with the picture at 0, x = 10
    // and x = 11 both give 5, and the second move queues nothing.
    if (!gesture->pressed || !graphicsOpen() || (sx == gesture->lastX && sy == gesture->lastY)) return false;
    // Each drag runs from the press point, not from the last position: a press at x = 5 moved to 6
    // and then 7 queues 5 to 6, marked first, then 5 to 7.
    queuePointerEvent({.kind = POINTER_DRAG, .x = static_cast<int16_t>(gesture->pressX),
                       .y = static_cast<int16_t>(gesture->pressY), .x2 = static_cast<int16_t>(sx),
                       .y2 = static_cast<int16_t>(sy), .notches = 0, .shift = false, .first = !gesture->moved});
    gesture->moved = true;
    gesture->lastX = sx;
    gesture->lastY = sy;
    return true;
}

void releaseMouse(MouseGesture* gesture) {
    // The other fields may stay as they are, since the next press sets them all anew.
    gesture->pressed = false;
}

bool turnMouseWheel(const FramePicture& picture, int x, int y, int notches, bool shift) {
    int sx, sy;
    if (notches == 0 || !screenPointOf(picture, x, y, &sx, &sy)) return false;
    queuePointerEvent({.kind = POINTER_WHEEL, .x = static_cast<int16_t>(sx), .y = static_cast<int16_t>(sy),
                       .x2 = 0, .y2 = 0, .notches = static_cast<int16_t>(notches), .shift = shift, .first = false});
    return true;
}

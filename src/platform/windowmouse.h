// The mouse of a presenter (the window's or the page's) as the instrument's pointer events: the left button's
// press is a click, moving with it held a drag, the wheel a turn of notches; hovering sends nothing. Positions
// are pixels of the presenter's output, turned here into the screen pixels its picture shows there. The mouse
// acts on the instrument's graphics screen only, not on the text console's model prompt or shell.
#pragma once

#include "platform/framepicture.h"

// The state of the left button between its events, one per presenter.
struct MouseGesture {
    bool pressed = false;       // the left button is down
    bool moved = false;         // it has moved since it went down
    int pressX = 0, pressY = 0; // the screen pixel where it went down
    int lastX = 0, lastY = 0;   // the screen pixel where the last drag ended
};

// Each returns true when it queued an event.

// The left button went down at output pixel (x, y): a click where that lies on the picture.
bool pressMouse(MouseGesture* gesture, const FramePicture& picture, int x, int y);

// The pointer moved to (x, y), held to the picture's edges: a drag while the button is down, else nothing.
bool moveMouse(MouseGesture* gesture, const FramePicture& picture, int x, int y);

// The left button came up.
void releaseMouse(MouseGesture* gesture);

// The wheel turned by notches (positive away from the user) with the pointer at (x, y), where that lies on the
// picture.
bool turnMouseWheel(const FramePicture& picture, int x, int y, int notches, bool shift);

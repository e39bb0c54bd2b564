// The window's mouse as the instrument's pointer events: the left button's press is a click, moving with it
// held a drag, the wheel a turn of notches; hovering sends nothing. Positions are screen pixels.
#pragma once

// The state of the left button between its events, one per window.
struct MouseGesture {
    bool pressed = false;       // the left button is down
    bool moved = false;         // it has moved since it went down
    int pressX = 0, pressY = 0; // where it went down
    int lastX = 0, lastY = 0;   // where the last drag ended
};

// The left button went down at screen pixel (x, y) on the picture: a click.
void pressMouse(MouseGesture* gesture, int x, int y);

// The pointer moved to (x, y), held to the screen's edges: a drag while the button is down, else nothing.
void moveMouse(MouseGesture* gesture, int x, int y);

// The left button came up.
void releaseMouse(MouseGesture* gesture);

// The wheel turned by notches (positive away from the user) with the pointer at (x, y) on the picture.
void turnMouseWheel(int x, int y, int notches, bool shift);

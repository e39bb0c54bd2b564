// Pointer events: what the mouse did in the window (or a key script says it did), in screen pixels.
//
// An event travels in the key stream as an extended key whose scan code no keyboard has, SCAN_POINTER, so it
// keeps its place among the keys typed before and after it, and every reader of keys that does not look for
// it passes it over as it passes over any other extended key. When readKey hands out that scan code (the 0
// before it, to be exact), the event it stands for becomes the current pointer event.
#pragma once

#include <cstdint>

constexpr int SCAN_POINTER = 0xF0;

enum PointerKind : uint8_t {
    POINTER_CLICK,      // the left button went down at (x, y)
    POINTER_WHEEL,      // the wheel turned by notches (positive away from the user) with the pointer at (x, y)
    POINTER_DRAG,       // the left button, pressed at (x, y), is held with the pointer now at (x2, y2)
};

struct PointerEvent {
    PointerKind kind;
    int16_t x, y;           // screen pixels
    int16_t x2, y2;         // POINTER_DRAG: where the pointer is now
    int16_t notches;        // POINTER_WHEEL
    bool shift;             // POINTER_WHEEL: Shift was held
    bool first;             // POINTER_DRAG: the first move since the button went down
};

// The event of the SCAN_POINTER handed out last (a click at 0, 0 before any).
const PointerEvent& currentPointerEvent();

// --- For the window and the keyboard service ---------------------------------------------------------------

// Queues an event behind the keys typed so far; an event that finds the keyboard buffer full is dropped, as a
// key would be. A drag that follows a queued drag of the same press, not yet handed out, is merged into it.
void queuePointerEvent(const PointerEvent& event);

// Makes event the current one (a key script's step).
void setCurrentPointerEvent(const PointerEvent& event);

// Makes the oldest queued event the current one: the keyboard service calls it as it hands out a queued
// SCAN_POINTER.
void adoptQueuedPointerEvent();

// Forgets the queued events (with the keyboard buffer).
void clearPointerQueue();

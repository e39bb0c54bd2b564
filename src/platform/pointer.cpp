// The queue of pointer events beside the keyboard buffer, and the event handed out last.
#include "platform/pointer.h"

#include "platform/keyqueue.h"

namespace {

PointerEvent queued[KEY_QUEUE_SIZE];    // one per SCAN_POINTER in the keyboard buffer, oldest at head
int head;
int count;
PointerEvent current{};

}  // namespace

const PointerEvent& currentPointerEvent() {
    return current;
}

void queuePointerEvent(const PointerEvent& event) {
    if (count > 0 && event.kind == POINTER_DRAG && !event.first && lastQueuedKey() == (KEY_EXTENDED | SCAN_POINTER)) {
        PointerEvent& last = queued[(head + count - 1) % KEY_QUEUE_SIZE];
        if (last.kind == POINTER_DRAG && last.x == event.x && last.y == event.y) {
            last.x2 = event.x2;
            last.y2 = event.y2;
            return;
        }
    }
    if (count == KEY_QUEUE_SIZE || !queueExtendedKey(SCAN_POINTER)) return;
    queued[(head + count) % KEY_QUEUE_SIZE] = event;
    count++;
}

void setCurrentPointerEvent(const PointerEvent& event) {
    current = event;
}

void adoptQueuedPointerEvent() {
    if (count == 0) return;
    current = queued[head];
    head = (head + 1) % KEY_QUEUE_SIZE;
    count--;
}

void clearPointerQueue() {
    head = 0;
    count = 0;
}

// The 15-key keyboard buffer between the window and the keyboard service.
#include "platform/keyqueue.h"

#include <cstdint>

// The keys sit in a ring: head marks the oldest and count tells how many wait, so a new key goes
// to (head + count) modulo the size. With head 13 and count 4 the next key lands in place 2.
static uint16_t keys[KEY_QUEUE_SIZE];
static int head;    // index of the oldest key
static int count;

static bool put(uint16_t key) {
    if (count == KEY_QUEUE_SIZE) return false;
    keys[(head + count) % KEY_QUEUE_SIZE] = key;
    count++;
    return true;
}

bool queueKey(int code) {
    return code >= 1 && code <= 255 && put(static_cast<uint16_t>(code));
}

bool queueExtendedKey(int scanCode) {
    // The flag lies above the low byte, so scan code 59 is kept as 0x13B, distinct from character
    // 59.
    return scanCode >= 1 && scanCode <= 255 && put(static_cast<uint16_t>(KEY_EXTENDED | scanCode));
}

int lastQueuedKey() {
    return count == 0 ? -1 : keys[(head + count - 1) % KEY_QUEUE_SIZE];
}

bool keyQueueEmpty() {
    return count == 0;
}

int takeQueuedKey() {
    if (count == 0) return -1;
    int key = keys[head];
    head = (head + 1) % KEY_QUEUE_SIZE;
    count--;
    return key;
}

void clearKeyQueue() {
    head = 0;
    count = 0;
}

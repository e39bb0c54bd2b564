// The 15-key keyboard buffer between the window and the keyboard service.
#include "platform/keyqueue.h"

#include <cstdint>

static uint16_t keys[KEY_QUEUE_SIZE];
static int head;    // index of the oldest key
static int count;

static void put(uint16_t key) {
    if (count == KEY_QUEUE_SIZE) return;
    keys[(head + count) % KEY_QUEUE_SIZE] = key;
    count++;
}

void queueKey(int code) {
    if (code >= 1 && code <= 255) put(static_cast<uint16_t>(code));
}

void queueExtendedKey(int scanCode) {
    if (scanCode >= 1 && scanCode <= 255) put(static_cast<uint16_t>(KEY_EXTENDED | scanCode));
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

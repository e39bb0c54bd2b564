// The keyboard buffer that the window fills: DOS key codes in the order typed, 15 keys as the PC kept them.
#pragma once

constexpr int KEY_QUEUE_SIZE = 15;
constexpr int KEY_EXTENDED = 0x100;   // set in a taken key when it is an extended key; the low byte is its scan code

// Queues an ordinary key (1..255). A key typed into a full buffer is dropped, as is a code outside 1..255.
// Returns true when the key was queued.
bool queueKey(int code);

// Queues an extended key (scan code 1..255): read back as 0 and then the scan code. It takes one place.
// Returns true when the key was queued.
bool queueExtendedKey(int scanCode);

// --- For the keyboard service ---------------------------------------------------------------------------------

// True when no key is queued.
bool keyQueueEmpty();

// The key queued last (still waiting), as takeQueuedKey would give it; -1 when the buffer is empty.
int lastQueuedKey();

// Takes the oldest key: its code, or KEY_EXTENDED | scan code. -1 when the buffer is empty.
int takeQueuedKey();

// Empties the buffer.
void clearKeyQueue();

// The keyboard buffer that the window fills: DOS key codes in the order typed, 15 keys as the PC kept them.
#pragma once

// Queues an ordinary key (1..255). A key typed into a full buffer is dropped.
void queueKey(int code);

// Queues an extended key: read back as 0 and then the scan code.
void queueExtendedKey(int scanCode);

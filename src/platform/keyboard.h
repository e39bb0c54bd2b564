// Keyboard service: DOS key codes from the window, a key script or standard input.
//
// Ordinary keys arrive as their character codes (Enter 13, Esc 27, Backspace 8, Tab 9). An extended key
// arrives as two reads: first 0, then its scan code.
#pragma once

#include <cstdint>

constexpr int SCAN_F1 = 59;     // F1..F10 are 59..68
constexpr int SCAN_HOME = 71;
constexpr int SCAN_UP = 72;
constexpr int SCAN_PGUP = 73;
constexpr int SCAN_LEFT = 75;
constexpr int SCAN_RIGHT = 77;
constexpr int SCAN_END = 79;
constexpr int SCAN_DOWN = 80;
constexpr int SCAN_PGDN = 81;
constexpr int SCAN_INS = 82;
constexpr int SCAN_DEL = 83;

// Nonzero when a key is waiting. Never blocks for long; it is the main loop's poll, and the place where the
// window is kept presented and the virtual clock moves on. In a headless run whose keys are used up it ends
// the program as the quit key does (exit status 0).
int keyWaiting();

// Reads one key without echo, waiting for it.
int readKey();

// Reads one key and echoes it on the text console.
int readKeyEcho();

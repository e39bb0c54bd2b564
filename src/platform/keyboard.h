// Keyboard service: DOS key codes from a key script, the window's keyboard buffer or standard input.
//
// Ordinary keys arrive as their character codes (Enter 13, Esc 27, Backspace 8, Tab 9). An extended key
// arrives as two reads: first 0, then its scan code.
//
// Sources, in order: the key script while it has steps; then the window's keyboard buffer; in a run without a
// window (headless, or no display could be had) that has no script, standard input. In a run without a window
// whose script or standard input is used up the keyboard asks the run to end (RUN_KEYS_USED_UP), and from then
// on, as once the window is closed, no key is waiting and readKey answers KEY_NONE.
#pragma once

#include <cstdint>

#include "platform/keyscript.h"

// The exit status of a run that went on to its end but could not save a screenshot its key script asked for.
constexpr int EXIT_SHOT_FAILED = 3;

constexpr int SCAN_F1 = 59;     // F1..F10 are 59..68
constexpr int SCAN_F2 = 60;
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

constexpr int KEY_NONE = -1;    // readKey's answer once the run is ending: no key will come

// Nonzero when a key is waiting. Never blocks for long; it is the main loop's poll, and the place where the
// window is kept presented, the key script's screenshots are taken and the virtual clock moves on (1 ms per
// call). Under the real clock, many empty polls within one millisecond give up the processor until the time of
// day's next hundredth, the script's next step or a window event or frame, whichever comes first (at most
// 10 ms). In a run without a window whose keys are used up it asks the run to end. 0 once the run is ending.
int keyWaiting();

// keyWaiting for a loop that computes while it watches for a key, such as the simulator's trigger wait: it
// gives up the processor only after 20 ms of such polls without a key (then as keyWaiting does). The virtual
// clock moves on by 1 ms per call as with keyWaiting.
int keyArrived();

// Reads one key without echo, waiting for it. Waiting on a script's <wait N> moves the virtual clock to its end.
// KEY_NONE once the run is ending (the window closed, or in a run without a window the keys used up).
int readKey();

// Reads one key and echoes it on the text console (a printable character, Backspace as '\b', Enter as '\r';
// other keys and KEY_NONE show nothing).
int readKeyEcho();

// --- Set-up and test hooks ------------------------------------------------------------------------------------

// Types the steps of script from now on, ahead of every other source; a first wait counts from now.
void playKeyScript(const KeyScript& script);

// Parses text as a --keys script and plays it. Returns 0, or -1 (nothing played) when it is malformed.
int playKeys(const char* text);

// Starts the keyboard for a run of the program, after the window is open or known to be absent: from now on a
// run without a window asks to end when its keys are used up, and reads standard input when it has no script.
// Before this (as in unit tests) used-up keys only mean that no key is waiting, and a readKey that can never
// get a key ends the process with status 1 and a message on standard error.
void startKeyboard();

// Forgets the script, the queued keys and a half-read extended key, and undoes startKeyboard.
void resetKeyboard();

// The end of a run asked for from beneath the instrument, exit handlers, and process exit with a status.
#pragma once

constexpr int EXIT_HANDLER_LIMIT = 64;

// Why a run is to end. The platform notices the end (the window closed, the keys used up) and reports it here;
// the instrument's main loop sees it at its next turn and ends through the same shutdown as the quit key.
constexpr int RUN_GOING = 0;
constexpr int RUN_WINDOW_CLOSED = 1;   // the window's close button, or the desktop's quit
constexpr int RUN_KEYS_USED_UP = 2;    // a run without a window whose key script or standard input is used up

// Asks the run to end for reason, the screen as it is now being its last picture; a second request keeps the
// first reason.
void requestRunEnd(int reason);

// RUN_GOING until an end is requested, then its reason.
int runEndReason();

// True once an end is requested: every wait for a key gives up, and the main loop ends at its next turn
// without finishing the sweep it was reading.
inline bool runEnding() {
    return runEndReason() != RUN_GOING;
}

// Forgets a requested end (for tests that play several runs in one process).
void cancelRunEnd();

// Registers fn to run at exit; handlers run in reverse order of registration, and a handler registered again
// keeps its first place. Returns 0, or -1 when EXIT_HANDLER_LIMIT handlers are registered already.
int registerExitHandler(void (*fn)());

// From now on a write to a pipe whose reader has gone fails (and is let go) instead of ending the process;
// the commands the shell runs still get the signal for it.
void ignoreBrokenPipes();

// Marks the run as failed without stopping it: from then on exitProgram(0) ends the process with status instead.
// The first mark counts; 0 clears it.
void markRunFailed(int status);

// Runs the exit handlers (each once; a handler that calls exitProgram again only changes the status, the
// remaining handlers still run), flushes and closes every open text file, closes the window, restores the
// terminal, and ends the process with status & 255 (a run marked failed ends with
// its mark in place of 0). Returning from main does the same shutdown.
[[noreturn]] void exitProgram(int status);

// --- Test hook ------------------------------------------------------------------------------------------------

// Called by exitProgram with the final status before anything else, in place of the shutdown and the end of the
// process: a test that drives whole runs in its own process throws from it to leave the run. nullptr (the
// default) ends the process as usual.
void setExitHook(void (*hook)(int status));

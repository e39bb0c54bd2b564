// Exit handlers and process exit with a status.
#pragma once

constexpr int EXIT_HANDLER_LIMIT = 64;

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

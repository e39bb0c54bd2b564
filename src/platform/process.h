// Exit handlers and process exit with a status.
#pragma once

// Registers fn to run at exit; handlers run in reverse order of registration. Returns 0, or -1 when full.
int registerExitHandler(void (*fn)());

// Runs the exit handlers, flushes and closes open files, and ends the process with status & 255.
[[noreturn]] void exitProgram(int status);

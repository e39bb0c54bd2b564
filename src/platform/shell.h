// The system's command shell, run on behalf of the user from the setup menu.
#pragma once

// Runs one command line, exactly as typed, with the system's shell (/bin/sh -c) in the program's current
// directory, its standard input empty and the signal of a broken pipe at its default, whatever the program does
// with it; what it writes to standard output and standard error goes to the text console line by line as it
// comes, and the window stays live meanwhile. A line that is "cd" alone (the home
// directory) or "cd" followed by blanks and a directory (the rest of the line, blanks around it dropped, no
// quoting) changes the program's own current directory instead; a directory that cannot be entered is reported
// on the console and gives 1. A line of blanks only does nothing and gives 0. Returns the command's exit status
// (128 + the signal number when a signal ended it), or -1 when it could not be run.
int runShellLine(const char* line);

// Shows on the text console what the user should know of this shell before its first prompt; the system's
// shell needs no word.
void showShellNotice();

// --- Test hook ------------------------------------------------------------------------------------------------

// While set, runShellLine runs nothing, not even "cd", and returns -1 as for a line that could not be run.
void refuseShellLines(bool refuse);

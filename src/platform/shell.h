// The system's command shell, run on behalf of the user from the setup menu.
#pragma once

// Runs one command line, exactly as typed, with the system's shell in the program's current directory; its
// output goes to the text console. A line that is "cd" with a directory changes the program's current
// directory instead. Returns the command's exit status, or -1 when it could not be run.
int runShellLine(const char* line);

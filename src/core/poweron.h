// The instrument's power-on state in one place: every module's state record given its initial values again.
#pragma once

// Resets the instrument record and the state record of every module to its power-on values, as a fresh start
// of the program has them, and forgets a requested end of the run. Open files, the window and the analysis
// work areas belong to their own open and close operations and are left as they are. Tests start every case
// from here.
void resetPowerOnState();

// Log view mode: entered and left with V on model 1, the logged records stepped through with + and -.
#pragma once

#include <cstdint>

// Pauses the display, keeps the settings the records overwrite, stops logging, opens the view file and shows
// the record at viewIndex.
void enterViewMode();

// Gives the kept settings back, closes the view file and the log and rebuilds the readouts and the panel;
// the display stays paused until space is pressed.
void leaveViewMode();

// Moves viewIndex by delta and shows that record.
void stepViewRecord(int16_t delta);

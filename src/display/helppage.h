// The key help page (F1): every key of the model in use and what it does, and the mouse, drawn over the
// whole screen in the instrument's own fonts and colours; the screen it covered comes back exactly.
#pragma once

// Keeps the screen and its drawing state, then draws the help page of the model in use over it.
void openHelpPage();

// Puts back the screen and the drawing state that openHelpPage kept.
void closeHelpPage();

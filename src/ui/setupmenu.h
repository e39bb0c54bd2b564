// The setup menu: a full-screen page of settings edited on one line, configuration load and save, and the
// command shell.
#pragma once

#include <cstdint>

constexpr int EDIT_BUFFER_SIZE = 133;   // the longest text the editor takes (the footer's 132) and its NUL

// The line editor's text and place.
struct SetupMenu {
    char editBuffer[EDIT_BUFFER_SIZE] = {};   // the text being edited on the prompt row; emptied at each opening
    int16_t promptRow = 0;                    // row of the edit line on the full-screen grid, set by initSetupMenu
};

extern SetupMenu setupMenu;

// Once at start-up, after the readout area's grid exists: the heading's column, setupMenu.promptRow, the value fields
// pointed at their texts, the full screen's grid and the colours of every field.
void initSetupMenu();

// The whole menu, modal: returns when the user presses 0 or the run is asked to end, with the panel values,
// the main screen and the readout band rebuilt.
void runSetupMenu();

// Clears the full screen and draws every label and value of the menu; the prompt row ends empty.
void drawSetupMenu();

// Edits text in place on the prompt row; it takes at most maxIndex + 1 characters. Returns 1 for Enter, 0 for
// Esc or the end of the run (the characters typed so far stay in text).
int16_t editLine(char* text, int16_t maxIndex);

// Draws the main screen anew after the menu or the shell: frames, graticule, measurement labels, the
// parameter panel and the cursor panel.
void rebuildMainScreen();

// Black background and the whole screen cleared, before the command shell takes the screen.
void clearForShell();

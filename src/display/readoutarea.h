// The readout band set-up and redraw: the centred title, the readout fields, the footer, the selection
// marker and the measurement area's fields.
#pragma once

#include <cstdint>

// The colours of the text fields, taken from the screen's at set-up.
struct ReadoutColors {
    int16_t textColor = 0;       // colour of every readout, measurement and setup-menu field
    int16_t textBackground = 0;  // background of those fields
};

extern ReadoutColors readoutColors;

// Prepares the fields of the readout and measurement areas: grids, colours, the title's centred column
// (computed once here), the footer row and the selection marker widths.
void setupReadoutArea();

// Clears the readout band and draws every field again; the measurement area only when measurements are on.
void redrawReadoutArea();

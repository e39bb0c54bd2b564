// The source notice: one short text in the readout band, under the clock, about a real signal source (lost,
// interpolated, a key that only the simulator knows). Empty, and so never drawn, with the simulator.
#pragma once

#include "display/text.h"

constexpr int SOURCE_NOTICE_SIZE = 21;     // at most 20 characters fit between the clock's column and the edge
constexpr int16_t SOURCE_NOTICE_COLUMN = 85;   // the clock's first column
constexpr int16_t SOURCE_NOTICE_ROW = 1;       // the row under it, in the clock's small style
constexpr uint8_t SOURCE_NOTICE_STYLE = 2;

// The notice shown and its field.
struct SourceNotice {
    char text[SOURCE_NOTICE_SIZE] = "";
    TextField field = {SOURCE_NOTICE_COLUMN, SOURCE_NOTICE_ROW, 0, text, 0, 0, 0, SOURCE_NOTICE_STYLE};
};

extern SourceNotice sourceNotice;

// Shows text, cut to fit ("" takes the notice away); draws only when the text changed.
void showSourceNotice(const char* text);

// Draws the notice again after the readout band was cleared.
void redrawSourceNotice();

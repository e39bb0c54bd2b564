// The source notice: one short text in the readout band, under the clock, about a real signal source (lost,
// interpolated, a key that only the simulator knows). Empty, and so never drawn, with the simulator.
#pragma once

constexpr int SOURCE_NOTICE_SIZE = 21;   // at most 20 characters fit between the clock's column and the edge

// Shows text, cut to fit ("" takes the notice away); draws only when the text changed.
void showSourceNotice(const char* text);

// Draws the notice again after the readout band was cleared.
void redrawSourceNotice();

// The text the notice shows now, "" for none.
const char* sourceNoticeShown();

// Trace plotting: samples drawn into the trace area as points toggled by exclusive-or and optionally joined,
// removed by toggling the same pixels again, and shifted left for the roll display.
#pragma once

#include <cstdint>

constexpr int TRACE_SLOTS = 3;          // channel slots; the instrument draws slot 0
constexpr int TRACE_POSITIONS = 501;    // recorded positions per slot
constexpr uint8_t NO_POINT = 250;       // a recorded row that marks a position without a point

// The rows of the trace: the tables that place samples, and what was plotted where.
struct TracePlot {
    uint8_t sampleToY[TRACE_SLOTS][256] = {};             // row (0 top .. screen.traceHeight bottom) per sample value
    uint8_t plottedY[TRACE_SLOTS][TRACE_POSITIONS] = {};  // row plotted last per position, NO_POINT for none
    int16_t pointStep = 1;  // pixels between adjacent positions when plotting; follows dspMode at erase
    int16_t eraseStep = 1;  // pixels between adjacent positions when erasing
};

extern TracePlot tracePlot;

// Recomputes the slot's sample-to-row table from gainCal, vertOffset and screen.traceHeight. With a held sweep on
// the screen (holdFlags and acqState both non-zero) it erases the trace and plots the first 500 samples of
// the sample buffer again at their new rows.
void buildSampleToY(int16_t channel);

// Plots positions start .. start + count - 1 (at most up to 499) from samples[start] onward and returns the
// index after the last position plotted; count 0 returns start. In the spectrum view nothing is drawn and
// start + count is returned.
int16_t plotTrace(const uint8_t* samples, int16_t count, int16_t start, int16_t channel);

// Toggles away the points (and joins) of positions 0 .. count - 1 recorded in tracePlot.plottedY, which stays as it
// is, then sets both steps from dspMode. In the spectrum view only the steps change.
void eraseTrace(int16_t count, int16_t channel);

// Removes the trace of positions 0 .. count - 1 and draws it again moved left by shift positions, moving the
// recorded rows with it; the last shift positions are left for new samples. Then sets both steps from dspMode.
void shiftTrace(int16_t count, int16_t shift, int16_t channel);

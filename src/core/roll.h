// Roll capture: one long sweep acquired in real time on a slow time scale, the trace scrolling left.
#pragma once

constexpr int ROLL_AREA_SIZE = 616;   // bytes of the temporary area each read lands in
constexpr int ROLL_READ_MAX = 255;    // a read never asks for more samples than this

// Captures into SampleBuffer until a key is pressed (the key is read and thrown away) or a read brings more
// than five divisions' worth. On return SampleBuffer[0..sweepSamples-1] holds the sweep in time order, the
// newest last; viewLocation is sweepDivisions - 10 and windowStart points at the last 500 samples once the
// sweep has more than 500. The caller shows the status, clears the trace area and resets the counters before,
// and sets acqState and pauses after.
void rollCapture();

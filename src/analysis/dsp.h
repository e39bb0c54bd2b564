// The DSP modes: band-limited interpolation of the displayed window by 2, 4, 8 or 16, locked on the trigger.
#pragma once

#include <cstdint>

constexpr int16_t INTERPOLATED_LENGTH = 1024;   // values after the last doubling step, in every mode
constexpr int16_t DSP_OUTPUT_LENGTH = 500;      // samples written back, ten divisions of 50
constexpr int16_t TRIGGER_SEARCH_FIRST = 100;   // first index searched, and the start when nothing triggers
constexpr int16_t TRIGGER_SEARCH_END = 400;     // the search stops before this index
constexpr int16_t TRIGGER_HYSTERESIS = 4;       // counts beyond the level that arm the search

// window = &SampleBuffer[windowStart], dspMode 1..4. Interpolates the first 1024 / 2^dspMode samples of the
// window to 1024 values, searches them for the trigger (slope + or -, triggerLevelSample) from index 100 to 399,
// and overwrites the first 500 window samples with the 500 values from the trigger (or from index 100).
// Values beyond 0..255 are clamped to 0 or 255. Needs initAnalysis.
void applyDspMode(uint8_t* window, int16_t dspMode);

// Samples of the window that applyDspMode reads in dspMode 1..4: 1024 / 2^dspMode.
int16_t dspInputLength(int16_t dspMode);

// Gives the samples that applyDspMode reads past the end of the sweep, window[available ..], the value of the
// sweep's last sample (128 when the window holds none of the sweep), so that the interpolation sees the sweep
// held at its end and never bytes no sweep wrote. The window needs room for dspInputLength(dspMode) samples.
void holdSweepTail(uint8_t* window, int32_t available, int16_t dspMode);

// n a power of two 64..512: reads n values from source, writes 2n band-limited values to destination, the even
// ones equal to the source within a few counts. Uses analysisWork.complexWork and the fixed-point transforms.
void interpolateByTwo(int16_t n, const int32_t* source, int32_t* destination);

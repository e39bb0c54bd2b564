// Waveform measurements of a finished sweep: RMS, mean, extremes, frequency and period.
#pragma once

#include <cstdint>

// 1000 times the 42.66 sample counts per vertical division: millivolts times counts divided by it give volts.
constexpr float VOLTS_SCALE = 42660.0f;

constexpr int16_t MEASURE_MAX_SAMPLES = 1000;   // samples measured at most, from the start of SampleBuffer
constexpr int16_t GAIN_CAL_UNITY = 250;         // gainCal that leaves the samples as they are
constexpr int16_t CROSSING_MIN_DISTANCE = 2;    // least distance in samples between two accepted crossings

// Measures the first min(sweepLength, 1000) samples of SampleBuffer (not from windowStart) and overwrites
// vRms, vMedian, vPeak, vMin, frequency and period in state. Needs sweepLength >= 1 and sampleBufferPtr set.
// Draws nothing, fails never, keeps nothing between calls.
void measureSweep();

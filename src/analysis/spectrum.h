// The spectrum of a sweep in 128 decibel bins, from two windowed 256-point frames per block, with averaging.
#pragma once

#include <cstdint>

constexpr int16_t FRAME_LENGTH = 256;           // samples per frame, the FFT size
constexpr int16_t FRAME_OVERLAP = 60;           // samples shared by the two frames of a block
constexpr int16_t FRAMES_PER_BLOCK = 2;
constexpr int16_t BLOCK_LENGTH = (FRAME_LENGTH - FRAME_OVERLAP) * (FRAMES_PER_BLOCK - 1) + FRAME_LENGTH;
constexpr int16_t SPECTRUM_BINS = 128;          // bins shown, 0 up to just below half the sample rate
constexpr int16_t SPECTRUM_VALUES_LENGTH = 256;
constexpr double SAMPLE_BIAS = 0.000001;       // added to every sample so that a silent input has a level
constexpr double POWER_FLOOR = 1e-13;           // powers up to this show as the -130 dB floor
constexpr int16_t MAX_AVERAGE_COUNT = 32000;    // averageCount stops growing here

static_assert(BLOCK_LENGTH == 452, "a block is two frames, the second 196 samples after the first");

// The spectrum of the last sweep and the sums it is averaged from.
struct SpectrumData {
    // Entries 0..127: level of bin j (j x fs / 256 Hz) in dB, 10 log10 of the power in squared sample counts
    // over 256^2, after computeSpectrum or a loaded spectrum record. Entries 128..255 carry no result.
    float values[SPECTRUM_VALUES_LENGTH] = {};
    // Running sums of the block powers per bin while averaging is on (averageCount of them).
    float averageSums[SPECTRUM_BINS] = {};
};

extern SpectrumData spectrumData;

// Turns the first (sweepLength div 452) blocks of SampleBuffer into spectrumData.values[0..127]; the last block's
// spectrum is left, or with averagingOn the mean of all blocks since the average was started. A sweep shorter
// than one block changes nothing. Needs initAnalysis.
void computeSpectrum();

// averagingOn = 1, averageCount = 0, spectrumData.averageSums all 0.
void startAverage();

// Only while averaging is on: averageCount = 0 and spectrumData.averageSums all 0.
void restartAverage();

// averagingOn = 0; the sums and the count are kept.
void stopAverage();

// The spectrum of a sweep: blocks of two Blackman-Harris windowed 256-point frames, their mean power in
// decibels per bin, and the running average over blocks.
#include "analysis/spectrum.h"

#include <cmath>

#include "analysis/fft.h"
#include "state/state.h"

SpectrumData spectrumData;

namespace {

constexpr int16_t FRAME_STEP = FRAME_LENGTH - FRAME_OVERLAP;   // the second frame starts 196 samples later
constexpr int16_t FRAME_LOG2 = 8;
constexpr double POWER_NORMALISATION = double(FRAME_LENGTH) * FRAME_LENGTH;

static_assert(int32_t(1) << FRAME_LOG2 == FRAME_LENGTH);

// Adds the power of one windowed frame to the block's accumulator in spectrumData.values[0..127]. The frame, the
// work area and the accumulator never overlap; told so, the compiler takes the loops in vector registers.
void accumulateFrame(const uint8_t* __restrict frame, COMPLEX* __restrict work) {
    for (int16_t i = 0; i < FRAME_LENGTH; i++) {
        work[i].re = static_cast<float>((frame[i] - 128) + SAMPLE_BIAS);
        work[i].im = 0.0f;
    }
    applyWindow(work, FRAME_LENGTH);
    fftForwardFloat(work, FRAME_LOG2);
    for (int16_t j = 0; j < SPECTRUM_BINS; j++) {
        double re = work[j].re;
        double im = work[j].im;
        spectrumData.values[j] = static_cast<float>(spectrumData.values[j] + (re * re + im * im) / POWER_NORMALISATION);
    }
}

// The floor keeps the logarithm away from zero: every power up to 1e-13 shows as -130 dB.
float toDecibels(float power) {
    double p = power > POWER_FLOOR ? power : POWER_FLOOR;
    return static_cast<float>(10.0 * std::log10(p));
}

void clearAverageSums() {
    for (float& sum : spectrumData.averageSums) sum = 0.0f;
}

}  // namespace

void computeSpectrum() {
    int16_t blocks = static_cast<int16_t>(state.sweepLength / BLOCK_LENGTH);
    if (blocks == 0) return;
    COMPLEX* work = static_cast<COMPLEX*>(analysisWork.complexWork);
    bool averaging = state.averagingOn == 1;
    // Without averaging each block's spectrum replaces the one before, so only the last one is worked out.
    for (int16_t b = averaging ? 0 : static_cast<int16_t>(blocks - 1); b < blocks; b++) {
        const uint8_t* block = state.sampleBufferPtr + int32_t(b) * BLOCK_LENGTH;
        for (int16_t j = 0; j < SPECTRUM_BINS; j++) spectrumData.values[j] = 0.0f;
        for (int16_t f = 0; f < FRAMES_PER_BLOCK; f++) accumulateFrame(block + f * FRAME_STEP, work);
        if (averaging) {
            if (state.averageCount < MAX_AVERAGE_COUNT) state.averageCount++;
            for (int16_t j = 0; j < SPECTRUM_BINS; j++)
                spectrumData.averageSums[j] = spectrumData.averageSums[j] + spectrumData.values[j] / FRAMES_PER_BLOCK;
        }
    }
    // Only the last block's levels are left, so only they are turned into decibels.
    for (int16_t j = 0; j < SPECTRUM_BINS; j++) {
        float p = averaging ? spectrumData.averageSums[j] / state.averageCount : spectrumData.values[j] / FRAMES_PER_BLOCK;
        spectrumData.values[j] = toDecibels(p);
    }
}

void startAverage() {
    state.averagingOn = 1;
    state.averageCount = 0;
    clearAverageSums();
}

void restartAverage() {
    if (state.averagingOn != 1) return;
    state.averageCount = 0;
    clearAverageSums();
}

void stopAverage() { state.averagingOn = 0; }

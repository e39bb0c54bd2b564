// A test fixture with the analysis work areas allocated and a sample buffer of the instrument's size.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "analysis/fft.h"
#include "state/state.h"

class AnalysisTest : public ::testing::Test {
protected:
    void SetUp() override {
        initAnalysis();
        samples.assign(state.bufferSize + 20u, 128);
        state.sampleBufferPtr = samples.data();
    }
    void TearDown() override {
        state.sampleBufferPtr = nullptr;
        releaseAnalysis();
    }

    // Sets samples [from, to) to value.
    void fill(int from, int to, uint8_t value) {
        for (int i = from; i < to; i++) samples[i] = value;
    }

    std::vector<uint8_t> samples;
};

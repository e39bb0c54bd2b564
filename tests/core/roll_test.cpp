// Tests of roll capture: the sweep buffer in time order while it fills, scrolls and rolls, the trace on the
// screen matching the window, real-time pacing, and the key that ends the capture.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "acquisition/device.h"
#include "acquisition/simulator.h"
#include "core/roll.h"
#include "display/panel.h"
#include "display/screen.h"
#include "display/trace.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/options.h"
#include "state/state.h"
#include "support/headless.h"

namespace {

// The plain signal from sample number first on.
std::vector<uint8_t> signalFrom(int32_t first, int32_t count) {
    std::vector<uint8_t> samples((size_t)count);
    state.sampleIndex = first;
    for (uint8_t& s : samples) s = simulateSample();
    return samples;
}

std::vector<uint8_t> framebuffer() {
    const ScreenImage image = currentScreen();
    return std::vector<uint8_t>(image.pixels, image.pixels + image.width * image.height);
}

class RollCapture : public ::testing::Test {
protected:
    std::vector<uint8_t> buffer = std::vector<uint8_t>(17000 + 20, 0);

    void SetUp() override {
        openDisplay("vga", MODEL_IP);
        setupParameterPanel();
        buildSampleToY(0);
        useVirtualClock(0);
        state.sampleBufferPtr = buffer.data();
        state.timeScale = 10;   // 50 ms/div: one sample a millisecond, ten at each step of the clock
    }

    void TearDown() override {
        resetKeyboard();
        closeGraphics();
        platformOptions.headless = false;
    }

    // Selects a sweep mode with its samples per division, as the sweep-mode key does.
    void selectSweep(int16_t dspMode, int16_t divisions) {
        state.dspMode = dspMode;
        state.timeDivisor = sweepModes[dspMode].timeDivisor;
        state.sweepDivisions = divisions;
        state.sweepSamples = (int16_t)(divisions * sweepModes[dspMode].samplesPerDivision);
    }

    // The trace on the screen is exactly the window's samples: erasing the recorded rows and plotting the
    // window afresh gives the same picture.
    void expectTraceShowsWindow(int16_t positions, const std::string& name) {
        const uint8_t* window = buffer.data() + state.windowStart;
        for (int16_t p = 0; p < positions; p++)
            ASSERT_EQ(tracePlot.plottedY[0][p], tracePlot.sampleToY[0][window[p]]) << name << ": position " << p;
        std::vector<uint8_t> shown = framebuffer();
        eraseTrace(positions, 0);
        plotTrace(window, positions, 0, 0);
        EXPECT_TRUE(framebuffer() == shown) << name << ": stray points left on the screen";
    }
};

struct RollCase {
    const char* name;
    int16_t dspMode;
    int16_t divisions;
    int keyAtMs;
    int16_t windowStart;   // -1: the capture ended while scrolling, the window trails the newest sample
};

TEST_F(RollCapture, BufferHoldsTheLatestSamplesInTimeOrder) {
    const RollCase cases[] = {
        {"10 divisions, filled once and rolled", SWEEP_X1, 10, 800, 0},
        {"30 divisions, rolled once all are stored", SWEEP_X1, 30, 2000, 1000},
        {"30 divisions, stopped while scrolling", SWEEP_X1, 30, 1000, -1},
        {"30 divisions, stopped before the screen is full", SWEEP_X1, 30, 300, 0},
        {"Sweep X2, 21 divisions: the read that completes the buffer overfills it", SWEEP_X2, 21, 800, 46},
        {"Sweep X5, 11 divisions: shorter than the screen, overfilled", SWEEP_X5, 11, 400, 0},
    };
    for (const RollCase& c : cases) {
        if (&c != cases) {
            TearDown();
            resetToPowerOn(state);
            SetUp();
        }
        selectSweep(c.dspMode, c.divisions);
        int32_t total = state.sweepSamples;
        ASSERT_EQ(playKeys(("<wait " + std::to_string(c.keyAtMs) + ">x!").c_str()), 0);
        rollCapture();

        int32_t phase = state.sweepPhaseStart;
        int32_t produced = state.sampleIndex - phase;
        // Real time: a sample a millisecond from the start until the key, give or take a step of the clock.
        EXPECT_LE(produced, c.keyAtMs) << c.name;
        EXPECT_GE(produced, c.keyAtMs - 20) << c.name;

        int32_t stored = std::min(produced, total);
        std::vector<uint8_t> expected = signalFrom(phase + produced - stored, stored);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), buffer.begin())) << c.name;
        EXPECT_EQ(state.viewLocation, c.divisions - 10) << c.name;

        int16_t width = (int16_t)std::min<int32_t>(total, 500);
        if (c.windowStart >= 0) {
            EXPECT_EQ(state.windowStart, c.windowStart) << c.name;
        } else {
            EXPECT_EQ(state.windowStart, produced - 500) << c.name;
        }
        int16_t positions = (int16_t)std::min<int32_t>(width, stored - state.windowStart);
        // The expanded sweep modes space their points wider than one position, and the trace then shifts by
        // whole points of that spacing: the picture is checked in the normal sweep only.
        if (c.dspMode == SWEEP_X1) expectTraceShowsWindow(positions, c.name);

        EXPECT_EQ(readKey(), '!') << c.name << ": the key that ended the capture was thrown away";
    }
}

TEST_F(RollCapture, ExtendedKeyEndsTheCaptureWithItsScanCode) {
    ASSERT_EQ(playKeys("<wait 100><F2>!"), 0);
    rollCapture();
    EXPECT_EQ(readKey(), '!');
    EXPECT_GT(state.samplesSoFar, 70);
}

TEST_F(RollCapture, TriggerWaitEndedByTheKeyAlsoEndsTheCapture) {
    state.demoWaveform = DEMO_DC;
    deviceSetTrigger(TRIGGER_RISING, 0);
    ASSERT_EQ(playKeys("<wait 300>x!"), 0);
    rollCapture();
    EXPECT_EQ(readKey(), '!');
    // The one read that waited delivered its samples; nothing came after the wait.
    EXPECT_EQ(state.samplesSoFar, 10);
    EXPECT_TRUE(std::all_of(buffer.begin(), buffer.begin() + 10, [](uint8_t s) { return s == 128; }));
}

TEST_F(RollCapture, NoBurstOfSamplesAfterALongTriggerWait) {
    // 0.179 Hz at a millisecond per sample: the trigger waits some four seconds of signal, polling the keyboard
    // at every pass. The time it took must not come out as one read of thousands of samples, which would end
    // the capture as fallen behind before the key.
    state.demoFreqIndex = 0;
    deviceSetTrigger(TRIGGER_RISING, 0);
    ASSERT_EQ(playKeys("<wait 5000>x!"), 0);
    rollCapture();
    EXPECT_EQ(readKey(), '!') << "the capture ran until the key";
    std::vector<uint8_t> expected = signalFrom(state.sampleIndex - 500, 500);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), buffer.begin()));
}

}  // namespace

// A real source inside the running instrument: a capture device that stalls and a file that can no longer be
// read leave the program running with the trace held and the notice saying the source is lost, until it is
// back; frames a sweep needed and lost are counted; the notices of an interpolated trace and of a simulator key.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "acquisition/source.h"
#include "acquisition/source_fixture.h"
#include "core/instrument_fixture.h"
#include "display/display_fixture.h"
#include "display/readouts.h"
#include "display/sourcenotice.h"

namespace {

using namespace sound;
using Clock = std::chrono::steady_clock;

constexpr int PATIENCE_MS = 30000;   // only keeps a condition that never comes from holding up the run

class SourceInstrument : public InstrumentTest {
protected:
    void TearDown() override {
        InstrumentTest::TearDown();
        closeSignalSource();
        platformOptions = PlatformOptions{};
        std::error_code ignored;
        std::filesystem::remove_all(scratch, ignored);
    }

    // Opens the source and then the instrument on it, model Ip.
    void start(const std::string& chosen) {
        sourceOption = chosen;
        platformOptions.source = sourceOption.c_str();
        ASSERT_EQ(openSignalSource(), 0);
        startInstrument(1);
    }

    // Loop passes until the condition holds; false when it never came.
    bool runUntil(const std::function<bool()>& condition) {
        const Clock::time_point end = Clock::now() + std::chrono::milliseconds(PATIENCE_MS);
        while (!condition()) {
            if (Clock::now() > end) return false;
            runLoopPass();
        }
        return true;
    }

    // Loop passes for a while of real time, in which nothing is to happen.
    void runFor(int ms) {
        const Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms);
        while (Clock::now() < end) runLoopPass();
    }

    std::vector<uint8_t> traceArea() {
        std::vector<uint8_t> pixels;
        const Viewport& v = regions.viewports[TraceArea];
        for (int y = v.top; y <= v.bottom; y++)
            for (int x = v.left; x <= v.right; x++) pixels.push_back(static_cast<uint8_t>(screenPixel(x, y)));
        return pixels;
    }

    // The lost source's run, while letTimePass lets some time go by: the notice, no sweep, the trace as it
    // was, and the keys still at work.
    void expectHeldWhileLost(const std::function<void()>& letTimePass) {
        runPasses(1);   // the pass after the one that found the source lost shows it
        EXPECT_STREQ(sourceNotice.text, "source lost");
        const uint32_t sweeps = runStats.completedSweeps;
        const std::vector<uint8_t> trace = traceArea();
        letTimePass();
        EXPECT_EQ(runStats.completedSweeps, sweeps) << "no sweep while the source is away";
        EXPECT_TRUE(traceArea() == trace) << "the trace holds still";
        const int16_t volts = state.voltScale;
        press('T');
        pressExtended(SCAN_RIGHT);
        EXPECT_EQ(state.voltScale, volts + 1) << "the keys work on";
        EXPECT_TRUE(sourceLost());
    }

    std::string scratch = makeTempDir();
    std::string sourceOption;   // the value of --source, kept while the options point at it
};

TEST_F(SourceInstrument, ACaptureDeviceThatStallsIsShownLostHoldsTheTraceAndResumesWhenItDeliversAgain) {
    FifoFeed feed(scratch + "/feed", 48000, {sine(1000, 0.5), silence()});
    DiskAudio device(scratch + "/feed");
    start("audio");
    state.timeScale = 15;
    ASSERT_TRUE(runUntil([] { return runStats.completedSweeps >= 3; }));
    EXPECT_FALSE(sourceLost());

    feed.pause();
    ASSERT_TRUE(runUntil([] { return sourceLost(); }));
    expectHeldWhileLost([this] { runFor(500); });

    feed.resume();
    const uint32_t sweeps = runStats.completedSweeps;
    ASSERT_TRUE(runUntil([&] { return !sourceLost() && runStats.completedSweeps >= sweeps + 3; }));
    EXPECT_STREQ(sourceNotice.text, "interpolated");
    EXPECT_EQ(sourceDroppedFrames(), 0u);
}

TEST_F(SourceInstrument, AFileThatCanNoLongerBeReadIsShownLostAndPlaysOnOnceItCanAgain) {
    const std::string path = scratch + "/tone.wav";
    const std::string tone = wavBytes({48000, 1, PCM_16, 48000}, {sine(1000, 0.5)});
    writeBytes(path, tone);
    start("file=" + path);
    state.timeScale = 14;
    ASSERT_TRUE(runUntil([] { return runStats.completedSweeps >= 3; }));

    std::filesystem::resize_file(path, WAV_HEADER_SIZE);
    ASSERT_TRUE(runUntil([] { return sourceLost(); }));
    expectHeldWhileLost([this] { runPasses(500); });   // half a second of program time

    writeBytes(path, tone);
    const uint32_t sweeps = runStats.completedSweeps;
    ASSERT_TRUE(runUntil([&] { return !sourceLost() && runStats.completedSweeps >= sweeps + 3; }));
    EXPECT_STREQ(sourceNotice.text, "");
}

// Frames are dropped only when a sweep needed them: a stall between sweeps loses nothing the instrument wanted;
// a stall in the middle of a slow sweep, longer than the stream holds, loses the frames of its next samples.
TEST_F(SourceInstrument, FramesASweepNeededAndLostAreCountedAndNoOthers) {
    const std::string path = scratch + "/tone.wav";
    writeBytes(path, wavBytes({48000, 1, PCM_16, 48000}, {sine(5, 0.5)}));
    start("file=" + path);
    state.timeScale = 14;
    ASSERT_TRUE(runUntil([] { return runStats.completedSweeps >= 2; }));
    ASSERT_TRUE(runUntil([] { return state.acqState == -1; }));
    advanceVirtualClock(5000);
    ASSERT_TRUE(runUntil([] { return runStats.completedSweeps >= 4; }));
    EXPECT_EQ(sourceDroppedFrames(), 0u) << "nothing was needed in the hold";

    state.timeScale = 9;   // 2 ms a sample: the sweep grows with the clock
    state.settingsChanged = 1;
    ASSERT_TRUE(runUntil([] { return state.samplesSoFar >= 50 && state.samplesSoFar < state.sweepLength; }));
    EXPECT_EQ(sourceDroppedFrames(), 0u);
    advanceVirtualClock(5000);
    ASSERT_TRUE(runUntil([] { return sourceDroppedFrames() > 0; }));
    EXPECT_FALSE(sourceLost());
}

TEST_F(SourceInstrument, TheNoticeSaysWhenTheTraceIsInterpolatedAndWhenASimulatorKeyDoesNothing) {
    const std::string path = scratch + "/tone.wav";
    writeBytes(path, wavBytes({48000, 1, PCM_16, 48000}, {sine(1000, 0.5)}));
    start("file=" + path);
    state.timeScale = 14;   // 40 us a sample, wider apart than the frames of 48 kHz
    ASSERT_TRUE(runUntil([] { return runStats.completedSweeps >= 2; }));
    EXPECT_STREQ(sourceNotice.text, "");
    EXPECT_FALSE(sourceInterpolates());

    const std::vector<uint8_t> before = screenPixels();
    state.timeScale = 15;   // 20 us, closer together than the frames
    runPasses(1);
    EXPECT_TRUE(sourceInterpolates());
    EXPECT_STREQ(sourceNotice.text, "interpolated");
    // In the readout band, outside the measurements that a sweep redraws, only the notice beside the clock.
    int drawn = 0;
    for (const ScreenPoint& p : changedPixels(before, screenPixels())) {
        if (!insideViewport(ReadoutArea, p) || insideViewport(MeasurementArea, p)) continue;
        EXPECT_TRUE(insideViewport(ReadoutRight, p)) << p.x << "," << p.y << " is not beside the clock";
        drawn++;
    }
    EXPECT_GT(drawn, 0) << "the notice is drawn";

    press('5');
    runPasses(1);
    EXPECT_STREQ(sourceNotice.text, "sim. keys: no effect");
    EXPECT_TRUE(runUntil([] { return std::string(sourceNotice.text) == "interpolated"; })) << "the note is brief";
}

TEST_F(SourceInstrument, TheSimulatorShowsNoNotice) {
    startInstrument(1);
    state.timeScale = 17;
    press('5');
    runSweeps(3);
    EXPECT_FALSE(sourceIsReal());
    EXPECT_FALSE(sourceInterpolates());
    EXPECT_STREQ(sourceNotice.text, "");
}

}  // namespace

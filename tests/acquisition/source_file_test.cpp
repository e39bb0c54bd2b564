// Sound files as the instrument's signal, whole-program: generated WAV files of every encoding from 8 kHz to
// 192 kHz measured from the log a scripted run writes, each channel read alone, DC passed or taken away by the
// coupling, and a file of whole periods played round from its end to its start without a step.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "acquisition/source_fixture.h"
#include "support/scratch_dir.h"
#include "state/state.h"

namespace {

using namespace sound;

constexpr int16_t START_TIME_SCALE = 9;   // 100 ms/div at start-up
constexpr int16_t START_VOLT_SCALE = 0;   // 10 V/div

// Keys that take the start-up settings to a time and volts scale, and to DC coupling when asked.
std::string settingKeys(int16_t timeScale, int16_t voltScale, bool dc) {
    std::string keys = "H";
    for (int i = START_TIME_SCALE; i < timeScale; i++) keys += "<Right>";
    keys += "T";
    for (int i = START_VOLT_SCALE; i < voltScale; i++) keys += "<Right>";
    return dc ? keys + "D" : keys;
}

// Plays the file with the keys given after the model key and gives the whole records of kind (signal 'O',
// spectrum 'S') that they logged to RUN.LOG.
std::vector<LoggedSweep> playFile(const ScratchDir& scratch, const std::string& bytes, const std::string& keys,
                                  char kind = 'O', int channel = 1, double fullScale = 1.0) {
    writeBytes(scratch.path + "/sound.wav", bytes);
    ProgramRun run = runProgram({"--headless", "--virtual-clock", "--source=file=sound.wav",
                                 "--channel=" + std::to_string(channel), "--full-scale=" + std::to_string(fullScale),
                                 "-LRUN.LOG", "--keys=1" + keys + "<Esc>"},
                                scratch.path);
    EXPECT_EQ(run.status, 0) << run.err;
    return loggedSweeps(readFile(scratch.path + "/RUN.LOG"), kind);
}

// Plays the file for a while with logging on and gives the whole signal records of the log. Logging starts once
// the AC coupling's high-pass has settled on the signal (ten time constants after the file began to play).
std::vector<LoggedSweep> logFile(const ScratchDir& scratch, const std::string& bytes, int channel, double fullScale,
                                 const std::string& settings) {
    return playFile(scratch, bytes, settings + "<wait 1000>L<wait 300>L", 'O', channel, fullScale);
}

struct FileCase {
    const char* name;
    WavLayout layout;
    std::vector<Signal> signals;   // one per channel
    int channel;                   // --channel
    int16_t timeScale;
    int16_t voltScale;
    bool dc;
    double fullScale;
    Expected expected;
};

class SoundFileSource : public ::testing::TestWithParam<FileCase> {};

TEST_P(SoundFileSource, EveryLoggedSweepMeasuresTheFilesSignal) {
    const FileCase& c = GetParam();
    ScratchDir scratch;
    std::vector<LoggedSweep> sweeps = logFile(scratch, wavBytes(c.layout, c.signals), c.channel, c.fullScale,
                                              settingKeys(c.timeScale, c.voltScale, c.dc));
    ASSERT_GE(sweeps.size(), 3u);
    for (size_t i = 0; i < sweeps.size(); i++) {
        SCOPED_TRACE("sweep " + std::to_string(i));
        expectMeasured(sweeps[i], c.expected, voltsPerDivision[c.voltScale]);
    }
}

// Time scales: 12 is 10 ms/div (200 us a sample), 14 is 2 ms/div (40 us), 15 is 1 ms/div (20 us, finer than the
// frames of every rate below 50 kHz), 16 is 500 us/div (10 us). Volt scales: 4 is 500 mV/div, 5 is 200 mV/div.
const FileCase FILE_CASES[] = {
    {"Sine1kHz48kHz16Bit", {48000, 1, PCM_16, 48000}, {sine(1000, 0.5)}, 1, 15, 5, false, 1.0, {1000, 0.5, -0.5}},
    {"Sine1kHz44kHz24Bit", {44100, 1, PCM_24, 44100}, {sine(1000, 0.5)}, 1, 15, 5, false, 1.0, {1000, 0.5, -0.5}},
    {"Sine1kHz96kHzFloat", {96000, 1, FLOAT_32, 96000}, {sine(1000, 0.5)}, 1, 15, 5, false, 1.0, {1000, 0.5, -0.5}},
    {"Sine1kHz192kHz8Bit", {192000, 1, PCM_U8, 192000}, {sine(1000, 0.5)}, 1, 15, 4, false, 1.0, {1000, 0.5, -0.5}},
    {"Sine100Hz8kHz16Bit", {8000, 1, PCM_16, 8000}, {sine(100, 0.5)}, 1, 12, 5, false, 1.0, {100, 0.5, -0.5}},
    {"Sine100Hz22kHz24Bit", {22050, 1, PCM_24, 22050}, {sine(100, 0.5)}, 1, 12, 5, false, 1.0, {100, 0.5, -0.5}},
    {"Square300Hz48kHz", {48000, 1, PCM_16, 48000}, {square(300, 0.5)}, 1, 14, 5, false, 1.0, {300, 0.5, -0.5}},
    {"Silence48kHz", {48000, 1, PCM_16, 48000}, {silence()}, 1, 15, 5, false, 1.0, {0, 0.0, 0.0}},
    {"ClippedSine48kHzFloat", {48000, 1, FLOAT_32, 48000}, {clippedSine(1000, 1.5)}, 1, 15, 4, false, 1.0,
     {1000, 1.0, -1.0}},
    {"StereoSineOnLeftReadLeft", {48000, 2, PCM_16, 48000}, {sine(1000, 0.5), silence()}, 1, 15, 5, false, 1.0,
     {1000, 0.5, -0.5}},
    {"StereoSineOnLeftReadRight", {48000, 2, PCM_16, 48000}, {sine(1000, 0.5), silence()}, 2, 15, 5, false, 1.0,
     {0, 0.0, 0.0}},
    {"StereoSquareOnRightReadLeft", {48000, 2, FLOAT_32, 48000}, {silence(), square(300, 0.25)}, 1, 14, 5, false, 1.0,
     {0, 0.0, 0.0}},
    {"StereoSquareOnRightReadRight", {48000, 2, FLOAT_32, 48000}, {silence(), square(300, 0.25)}, 2, 14, 5, false,
     1.0, {300, 0.25, -0.25}},
    {"Stereo192kHz24BitReadRight", {192000, 2, PCM_24, 192000}, {silence(), sine(1000, 0.5)}, 2, 16, 5, false, 1.0,
     {1000, 0.5, -0.5}},
    {"OffsetSineDcCouplingPassesTheMean", {48000, 1, PCM_16, 48000}, {sine(1000, 0.25, 0.25)}, 1, 15, 5, true, 1.0,
     {1000, 0.5, 0.0}},
    {"OffsetSineAcCouplingTakesTheMeanAway", {48000, 1, PCM_16, 48000}, {sine(1000, 0.25, 0.25)}, 1, 15, 5, false,
     1.0, {1000, 0.25, -0.25}},
    {"FullScaleOfTwoVoltsDoublesTheSignal", {48000, 1, PCM_16, 48000}, {sine(1000, 0.25)}, 1, 15, 5, false, 2.0,
     {1000, 0.5, -0.5}},
};

INSTANTIATE_TEST_SUITE_P(Files, SoundFileSource, ::testing::ValuesIn(FILE_CASES),
                         [](const ::testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

// A file of four whole periods is played round and round: every sweep spans two or three of its ends, and each
// one is a single unbroken sine. A frame lost or repeated at the wrap would move the phase by 7.5 degrees, some
// fourteen counts at the crossings; the sine fitted to a sweep leaves under a count and a half anywhere.
TEST(SoundFileWrap, AFileOfWholePeriodsRunsOnFromItsEndToItsStartWithoutAStep) {
    ScratchDir scratch;
    const int32_t rate = 48000;
    const double hz = 1000, peak = 0.5;
    const int16_t voltScale = 5;
    std::vector<LoggedSweep> sweeps =
        logFile(scratch, wavBytes({rate, 1, PCM_16, 4 * rate / 1000}, {sine(hz, peak)}), 1, 1.0, settingKeys(15, voltScale, false));
    ASSERT_GE(sweeps.size(), 3u);
    const double count = countVolts(voltsPerDivision[voltScale]);
    const double interval = sampleInterval[15];
    for (size_t i = 0; i < sweeps.size(); i++) {
        SCOPED_TRACE("sweep " + std::to_string(i));
        const std::vector<double>& v = sweeps[i].samples;
        ASSERT_EQ(v.size(), 500u);
        double bestError = 1e9;
        for (int step = 0; step < 3600; step++) {
            const double phase = 2 * PI * step / 3600;
            double worst = 0;
            for (size_t k = 0; k < v.size() && worst < bestError; k++)
                worst = std::fmax(worst, std::fabs(v[k] - peak * std::sin(2 * PI * hz * k * interval + phase)));
            bestError = std::fmin(bestError, worst);
        }
        EXPECT_LT(bestError, 1.5 * count);
    }
}

// With a slope trigger every sweep starts at the same point of the wave, so the trace stands still; without
// one, sweeps start wherever the signal is when they begin (1001 Hz moves on by 0.04 of a period in 40 ms).
TEST(SoundFileTrigger, ASlopeTriggerStartsEverySweepAtTheSamePointOfTheWave) {
    const std::string tone = wavBytes({44100, 1, PCM_16, 44100}, {sine(1001, 0.5)});
    const double count = countVolts(voltsPerDivision[5]);
    auto alike = [&](const LoggedSweep& a, const LoggedSweep& b) {
        for (size_t k = 0; k < a.samples.size(); k++)
            if (std::fabs(a.samples[k] - b.samples[k]) > 16 * count) return false;
        return true;
    };
    ScratchDir free;
    std::vector<LoggedSweep> untriggered = logFile(free, tone, 1, 1.0, settingKeys(15, 5, false));
    ASSERT_GE(untriggered.size(), 3u);
    bool allAlike = true;
    for (size_t i = 1; i < untriggered.size(); i++) allAlike = allAlike && alike(untriggered[i], untriggered[0]);
    EXPECT_FALSE(allAlike) << "untriggered sweeps start anywhere";

    ScratchDir triggered;
    // Down three times from the volts per division reaches the trigger mode; Right sets slope +.
    std::vector<LoggedSweep> sweeps = logFile(triggered, tone, 1, 1.0, settingKeys(15, 5, false) + "<Down><Down><Down><Right>");
    ASSERT_GE(sweeps.size(), 3u);
    for (size_t i = 0; i < sweeps.size(); i++) {
        SCOPED_TRACE("sweep " + std::to_string(i));
        // The sample after the one that fired: on the way up, at most two steps of 13.4 counts above level 0.
        EXPECT_GT(sweeps[i].samples[0], 0.0);
        EXPECT_LT(sweeps[i].samples[0], 27 * count);
        EXPECT_GT(sweeps[i].samples[1], sweeps[i].samples[0]);
        EXPECT_TRUE(alike(sweeps[i], sweeps[0]));
    }
}

// --stats tells the frames a real source dropped; the simulator's line stays as it was.
TEST(SoundFileStats, TheStatsLineCountsTheDroppedFramesOfARealSourceOnly) {
    ScratchDir scratch;
    writeBytes(scratch.path + "/sound.wav", wavBytes({48000, 1, PCM_16, 4800}, {sine(1000, 0.5)}));
    ProgramRun real = runProgram({"--headless", "--virtual-clock", "--stats", "--source=file=sound.wav",
                                  "--keys=1<wait 2000><Esc>"},
                                 scratch.path);
    EXPECT_EQ(real.status, 0) << real.err;
    EXPECT_TRUE(std::regex_search(real.err, std::regex("^sweeps=\\d+ seconds=\\S+ rate=\\S+ cpu=\\S+ dropped=0\n$")))
        << real.err;
    ProgramRun simulated = runProgram({"--headless", "--virtual-clock", "--stats", "--keys=1<wait 2000><Esc>"}, scratch.path);
    EXPECT_EQ(simulated.status, 0) << simulated.err;
    EXPECT_TRUE(std::regex_search(simulated.err, std::regex("^sweeps=\\d+ seconds=\\S+ rate=\\S+ cpu=\\S+\n$")))
        << simulated.err;
}

// The spectrum of a real sine, plain and averaged, peaks in the bin of its frequency: 1 kHz on 1 ms/div, where
// the 128 bins span 25 kHz, is bin 5.
TEST(SoundFileSpectrum, TheSpectrumOfARealSinePeaksInTheBinOfItsFrequency) {
    const std::string tone = wavBytes({48000, 1, PCM_16, 48000}, {sine(1000, 0.5)});
    for (const char* view : {"F", "B"}) {
        SCOPED_TRACE(view);
        ScratchDir scratch;
        std::vector<LoggedSweep> spectra =
            playFile(scratch, tone, settingKeys(15, 5, false) + view + "<wait 1000>L<wait 300>L", 'S');
        ASSERT_GE(spectra.size(), 3u);
        for (const LoggedSweep& s : spectra) {
            ASSERT_EQ(s.samples.size(), 128u);
            const size_t peak = std::max_element(s.samples.begin() + 1, s.samples.end()) - s.samples.begin();
            EXPECT_EQ(peak, 5u);
        }
    }
}

// Roll capture on a slow time base takes a real signal as it comes. The file's 5 Hz sine doubles its height
// 2.5 s in; the capture starts 1.5 s in and is stopped 2.5 s later, so the sweep of a second that it leaves,
// logged while paused, holds five periods of the doubled sine, which no sweep before the capture saw.
TEST(SoundFileRoll, RollCaptureRollsARealSignalIn) {
    ScratchDir scratch;
    const int16_t voltScale = 5;
    const Signal growing = [](double t) { return (t < 2.5 ? 0.25 : 0.5) * std::sin(2 * PI * 5 * t); };
    std::vector<LoggedSweep> sweeps =
        playFile(scratch, wavBytes({8000, 1, PCM_16, 40000}, {growing}),
                 settingKeys(START_TIME_SCALE, voltScale, true) + "<wait 1500>R<wait 2500>x<wait 100>L<wait 100>");
    ASSERT_EQ(sweeps.size(), 1u);
    const std::vector<double>& v = sweeps[0].samples;
    ASSERT_EQ(v.size(), 500u);
    int crossings = 0;
    for (size_t k = 1; k < v.size(); k++) crossings += (v[k - 1] < 0) != (v[k] < 0);
    EXPECT_NEAR(crossings, 10, 1);
    EXPECT_NEAR(*std::max_element(v.begin(), v.end()), 0.5, countVolts(voltsPerDivision[voltScale]));
    EXPECT_NEAR(*std::min_element(v.begin(), v.end()), -0.5, countVolts(voltsPerDivision[voltScale]));
}

}  // namespace

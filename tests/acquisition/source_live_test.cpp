// The PC's audio input as the instrument's signal, whole-program and without any sound server: SDL's disk audio
// driver captures from a FIFO that the test keeps fed, the program logs on the real clock, and the log must
// measure the fed signal on the channel read and nothing of the other channel's.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "acquisition/source_fixture.h"
#include "state/state.h"

namespace {

using namespace sound;

constexpr int16_t START_TIME_SCALE = 9;
constexpr int WHOLE_RECORDS_WANTED = 3;
constexpr int PATIENCE_MS = 60000;   // only keeps a program that never logs from holding up the run

struct LiveCase {
    const char* name;
    int32_t rate;                  // --rate, the disk driver's frames per second
    std::vector<Signal> signals;   // the two channels of the feed
    int channel;
    int16_t timeScale;
    int16_t voltScale;
    Expected expected;
};

class LiveSource : public ::testing::TestWithParam<LiveCase> {
protected:
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    std::string dir = makeTempDir();
};

TEST_P(LiveSource, EveryLoggedSweepMeasuresTheCapturedChannel) {
    const LiveCase& c = GetParam();
    const std::string feedPath = dir + "/feed";
    FifoFeed feed(feedPath, c.rate, c.signals);
    DiskAudio device(feedPath);
    std::string keys = "1H";
    for (int i = START_TIME_SCALE; i < c.timeScale; i++) keys += "<Right>";
    keys += "T";
    for (int i = 0; i < c.voltScale; i++) keys += "<Right>";
    // The high-pass of the AC coupling settles for a second before logging starts; the wait at the end only
    // keeps the program running until the test has what it wants.
    keys += "<wait 1000>L<wait 600000><Esc>";
    pid_t pid = startProgram({"--headless", "--source=audio", "--rate=" + std::to_string(c.rate),
                              "--channel=" + std::to_string(c.channel), "-LRUN.LOG", "--keys=" + keys},
                             dir, -1, "err.txt");
    ASSERT_GT(pid, 0);
    std::vector<LoggedSweep> sweeps;
    int status = 0;
    for (int waited = 0; waited < PATIENCE_MS && programRunning(pid, &status); waited += 20) {
        sweeps = loggedSweeps(readFile(dir + "/RUN.LOG"));
        if (sweeps.size() >= WHOLE_RECORDS_WANTED) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitForProgram(pid);
    ASSERT_GE(sweeps.size(), static_cast<size_t>(WHOLE_RECORDS_WANTED)) << readFile(dir + "/err.txt");
    for (size_t i = 0; i < sweeps.size(); i++) {
        SCOPED_TRACE("sweep " + std::to_string(i));
        expectMeasured(sweeps[i], c.expected, voltsPerDivision[c.voltScale]);
    }
}

// Time scale 15 is 1 ms/div (20 us a sample), 14 is 2 ms/div, 16 is 500 us/div; volt scale 5 is 200 mV/div.
const LiveCase LIVE_CASES[] = {
    {"Sine48kHzReadLeft", 48000, {sine(1000, 0.5), silence()}, 1, 15, 5, {1000, 0.5, -0.5}},
    {"Sine48kHzReadRightSilent", 48000, {sine(1000, 0.5), silence()}, 2, 15, 5, {0, 0.0, 0.0}},
    {"Square48kHzReadRight", 48000, {silence(), square(300, 0.25)}, 2, 14, 5, {300, 0.25, -0.25}},
    {"Sine192kHzReadRight", 192000, {silence(), sine(1000, 0.5)}, 2, 16, 5, {1000, 0.5, -0.5}},
    {"Sine192kHzReadLeftSilent", 192000, {silence(), sine(1000, 0.5)}, 1, 16, 5, {0, 0.0, 0.0}},
};

INSTANTIATE_TEST_SUITE_P(Capture, LiveSource, ::testing::ValuesIn(LIVE_CASES),
                         [](const ::testing::TestParamInfo<LiveCase>& info) { return std::string(info.param.name); });

}  // namespace

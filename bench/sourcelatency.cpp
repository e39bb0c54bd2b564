// Delay from a step in a live source to the first pixel of the trace that shows it. SDL's disk audio driver
// captures from a FIFO fed with a square wave (0 V for 100 ms, then 0.5 V for 100 ms); a watcher thread notes
// when the frames of each rising edge are handed to the program, and after every pass of the main loop, on the
// real clock at hold 0 and DC coupling, the trace area is looked at for the first trace pixels at the new level.
// Usage: vantiko_sourcelatency [EDGES [RATE [TIMESCALE]]]   (defaults 50, 48000 and 15, that is 1 ms/div)
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "acquisition/device.h"
#include "acquisition/source.h"
#include "core/mainloop.h"
#include "core/poweron.h"
#include "core/runstats.h"
#include "core/startup.h"
#include "state/state.h"
#include "display/screen.h"
#include "display/text.h"
#include "platform/audiocapture.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/options.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double HIGH_VOLTS = 0.5;
constexpr int16_t VOLT_SCALE = 5;     // 200 mV/div: the high level is 2.5 divisions, 100 rows, above zero
constexpr int HIGH_ROWS = 69;         // trace rows above this many from the top belong to the high level
constexpr int REFRESH_HZ = 60;        // the display's refresh: a frame drawn is shown within one of its intervals

std::atomic<bool> feeding{true};

// One second of the square wave, left channel, right silent, as native floats: the FIFO gets it over and over.
void feed(const std::string& path, int rate) {
    std::vector<float> second(2 * static_cast<size_t>(rate), 0.0f);
    for (int n = 0; n < rate; n++) second[2 * n] = (n / (rate / 10)) % 2 == 1 ? static_cast<float>(HIGH_VOLTS) : 0.0f;
    int fd = open(path.c_str(), O_WRONLY);
    const char* bytes = reinterpret_cast<const char*>(second.data());
    const size_t size = second.size() * sizeof(float);
    size_t at = 0;
    while (feeding && fd >= 0) {
        ssize_t n = write(fd, bytes + at, std::min<size_t>(16384, size - at));
        if (n <= 0) break;
        at = (at + static_cast<size_t>(n)) % size;
    }
    if (fd >= 0) close(fd);
}

// The times at which the frames of rising edge k (at 100 ms + k x 200 ms of the feed) reached the program.
std::vector<Clock::time_point> arrivals;
std::atomic<size_t> arrived{0};

void watch(int rate) {
    while (arrived < arrivals.size() && feeding) {
        const uint64_t edgeFrame = static_cast<uint64_t>(rate) / 10 + arrived * (static_cast<uint64_t>(rate) / 5);
        if (audioCaptureArrived() > edgeFrame) {
            arrivals[arrived] = Clock::now();
            arrived++;
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
    }
}

// The upper part of the trace area, where only a trace at the high level draws.
std::vector<uint8_t> upperTraceArea() {
    const ScreenImage image = currentScreen();
    const Viewport& v = regions.viewports[TraceArea];
    std::vector<uint8_t> pixels;
    for (int y = v.top; y < v.top + HIGH_ROWS; y++)
        for (int x = v.left; x <= v.right; x++) pixels.push_back(image.pixels[y * image.width + x]);
    return pixels;
}

double milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

int main(int argc, char** argv) {
    const size_t edges = argc > 1 ? static_cast<size_t>(std::atoi(argv[1])) : 50;
    const int rate = argc > 2 ? std::atoi(argv[2]) : 48000;
    const int16_t timeScale = argc > 3 ? static_cast<int16_t>(std::atoi(argv[3])) : 15;
    signal(SIGPIPE, SIG_IGN);
    char dir[] = "/tmp/vantiko-latency-XXXXXX";
    if (mkdtemp(dir) == nullptr) return 1;
    const std::string fifo = std::string(dir) + "/feed";
    mkfifo(fifo.c_str(), 0600);
    std::thread feeder(feed, fifo, rate);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILEIN", fifo.c_str(), 1);

    resetPowerOnState();
    platformOptions.headless = true;
    platformOptions.source = "audio";
    platformOptions.frameRate = rate;
    if (openSignalSource() != 0) return 1;
    resetKeyboard();
    state.modelVariant = MODEL_IP;
    StartupOptions opts = {state.logFileName, state.viewFileName, nullptr, 0, 0};
    setUpInstrument(opts);
    state.timeScale = timeScale;
    state.voltScale = VOLT_SCALE;
    state.holdTimeMs = 0;
    deviceSetDC(state.inputChannel);
    state.couplingMode = 1;
    state.settingsChanged = 1;
    const std::vector<uint8_t> graticule = upperTraceArea();

    // Edges arrive in the start-up pause too: room for all of them until the last one measured.
    arrivals.resize(edges + 64);
    std::thread watcher(watch, rate);
    std::vector<double> delays;
    bool highShown = true;   // until a sweep at the low level is seen, a high trace is not an edge's
    size_t matched = 0;      // edges whose first drawn pixel has been seen or passed
    const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(10 + edges / 4);
    while (delays.size() < edges && Clock::now() < giveUp) {
        runLoopPass();
        const bool high = upperTraceArea() != graticule;
        if (!high && runStats.completedSweeps == 0) continue;
        // The first pass whose trace reaches the high level after the latest edge arrived.
        if (high && !highShown && arrived > matched) {
            matched = arrived;
            delays.push_back(milliseconds(Clock::now() - arrivals[arrived - 1]));
        }
        highShown = high;
    }
    feeding = false;
    watcher.join();
    closeSignalSource();
    feeder.join();
    shutDownInstrument();
    closeGraphics();
    unlink(fifo.c_str());
    rmdir(dir);
    if (delays.empty()) {
        std::fprintf(stderr, "no edge was ever drawn\n");
        return 1;
    }
    std::sort(delays.begin(), delays.end());
    auto at = [&](double q) { return delays[static_cast<size_t>(q * (delays.size() - 1))]; };
    const double sweepMs = 500 * sampleInterval[timeScale] * 1000.0;
    const double limitMs = sweepMs + 1000.0 / REFRESH_HZ;
    std::printf("%d Hz, %g ms a sweep, %u sweeps: edge arrival to first drawn pixel over %zu edges: min %.1f ms, "
                "median %.1f ms, 95th percentile %.1f ms, max %.1f ms (at most a sweep and a %d Hz frame, %.1f ms: "
                "%s)\n",
                rate, sweepMs, runStats.completedSweeps, delays.size(), delays.front(), at(0.5), at(0.95), delays.back(),
                REFRESH_HZ, limitMs, delays.back() <= limitMs ? "met" : "NOT met");
    return 0;
}

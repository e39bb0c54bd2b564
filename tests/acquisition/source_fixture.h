// What the source tests share: a capture device fed through a FIFO, the records of a log read back by
// position, and the measured values checked against the signal that was played.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "reliability/reliability_support.h"
#include "support/run_program.h"
#include "support/sound_files.h"

namespace sound {

// --- A capture device ------------------------------------------------------------------------------------------

// SDL's disk audio driver stands in for a capture device that reads its frames from the file feed.
struct DiskAudio {
    explicit DiskAudio(const std::string& feed) {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILEIN", feed.c_str(), 1);
    }
    ~DiskAudio() {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILEIN");
    }
};

// A FIFO at path that a thread keeps full of a signal, one second of it over and over (whole periods for
// signals of whole hertz), for as long as the reader reads; paused, it holds the FIFO open and writes nothing,
// as a device that has stalled.
class FifoFeed {
public:
    FifoFeed(const std::string& path, int32_t rate, const std::vector<Signal>& signals)
        : path_(path), second_(rawFloatFrames(rate, rate, signals)) {
        signal(SIGPIPE, SIG_IGN);   // the reader going away ends the feed, not the test
        mkfifo(path.c_str(), 0600);
        writer_ = std::thread([this] { feed(); });
    }
    ~FifoFeed() {
        stop_ = true;
        // A writer still waiting for its reader is let through by a reader of our own.
        int unblock = open(path_.c_str(), O_RDONLY | O_NONBLOCK);
        writer_.join();
        if (unblock >= 0) close(unblock);
    }
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }

private:
    // Writes without blocking once the reader is there, so that the end of the test is seen within a moment
    // even when no one reads any more.
    void feed() {
        int fd = open(path_.c_str(), O_WRONLY);
        if (fd < 0) return;
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        size_t at = 0;
        while (!stop_) {
            pollfd room = {fd, POLLOUT, 0};
            if (paused_ || poll(&room, 1, 5) == 0) {
                if (paused_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
                continue;
            }
            ssize_t n = write(fd, second_.data() + at, std::min<size_t>(16384, second_.size() - at));
            if (n < 0 && errno == EAGAIN) continue;
            if (n <= 0) break;
            at = (at + static_cast<size_t>(n)) % second_.size();
        }
        close(fd);
    }

    std::string path_;
    std::string second_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> paused_{false};
    std::thread writer_;
};

// --- The log read back ----------------------------------------------------------------------------------------

// The values of one record, by the lines the format puts them on.
struct LoggedSweep {
    double vMedian = 0, vPeak = 0, vMin = 0, frequency = 0;
    std::vector<double> samples;   // a signal record's volts at the input in sweep order; a spectrum's dB
};

// The whole records of kind 'O' (signal) or 'S' (spectrum) in a log.
inline std::vector<LoggedSweep> loggedSweeps(const std::string& bytes, char kind = 'O') {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(bytes.substr(start, end - start));
    // The scanner gives the records in the order of their header lines, the only lines that begin with S.
    std::vector<size_t> headers;
    for (size_t i = 0; i < lines.size(); i++)
        if (!lines[i].empty() && lines[i][0] == 'S') headers.push_back(i);
    const std::vector<ScannedRecord> records = scanRecords(bytes);
    std::vector<LoggedSweep> sweeps;
    for (size_t n = 0; n < records.size() && n < headers.size(); n++) {
        const ScannedRecord& r = records[n];
        if (!r.whole || r.kind != kind) continue;
        const size_t header = headers[n];
        LoggedSweep s;
        s.vMedian = std::stod(lines[header + 10]);
        s.vPeak = std::stod(lines[header + 11]);
        s.vMin = std::stod(lines[header + 12]);
        s.frequency = std::stod(lines[header + 14]);
        for (int k = 0; k < r.samples; k++) s.samples.push_back(std::stod(lines[header + 22 + k]));
        sweeps.push_back(s);
    }
    return sweeps;
}

// --- The checks -----------------------------------------------------------------------------------------------

// Volts of one converter count at the volts per division: the log's resolution.
inline double countVolts(int32_t millivoltsPerDivision) {
    return millivoltsPerDivision / 42660.0;
}

// What a sweep of a signal must measure.
struct Expected {
    double frequency;   // hertz; 0 for a signal without crossings
    double peak;        // volts at the probe tip
    double minimum;     // volts
};

inline void expectMeasured(const LoggedSweep& s, const Expected& want, int32_t millivoltsPerDivision) {
    const double count = countVolts(millivoltsPerDivision);
    if (want.frequency == 0.0) EXPECT_EQ(s.frequency, 0.0);
    else EXPECT_NEAR(s.frequency, want.frequency, want.frequency * 0.005) << "frequency";
    EXPECT_NEAR(s.vPeak, want.peak, count) << "peak";
    EXPECT_NEAR(s.vMin, want.minimum, count) << "minimum";
}

}  // namespace sound

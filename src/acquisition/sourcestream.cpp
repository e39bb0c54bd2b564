// The stream of a real source: its history and high-pass, the frames brought in from the capture device or
// fallen due from the file, waiting for frames, and a source that goes away and comes back.
#include "acquisition/sourcestream.h"

#include "platform/clock.h"
#include "platform/options.h"
#include "platform/presenter.h"
#include "platform/process.h"

SignalSource source;

namespace {

constexpr uint32_t LOST_AFTER_QUIET_MS = 1000;   // a device that hands over nothing for this long has gone
constexpr uint64_t RETRY_EVERY_MS = 1000;        // how often a lost source is tried again
constexpr uint64_t HISTORY_MIN_FRAMES = 8192;
constexpr uint32_t FETCH_SAMPLES = 16384;        // samples of all channels brought in at a time
constexpr uint32_t LONGEST_REST_MS = 10;

std::vector<float> fetchBuffer;
uint32_t fetchFrames = 0;

uint64_t powerOfTwoAtLeast(uint64_t n) {
    uint64_t p = 1;
    while (p < n) p <<= 1;
    return p;
}

// Frames that are not held, because they were lost, skipped or never came: the positions move on past them,
// and the high-pass starts again, settled, at the frame after them.
void skipFrames(uint64_t count) {
    source.end += count;
    source.validFrom = source.end;
    source.filterPrimed = false;
}

// Appends the chosen channel of count frames to the history, through the high-pass:
// y[n] = a (y[n-1] + x[n] - x[n-1]), the discrete form of an RC high-pass of time constant tau.
void appendFrames(const float* frames, uint64_t count) {
    const uint64_t mask = source.capacity - 1;
    const double a = source.filterCoefficient;
    double y = source.filterOutput;
    double last = source.filterLastInput;
    for (uint64_t i = 0; i < count; i++) {
        const double x = frames[i * static_cast<uint64_t>(source.channels) + static_cast<uint64_t>(source.channel)];
        if (!source.filterPrimed) {
            last = x;
            y = 0.0;
            source.filterPrimed = true;
        }
        y = a * (y + x - last);
        last = x;
        const uint64_t slot = (source.end + i) & mask;
        source.raw[slot] = static_cast<float>(x);
        source.highPassed[slot] = static_cast<float>(y);
    }
    source.filterOutput = y;
    source.filterLastInput = last;
    source.end += count;
}

void fetchCaptured() {
    const uint64_t arrived = audioCaptureArrived();
    while (source.deviceFetched < arrived) {
        const uint64_t left = arrived - source.deviceFetched;
        const uint32_t want = left < fetchFrames ? static_cast<uint32_t>(left) : fetchFrames;
        uint64_t from = 0;
        const uint32_t got = readAudioCapture(source.deviceFetched, want, fetchBuffer.data(), &from);
        if (from > source.deviceFetched) skipFrames(from - source.deviceFetched);
        appendFrames(fetchBuffer.data(), got);
        source.deviceFetched = from + got;
        if (got == 0) break;
    }
}

// Reads the file on to frame due of the run, from its start again at its end. Frames due more than the history
// can hold are skipped over rather than read.
void fetchDue() {
    if (!source.playing) return;
    const uint64_t due = (programTimeMs() - source.playStartMs) * static_cast<uint64_t>(source.frameRate) / 1000;
    if (due <= source.end) return;
    if (due - source.end > source.capacity) {
        const uint64_t skip = due - source.end - source.capacity;
        source.filePosition = static_cast<int64_t>((static_cast<uint64_t>(source.filePosition) + skip) %
                                                   static_cast<uint64_t>(source.fileFrames));
        if (seekSoundFile(source.file, source.filePosition) != 0) source.lost = true;
        skipFrames(skip);
    }
    while (!source.lost && source.end < due) {
        const uint64_t left = due - source.end;
        const int64_t want = left < fetchFrames ? static_cast<int64_t>(left) : fetchFrames;
        const int64_t got = readSoundFileFrames(source.file, fetchBuffer.data(), want);
        if (got > 0) {
            appendFrames(fetchBuffer.data(), static_cast<uint64_t>(got));
            source.filePosition += got;
        } else if (got < 0 || source.filePosition == 0 || seekSoundFile(source.file, 0) != 0) {
            source.lost = true;   // a read that fails, or a file that gives nothing from its start
            source.lastRetryMs = programTimeMs();
        } else {
            source.filePosition = 0;
        }
    }
}

bool resumeCapture() {
    AudioCaptureFormat format;
    char reason[AUDIO_CAPTURE_REASON_SIZE];
    if (openAudioCapture(source.deviceName, source.frameRate, &format, reason) != 0) return false;
    if (format.frameRate != source.frameRate || format.channels <= source.channel) {
        closeAudioCapture();
        return false;
    }
    source.channels = format.channels;
    fetchBuffer.assign(FETCH_SAMPLES, 0.0f);
    fetchFrames = FETCH_SAMPLES / static_cast<uint32_t>(source.channels);
    source.deviceFetched = 0;
    return true;
}

// The file reads again from where it stopped.
bool resumeFile() {
    float frame[MAX_SOURCE_CHANNELS];
    return seekSoundFile(source.file, source.filePosition) == 0 && readSoundFileFrames(source.file, frame, 1) == 1 &&
           seekSoundFile(source.file, source.filePosition) == 0;
}

void noteResumed() {
    source.lost = false;
    source.resumed = true;
    skipFrames(0);
}

// A device that has been removed is closed (its thread has ended) and opened again later; one that only
// stalls stays open, for it may deliver again.
void checkCaptureLost() {
    if (source.deviceOpen) {
        if (audioCaptureRemoved()) {
            closeAudioCapture();
            source.deviceOpen = false;
            source.lost = true;
            source.lastRetryMs = programTimeMs();
        } else if (audioCaptureQuietMs() > LOST_AFTER_QUIET_MS) {
            source.lost = true;
        } else if (source.lost) {
            noteResumed();
        }
        return;
    }
    if (programTimeMs() - source.lastRetryMs < RETRY_EVERY_MS) return;
    source.lastRetryMs = programTimeMs();
    if (resumeCapture()) {
        source.deviceOpen = true;
        noteResumed();
    }
}

}  // namespace

void prepareSourceHistory() {
    const uint64_t second = static_cast<uint64_t>(source.frameRate);
    source.capacity = powerOfTwoAtLeast(second > HISTORY_MIN_FRAMES ? second : HISTORY_MIN_FRAMES);
    source.raw.assign(source.capacity, 0.0f);
    source.highPassed.assign(source.capacity, 0.0f);
    source.end = 0;
    source.validFrom = 0;
    source.filterPrimed = false;
    const double frameSeconds = 1.0 / source.frameRate;
    source.filterCoefficient = AC_TIME_CONSTANT_S / (AC_TIME_CONSTANT_S + frameSeconds);
    fetchBuffer.assign(FETCH_SAMPLES, 0.0f);
    fetchFrames = FETCH_SAMPLES / static_cast<uint32_t>(source.channels);
    if (fetchFrames == 0) fetchFrames = 1;
}

void startSourceClock() {
    if (source.kind != SOURCE_FILE) return;
    source.playing = true;
    source.playStartMs = programTimeMs();
}

void pumpSource() {
    if (source.lost) return;
    if (source.kind == SOURCE_AUDIO) fetchCaptured();
    else if (source.kind == SOURCE_FILE) fetchDue();
}

uint64_t oldestHeldFrame() {
    const uint64_t ringStart = source.end > source.capacity ? source.end - source.capacity : 0;
    return ringStart > source.validFrom ? ringStart : source.validFrom;
}

bool waitForFrames(uint64_t need) {
    pumpSource();
    while (source.end < need) {
        if (checkSourceLost() || runEnding()) return false;
        if (source.kind == SOURCE_AUDIO) {
            waitForAudioCapture(LONGEST_REST_MS);
            servicePresenter();
        } else {
            // The file's frames fall due with the clock: rest until the first one still missing is due.
            uint64_t ms = ((need - source.end) * 1000 + static_cast<uint64_t>(source.frameRate) - 1) /
                          static_cast<uint64_t>(source.frameRate);
            delayMs(static_cast<unsigned>(ms < 1 ? 1 : (ms > LONGEST_REST_MS ? LONGEST_REST_MS : ms)));
        }
        pumpSource();
    }
    return true;
}

bool checkSourceLost() {
    if (source.kind == SOURCE_AUDIO) {
        checkCaptureLost();
    } else if (source.lost && programTimeMs() - source.lastRetryMs >= RETRY_EVERY_MS) {
        source.lastRetryMs = programTimeMs();
        if (resumeFile()) noteResumed();
    }
    return source.lost;
}

// The frames of a real source's chosen channel as the sampling reads them: numbered from the start of the run,
// the last second or so held both as they came and through the AC coupling's high-pass, brought in on demand
// from the capture device or from the file as the clock makes them due; the device's loss and return.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/audiocapture.h"
#include "platform/soundfile.h"

// AC coupling: a first-order high-pass of this time constant (its -3 dB corner at 1 / (2 pi x 0.1 s), 1.6 Hz)
// running over every frame, so that switching between AC and DC takes effect at the next sample.
constexpr double AC_TIME_CONSTANT_S = 0.1;

enum SourceKind : int16_t { SOURCE_SIMULATOR, SOURCE_AUDIO, SOURCE_FILE };

struct SignalSource {
    SourceKind kind = SOURCE_SIMULATOR;
    int32_t frameRate = 0;          // frames per second
    int32_t channels = 0;           // samples in a frame of the device or file
    int32_t channel = 0;            // the one read, from 0
    double fullScale = 1.0;         // volts at the input for a sample of +1.0
    char title[96] = "";            // "audio 48000 Hz", for the window's title

    // Live capture
    const char* deviceName = nullptr;   // the prefix the device was chosen by; nullptr for the default
    bool deviceOpen = false;            // false once the device went away, until it is opened again
    uint64_t deviceFetched = 0;         // the device's frames taken into the history so far
    uint32_t marginFrames = 0;          // how far behind the newest frame "now" lies: the device's hand-over

    // A file
    SoundFile* file = nullptr;
    int64_t fileFrames = 0;
    int64_t filePosition = 0;       // the next frame of the file to read
    bool playing = false;           // the file has started to play
    uint64_t playStartMs = 0;       // program time at which frame 0 played

    // The history: frame n of the run is at slot n & (capacity - 1) while end - capacity <= n < end
    std::vector<float> raw;         // as it came, in units of full scale
    std::vector<float> highPassed;  // the same through the high-pass
    uint64_t capacity = 0;          // a power of two, at least a second of frames
    uint64_t end = 0;               // frames of the run so far
    uint64_t validFrom = 0;         // frames before this one are not held (a gap: lost, skipped, reopened)
    double filterCoefficient = 0.0; // tau / (tau + one frame's time)
    double filterOutput = 0.0;
    double filterLastInput = 0.0;
    bool filterPrimed = false;      // false after a gap: the next frame starts the filter afresh, settled

    bool lost = false;
    uint64_t lastRetryMs = 0;       // program time of the last attempt to get a lost source back
    uint64_t dropped = 0;
    bool resumed = false;           // the source came back: the sampling takes up the signal from now
};

extern SignalSource source;

// Lays out the history for the source's rate. Called once the source is open.
void prepareSourceHistory();

// Starts the file playing from its first frame now; nothing for a live source. Called by deviceStart.
void startSourceClock();

// Brings in every frame that has arrived or fallen due since the last call.
void pumpSource();

// The oldest frame still held.
uint64_t oldestHeldFrame();

// Waits until frame need - 1 is held (pumping meanwhile), keeping the window live. False when the source is
// lost before then, or the run is asked to end.
bool waitForFrames(uint64_t need);

// Notices a source that has gone away or stopped delivering, and one that is back: a device that stalls is
// back when frames flow again; one that was removed, or a file that cannot be read, is tried again every
// second. True while the source is lost.
bool checkSourceLost();

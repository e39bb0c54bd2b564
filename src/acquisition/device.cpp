// The acquisition device operations of the demonstration edition: settings recorded, samples from the
// simulator paced by the time of day, and the elapsed-time timer.
#include "acquisition/device.h"

#include "acquisition/simulator.h"
#include "acquisition/source.h"
#include "acquisition/sourcestream.h"
#include "acquisition/sourcesweep.h"
#include "platform/clock.h"
#include "state/state.h"

constexpr uint32_t MS_PER_MINUTE = 60000;
constexpr int16_t HUNDREDTHS_PER_MINUTE = 6000;

// The time of day as hundredths of a second within the minute, 0..5999; the sample clock and the timer
// need nothing coarser than the minute.
static int16_t readHundredthsInMinute() {
    TimeOfDay now;
    readTimeOfDay(&now);
    return (int16_t)(now.seconds * 100 + now.hundredths);
}

static uint16_t readMsInMinute() {
    return (uint16_t)(readHundredthsInMinute() * 10);
}

// Whole milliseconds per sample on the current time scale: 2000 at 100 s/div down to 1 at 50 ms/div. The
// faster scales would round to 0; they never reach the paced read, but a zero divisor must not either.
static uint32_t sampleIntervalMs() {
    uint32_t ms = (uint32_t)(sampleInterval[state.timeScale] * 1000.0f + 0.5f);
    return ms == 0 ? 1 : ms;
}

// Milliseconds since the last delivered sample; a clock reading below it means the minute has turned.
static uint32_t msSinceLastSample() {
    uint32_t nowMs = readMsInMinute();
    if (state.lastSampleMs > nowMs) nowMs += MS_PER_MINUTE;
    return nowMs - state.lastSampleMs;
}

static void advanceSampleClock(uint32_t ms) {
    uint32_t next = state.lastSampleMs + ms;
    if (next >= MS_PER_MINUTE) next -= MS_PER_MINUTE;
    state.lastSampleMs = (uint16_t)next;
}

// The samples of a read: from the real source when one was chosen, else from the simulator.
static uint16_t produceSamples(uint8_t* buffer, uint16_t count) {
    return sourceIsReal() ? sampleSourceSweep(buffer, count) : simulateSweep(buffer, count);
}

int16_t deviceCheck() {
    return 0;
}

void deviceApplyLimits() {
    state.maxTimeScale = 17;
}

void deviceInit() {
}

void deviceShutdown() {
    closeSignalSource();
}

int16_t deviceConfigure(int16_t, int16_t) {
    return 0;
}

int16_t deviceSetRange(int16_t, int16_t) {
    return 0;
}

int16_t deviceSetAC(int16_t) {
    state.dcOffsetOn = 0;
    return 0;
}

int16_t deviceSetDC(int16_t) {
    state.dcOffsetOn = 1;
    return 0;
}

int16_t deviceSetTimeBase(int16_t) {
    return 0;
}

void deviceSetSweepLength(uint16_t) {
}

void deviceSetTrigger(int16_t mode, int16_t level) {
    state.deviceTriggerMode = (uint16_t)mode;
    state.deviceTriggerLevel = (int8_t)level;   // the device keeps the low 8 bits; -100..100 fit
}

void deviceStart(uint8_t*, uint16_t, int16_t) {
    startSourceClock();
    state.lastSampleMs = readMsInMinute();
    state.sweepStartPending = 1;
}

void deviceRestartSweep(uint16_t delay) {
    state.lastSampleMs = readMsInMinute();
    state.sweepPhaseStart = (uint16_t)(state.sweepPhaseStart + 1700);
    state.sweepStartPending = 1;
    state.sampleIndex = 0;
    state.postTriggerSkip = delay;
}

// Whole intervals that went by unread (a trigger wait, a read cut short at its count) are dropped, so they
// never come out later as a burst of samples; the part of the interval now running stays owed, so a clock
// that steps more coarsely than the sample interval still delivers samples at the right average rate.
void deviceResyncClock() {
    uint32_t intervalMs = sampleIntervalMs();
    uint32_t elapsed = msSinceLastSample();
    advanceSampleClock(elapsed - elapsed % intervalMs);
    // A real signal went on meanwhile: the next sample is taken at its own instant, not at the first one missed.
    if (sourceIsReal()) skipSourceSamples(elapsed / intervalMs);
}

int16_t deviceStatus() {
    if (sourceIsReal() && checkSourceLost()) return ACQ_SOURCE_LOST;
    return ACQ_ACQUIRING;
}

uint16_t deviceRead(uint8_t* buffer, uint16_t count) {
    if (isFastTimeScale()) return produceSamples(buffer, count);

    uint32_t intervalMs = sampleIntervalMs();
    uint32_t due = msSinceLastSample() / intervalMs;
    if (due > count) due = count;
    // Only whole intervals are paid out; what is left of the elapsed time counts toward the next read.
    advanceSampleClock(due * intervalMs);
    if (due == 0) return 0;
    bool starting = state.sweepStartPending != 0;
    uint32_t waitStartMs = readMsInMinute();
    uint16_t n = produceSamples(buffer, (uint16_t)due);
    // The instrument takes no samples while it waits for its trigger: the time the wait took moves the sample
    // clock on, so it is not paid out afterwards as a burst of samples.
    if (starting) {
        uint32_t nowMs = readMsInMinute();
        if (nowMs < waitStartMs) nowMs += MS_PER_MINUTE;
        advanceSampleClock(nowMs - waitStartMs);
    }
    return n;
}

void timerStart() {
    state.timerStartHundredths = readHundredthsInMinute();
}

uint16_t timerElapsedMs() {
    int16_t n = readHundredthsInMinute();
    if (n < state.timerStartHundredths) n += HUNDREDTHS_PER_MINUTE;
    return (uint16_t)((n - state.timerStartHundredths) * 10);
}

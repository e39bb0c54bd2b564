// The one instance of the instrument state and the constant scale and mode tables.
#include "state/state.h"

#include <cstring>

const SweepMode sweepModes[SWEEP_MODE_COUNT] = {
    {/* label */ "Sweep X1", /* timeDivisor */ 1, /* samplesPerDivision */ 50, /* pixelsPerSample */ 1},
    {/* label */ "DSP   X2", /* timeDivisor */ 2, /* samplesPerDivision */ 50, /* pixelsPerSample */ 1},
    {/* label */ "DSP   X4", /* timeDivisor */ 4, /* samplesPerDivision */ 50, /* pixelsPerSample */ 1},
    {/* label */ "DSP   X8", /* timeDivisor */ 8, /* samplesPerDivision */ 50, /* pixelsPerSample */ 1},
    {/* label */ "DSP  X16", /* timeDivisor */ 16, /* samplesPerDivision */ 50, /* pixelsPerSample */ 1},
    {/* label */ "Sweep X5", /* timeDivisor */ 5, /* samplesPerDivision */ 11, /* pixelsPerSample */ 5},
    {/* label */ "Sweep X2", /* timeDivisor */ 2, /* samplesPerDivision */ 26, /* pixelsPerSample */ 2},
};

static_assert(sizeof sweepModes / sizeof sweepModes[0] == SWEEP_MODE_COUNT);

// Every sample interval is one fiftieth of its division, to single precision.
static constexpr bool intervalsMatchDivisions() {
    for (int i = 0; i < TIME_SCALE_COUNT; i++)
        if (sampleInterval[i] != static_cast<float>(timePerDivision[i] / 50 * 1e-6)) return false;
    return true;
}
static_assert(intervalsMatchDivisions());

InstrumentState state;

void resetInstrumentState() {
    state = InstrumentState{};
}

int16_t computeWindowStart() {
    return static_cast<int16_t>((state.viewLocation * 50) / state.timeDivisor);
}

uint8_t* sampleWindow() {
    return state.sampleBufferPtr + state.windowStart;
}

bool isFastTimeScale() {
    return state.timeScale >= state.fastTimeScaleMin;
}

void saveViewModeSettings() {
    ViewModeSave& save = state.viewModeSave;
    save.timeScale = state.timeScale;
    save.voltScale = state.voltScale;
    save.triggerDelay = state.triggerDelay;
    save.sweepDivisions = state.sweepDivisions;
    save.vertOffset = state.vertOffset;
    save.probeFactor = state.probeFactor;
    save.offsetVoltage = state.offsetVoltage;
    std::memcpy(save.title, state.title, sizeof save.title);
    std::memcpy(save.footer, state.footer, sizeof save.footer);
}

void restoreViewModeSettings() {
    const ViewModeSave& save = state.viewModeSave;
    state.timeScale = save.timeScale;
    state.voltScale = save.voltScale;
    state.triggerDelay = save.triggerDelay;
    state.sweepDivisions = save.sweepDivisions;
    state.vertOffset = save.vertOffset;
    state.probeFactor = save.probeFactor;
    state.offsetVoltage = save.offsetVoltage;
    std::memcpy(state.title, save.title, sizeof state.title);
    std::memcpy(state.footer, save.footer, sizeof state.footer);
}

// The one instance of the instrument state and the constant scale and mode tables.
#include "state/state.h"

#include <cstring>

const SweepMode sweepModes[] = {
    {/* label */ "Sweep X1", /* timeDivisor */ 1, /* samplesPerDivision */ 50, /* pixelsPerSample */ 1},
    {/* label */ "DSP   X2", /* timeDivisor */ 2, /* samplesPerDivision */ 50, /* pixelsPerSample */ 1},
    {/* label */ "DSP   X4", /* timeDivisor */ 4, /* samplesPerDivision */ 50, /* pixelsPerSample */ 1},
    {/* label */ "DSP   X8", /* timeDivisor */ 8, /* samplesPerDivision */ 50, /* pixelsPerSample */ 1},
    {/* label */ "DSP  X16", /* timeDivisor */ 16, /* samplesPerDivision */ 50, /* pixelsPerSample */ 1},
    {/* label */ "Sweep X5", /* timeDivisor */ 5, /* samplesPerDivision */ 11, /* pixelsPerSample */ 5},
    {/* label */ "Sweep X2", /* timeDivisor */ 2, /* samplesPerDivision */ 26, /* pixelsPerSample */ 2},
};

static_assert(std::size(sweepModes) == SWEEP_MODE_COUNT, "a row for every sweep mode");

// Every sample interval is one fiftieth of its division, to single precision.
static constexpr bool intervalsMatchDivisions() {
    for (int i = 0; i < TIME_SCALE_COUNT; i++)
        if (sampleInterval[i] != static_cast<float>(timePerDivision[i] / 50 * 1e-6)) return false;
    return true;
}
static_assert(intervalsMatchDivisions());

InstrumentState state;

int16_t computeWindowStart() {
    return static_cast<int16_t>((state.viewLocation * 50) / state.timeDivisor);
}

uint8_t* sampleWindow() {
    return state.sampleBufferPtr + state.windowStart;
}

bool isFastTimeScale() {
    return state.timeScale >= state.fastTimeScaleMin;
}

// The settings log view mode overwrites, copied field by field between the record and its save area.
template <typename To, typename From>
static void copyViewModeSettings(To& to, const From& from) {
    to.timeScale = from.timeScale;
    to.voltScale = from.voltScale;
    to.triggerDelay = from.triggerDelay;
    to.sweepDivisions = from.sweepDivisions;
    to.vertOffset = from.vertOffset;
    to.probeFactor = from.probeFactor;
    to.offsetVoltage = from.offsetVoltage;
    std::memcpy(to.title, from.title, sizeof to.title);
    std::memcpy(to.footer, from.footer, sizeof to.footer);
    to.vMedian = from.vMedian;
    to.vRms = from.vRms;
    to.vPeak = from.vPeak;
    to.vMin = from.vMin;
    to.frequency = from.frequency;
    to.period = from.period;
}

void saveViewModeSettings() {
    copyViewModeSettings(state.viewModeSave, state);
}

void restoreViewModeSettings() {
    copyViewModeSettings(state, state.viewModeSave);
}

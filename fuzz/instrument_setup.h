// What the fuzz entries of the record readers share: the instrument brought up once, headless, with its sample
// buffer, and the checks that a loaded record left every setting where the instrument's tables allow it.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "display/panel.h"
#include "display/readoutarea.h"
#include "display/screen.h"
#include "platform/options.h"
#include "state/state.h"

// The state as the instrument stands after set-up; every input starts from it.
inline InstrumentState& preparedState() {
    static InstrumentState prepared = [] {
        platformOptions.headless = true;
        platformOptions.adapter = "vga";
        state.modelVariant = MODEL_IP;
        startGraphics(0);
        setupReadoutArea();
        setupParameterPanel();
        // Exactly the size the program takes, so that a store past its end is caught.
        state.sampleBufferPtr = static_cast<uint8_t*>(std::malloc(uint32_t{state.bufferSize} + 20));
        std::memset(state.sampleBufferPtr, 128, uint32_t{state.bufferSize} + 20);
        return state;
    }();
    return prepared;
}

// Puts the state back as set-up left it.
inline void restorePreparedState() {
    state = preparedState();
}

// nullptr when the settings a reader may load are all within their ranges, else what is out of range.
inline const char* brokenSetting() {
    const int16_t maxScale = state.maxTimeScale < TIME_SCALE_COUNT - 1 ? state.maxTimeScale : TIME_SCALE_COUNT - 1;
    if (state.timeScale < 0 || state.timeScale > maxScale) return "timeScale out of range";
    if (state.voltScale < 0 || state.voltScale >= VOLT_SCALE_COUNT) return "voltScale out of range";
    if (state.triggerMode < TRIGGER_OFF || state.triggerMode >= TRIGGER_MODE_COUNT) return "triggerMode out of range";
    if (state.triggerLevel < -100 || state.triggerLevel > 100) return "triggerLevel out of range";
    if (state.couplingMode < COUPLING_AC || state.couplingMode > COUPLING_DC) return "couplingMode out of range";
    if (state.sweepDivisions < 10 || state.sweepDivisions > state.maxDivisions) return "sweepDivisions out of range";
    if (state.sweepSamples < 1 || state.sweepSamples > state.bufferSize) return "sweepSamples out of range";
    if (state.viewLocation < 0 || state.viewLocation > state.sweepDivisions - 10) return "viewLocation out of range";
    if (state.probeFactor < 1) return "probeFactor below 1";
    if (state.vertOffset < -137 || state.vertOffset > 136) return "vertOffset out of range";
    if (!std::isfinite(state.offsetVoltage)) return "offsetVoltage not finite";
    if (state.spectrumMode < 0 || state.spectrumMode > 1) return "spectrumMode out of range";
    if (std::memchr(state.title, 0, sizeof state.title) == nullptr) return "title not terminated";
    if (std::memchr(state.footer, 0, sizeof state.footer) == nullptr) return "footer not terminated";
    return nullptr;
}

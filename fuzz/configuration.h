// Fuzz entry of the configuration loader: a configuration file held in memory, loaded into the instrument.
//
// Input: the file's bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "files/config.h"
#include "instrument_setup.h"
#include "platform/textfile.h"
#include "ui/configload.h"

inline const char* fuzzConfiguration(const uint8_t* data, size_t size) {
    restorePreparedState();
    const InstrumentState before = state;
    TextFile* file = openMemoryFile(reinterpret_cast<const char*>(data), size);
    loadConfigurationFrom(file);
    closeTextFile(file);
    if (const char* broken = brokenSetting()) return broken;
    // Loading never touches these, whatever the file holds.
    if (std::strcmp(state.title, before.title) != 0 || std::strcmp(state.footer, before.footer) != 0)
        return "loading changed the title or footer";
    if (state.holdTimeMs != before.holdTimeMs || state.dspMode != before.dspMode || state.connectDots != before.connectDots)
        return "loading changed a setting a configuration does not carry";
    return nullptr;
}

// Fuzz entry of the log viewer's record reader: a log held in memory, read as a numbered file (its first record)
// or as a single file stepped through record by record, forward and back, as + and - step through it.
//
// Input: one byte of form (bit 0 set: a numbered file), then the file's bytes.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "analysis/spectrum.h"
#include "files/logviewer.h"
#include "files/record.h"
#include "instrument_setup.h"
#include "platform/textfile.h"
#include "ui/recordview.h"

namespace recordreader {

constexpr int16_t MOST_STEPS = 64;   // records stepped to in one input; later ones read as these do

// Reads the record at the file's position and checks what it left; nullptr when all is well.
inline const char* readAndCheck(TextFile* file) {
    const InstrumentState before = state;
    const int16_t result = readRecordFrom(file, state.sampleBufferPtr);
    if (result < -1 || result > 1) return "result neither -1, 0 nor 1";
    if (const char* broken = brokenSetting()) return broken;
    if (result == -1) {
        if (state.timeScale != before.timeScale || state.voltScale != before.voltScale ||
            state.sweepSamples != before.sweepSamples || state.probeFactor != before.probeFactor ||
            std::strcmp(state.title, before.title) != 0 || std::strcmp(state.footer, before.footer) != 0)
            return "a record that could not be read changed the settings";
        return nullptr;
    }
    if (state.viewLocation != 0) return "viewLocation not 0 after a record";
    if (result == 1)
        for (int i = 0; i < SPECTRUM_RECORD_POINTS; i++)
            if (!std::isfinite(spectrumData.values[i])) return "spectrum value not finite";
    return nullptr;
}

}  // namespace recordreader

inline const char* fuzzRecordReader(const uint8_t* data, size_t size) {
    using namespace recordreader;
    if (size == 0) return nullptr;
    restorePreparedState();
    const bool numbered = (data[0] & 1) != 0;
    TextFile* file = openMemoryFile(reinterpret_cast<const char*>(data + 1), size - 1);
    const char* broken = nullptr;
    if (numbered) {
        broken = readAndCheck(file);
    } else {
        static long starts[MAX_VIEW_RECORDS];
        const int16_t count = countHeaderLines(file, starts, MAX_VIEW_RECORDS);
        if (count < 0) broken = "negative record count";
        const int16_t steps = count < MOST_STEPS ? count : MOST_STEPS;
        // Forward to the last record, then back to the first.
        for (int16_t i = 0; broken == nullptr && i < 2 * steps - 1; i++) {
            const int16_t index = i < steps ? i : static_cast<int16_t>(2 * steps - 2 - i);
            if (fileSeek(file, starts[index]) != 0) broken = "a counted record cannot be sought";
            else broken = readAndCheck(file);
        }
    }
    closeTextFile(file);
    return broken;
}

// Saving the sweep on the screen as CSV: the values a log record of it would carry, taken from the state.
#include "core/sweepexport.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "analysis/spectrum.h"
#include "display/notice.h"
#include "files/csvsweep.h"
#include "files/logviewer.h"
#include "files/record.h"
#include "platform/filekind.h"
#include "platform/notices.h"
#include "platform/numberedname.h"
#include "platform/stdstreams.h"
#include "platform/textfile.h"
#include "state/state.h"

namespace {

// The samples a signal record of the screen would hold: the whole sweep, or while a slow sweep is still
// being drawn, the part of it acquired so far.
int32_t signalCount() {
    int32_t count = state.sweepSamples < 0 ? 0 : state.sweepSamples;
    if (count > state.bufferSize) count = state.bufferSize;
    bool drawing = state.viewMode == 0 && state.acqState == ACQ_ACQUIRING && !isFastTimeScale();
    if (drawing && state.samplesSoFar < count) count = state.samplesSoFar;
    return count;
}

void say(const char* text, bool failed) {
    showNotice(text);
    std::string line = std::string(text) + "\n";
    if (failed)
        writeStandardError(line.c_str());
    else
        writeStandardOutput(line.c_str());
}

}  // namespace

int16_t saveScreenSweep() {
    const bool viewing = state.viewMode == 1;
    std::vector<double> values;
    CsvSweep sweep{.kind = state.spectrumMode == 1 ? SPECTRUM_KIND : SIGNAL_KIND,
                   .recordNumber = viewing ? static_cast<uint16_t>(logViewer.header.recordNumber) : uint16_t{0},
                   .date = viewing ? logViewer.header.dateText : state.dateStampText,
                   .time = viewing ? logViewer.header.timeText : state.timeStampText,
                   .timeScale = state.timeScale,
                   .count = 0,
                   .values = nullptr};
    if (sweep.kind == SPECTRUM_KIND) {
        values.assign(spectrumData.values, spectrumData.values + SPECTRUM_RECORD_POINTS);
    } else if (state.sampleBufferPtr != nullptr) {
        // A viewed record's samples were made from volts at the record's own scale.
        int16_t vs = state.voltScale < 0 ? 0 : state.voltScale >= VOLT_SCALE_COUNT ? VOLT_SCALE_COUNT - 1 : state.voltScale;
        int32_t mvPerDiv = viewing ? logViewer.header.voltsPerDivMv : voltsPerDivision[vs];
        for (int32_t i = 0; i < signalCount(); i++) values.push_back(voltsFromSample(state.sampleBufferPtr[i], mvPerDiv));
    }
    sweep.count = static_cast<int32_t>(values.size());
    sweep.values = values.data();

    std::string csv;
    char lastKind = 0;
    appendCsvSweep(&csv, sweep, &lastKind);

    char name[32];
    char text[NOTICE_SIZE];
    if (claimNumberedName(".csv", name, sizeof name) != 0) {
        say("Sweep not saved: vantiko000.csv to vantiko999.csv are taken", true);
        return -1;
    }
    if (writeWholeFile(name, csv.data(), csv.size()) != 0) {
        std::snprintf(text, sizeof text, "Sweep not saved to %s: %s", name, std::strerror(errno));
        releaseNumberedName(name);
        say(text, true);
        return -1;
    }
    char where[NOTICE_SIZE];
    absoluteName(name, where, sizeof where);
    say((std::string("Sweep saved to ") + where).c_str(), false);
    return 0;
}

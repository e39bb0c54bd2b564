// Log view mode's records on the screen: what the log viewer read back, shown on the readouts and the panel.
#include "ui/recordview.h"

#include <cstring>

#include "display/measuredisplay.h"
#include "display/panel.h"
#include "display/readoutarea.h"
#include "display/readouts.h"
#include "display/timestamp.h"
#include "display/trace.h"
#include "files/logviewer.h"
#include "state/state.h"

// A whole record just read: its header, and the measurements it carries beside its trace in place of the last
// live sweep's.
static void showRecord(const RecordHeader& header) {
    showRecordHeader(header);
    if (state.measurementsOff == 0) showMeasurements();
}

int16_t readViewRecord(int16_t number, uint8_t* buffer) {
    int16_t result = loadViewRecord(number, buffer);
    if (result >= 0) showRecord(logViewer.header);
    return result;
}

int16_t readRecordFrom(TextFile* file, uint8_t* buffer) {
    int16_t result = loadRecordFrom(file, buffer);
    if (result >= 0) showRecord(logViewer.header);
    return result;
}

int16_t readRecordHeader() {
    int16_t result = loadRecordHeader();
    if (result == 0) showRecordHeader(logViewer.header);
    return result;
}

// Shows two characters of a record's time text, from position at, in a clock field.
static void showTimePair(int16_t field, const char* text, size_t at) {
    char pair[3] = {};
    size_t length = strlen(text);
    for (size_t i = 0; i < 2 && at + i < length; i++) pair[i] = text[at + i];
    setReadoutValue(field, pair);
}

void showRecordHeader(const RecordHeader& header) {
    redrawReadoutArea();

    // The record's own time, two digits per field and without the live clock's colons.
    showTimePair(READOUT_HOURS, header.timeText, 0);
    showTimePair(READOUT_MINUTES, header.timeText, 3);
    showTimePair(READOUT_SECONDS, header.timeText, 6);
    setReadoutValue(READOUT_DATE, header.dateText);
    forgetShownTime();   // the live clock draws all four fields again at its next update

    // Trigger and coupling are shown as the record has them but stay the instrument's own.
    showTriggerMode(header.triggerMode);
    showTriggerLevel(header.triggerLevel);
    showTimePerDiv(header.timeScale);
    showVertPosition(state.vertOffset);
    state.redrawFlags |= REDRAW_VERTICAL;
    buildSampleToY(0);
    showVoltsPerDiv(header.voltScale);
    showCoupling(header.couplingMode);
    updatePanelValues();
}

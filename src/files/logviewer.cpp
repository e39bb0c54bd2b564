// Log viewing: the view name in its single-file and numbered-file forms, counting records, opening the file
// of a record, and reading a record back into the state with its settings, title, footer and time shown.
#include "files/logviewer.h"

#include <cstdio>
#include <cstring>

#include "analysis/spectrum.h"
#include "core/state.h"
#include "display/measuredisplay.h"
#include "display/panel.h"
#include "display/readoutarea.h"
#include "display/readouts.h"
#include "display/trace.h"
#include "files/timestamp.h"
#include "platform/dospath.h"
#include "platform/textfile.h"

int16_t viewFileKind = VIEW_NONE;
RecordHeader viewHeader{};

static TextFile* viewStream = nullptr;
static int16_t viewStreamOpen = 0;

// Parts of the name from its last split.
static char viewDrive[MAX_DRIVE];
static char viewDir[MAX_DIR];
static char viewStem[MAX_FILE];
static char viewExt[MAX_EXT];

// Where each record of a single file begins, noted when the file is counted, so that a record can be read
// again and the one before it found.
static long recordStarts[MAX_VIEW_RECORDS];
static int16_t recordStartCount = 0;

static bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int16_t setViewFileName(const char* name) {
    closeViewFile();
    viewFileKind = VIEW_NONE;
    recordStartCount = 0;
    size_t length = strlen(name);
    if (length >= FILE_NAME_SIZE) return -1;
    if (name != state.viewFileName) memcpy(state.viewFileName, name, length + 1);
    if (length == 0 || strpbrk(name, "*?") != nullptr) return -1;

    int parts = splitPath(state.viewFileName, viewDrive, viewDir, viewStem, viewExt);
    state.viewIndex = 0;
    if (parts & PATH_EXTENSION) {
        char found[FILE_NAME_SIZE];
        if (findRecordFile(state.viewFileName, found, sizeof found) == 0) return -1;
        viewFileKind = VIEW_SINGLE;
        if (!isDigit(viewExt[1])) return 0;
        // A numbered name starts the numbered form at its own number.
        state.viewIndex = static_cast<int16_t>(parseRecordInteger(viewExt + 1));
    }

    viewFileKind = VIEW_NUMBERED;
    int16_t highest = highestNumberedFile(viewDrive, viewDir, viewStem);
    if (highest == -2) return -1;
    state.viewCount = highest;
    return 0;
}

int16_t countViewRecords() {
    if (viewFileKind == VIEW_NONE) return -1;
    if (viewFileKind == VIEW_NUMBERED) return 0;
    char path[FILE_NAME_SIZE];
    findRecordFile(state.viewFileName, path, sizeof path);
    TextFile* file = openTextFile(path, "r");
    if (file == nullptr) return -1;
    recordStartCount = countHeaderLines(file, recordStarts, MAX_VIEW_RECORDS);
    closeTextFile(file);
    state.viewCount = recordStartCount;
    return state.viewCount;
}

int16_t openViewFile(int16_t number) {
    if (viewFileKind == VIEW_NONE) return -1;
    if (viewFileKind == VIEW_SINGLE && viewStreamOpen) return 0;
    if (viewFileKind == VIEW_NUMBERED) {
        if (number < 0) return -1;
        if (number >= 999) number = 0;
        char ext[MAX_EXT];
        makeNumberedExtension(ext, number);
        mergePath(state.viewFileName, viewDrive, viewDir, viewStem, ext);
        closeViewFile();
    }
    char path[FILE_NAME_SIZE];
    findRecordFile(state.viewFileName, path, sizeof path);
    viewStream = openTextFile(path, "r");
    if (viewStream == nullptr) return -1;
    viewStreamOpen = 1;
    return 0;
}

// Shows two characters of a record's time text, from position at, in a clock field.
static void showTimePair(int16_t field, const char* text, size_t at) {
    char pair[3] = {};
    size_t length = strlen(text);
    for (size_t i = 0; i < 2 && at + i < length; i++) pair[i] = text[at + i];
    setReadoutValue(field, pair);
}

// readRecordHeader on any file open for reading.
static int16_t readHeaderFrom(TextFile* file) {
    // The whole record is read before anything changes: a record cut short by a crash shows nothing.
    RecordHeader header;
    if (readHeaderLines(file, &header) != 0) return -1;
    int16_t sampleCount = header.sampleCount < 0 ? 0 : header.sampleCount;
    long samplesAt = fileTell(file);
    if (skipSampleLines(file, sampleCount) != sampleCount || fileSeek(file, samplesAt) != 0) return -1;
    limitHeaderSettings(&header);
    viewHeader = header;

    storeRecordSettings(header);
    // The texts keep the writer's leading blank and their line feed; the next write removes the line feed.
    snprintf(state.title, sizeof state.title, "%s", header.titleLine);
    snprintf(state.footer, sizeof state.footer, "%s", header.footerLine);
    redrawReadoutArea();

    // The record's own time, two digits per field and without the live clock's colons.
    showTimePair(7, header.timeText, 0);
    showTimePair(8, header.timeText, 3);
    showTimePair(9, header.timeText, 6);
    setReadoutValue(10, header.dateText);
    forgetShownTime();   // the live clock draws all four fields again at its next update

    // Trigger and coupling are shown as the record has them but stay the instrument's own.
    showTriggerMode(header.triggerMode);
    showTriggerLevel(header.triggerLevel);
    showTimePerDiv(header.timeScale);
    showVertPosition(state.vertOffset);
    state.redrawFlags |= 1;
    buildSampleToY(0);
    showVoltsPerDiv(header.voltScale);
    showCoupling(header.couplingMode);
    updatePanelValues();
    return 0;
}

int16_t readRecordHeader() {
    if (viewFileKind == VIEW_NONE || !viewStreamOpen) return -1;
    return readHeaderFrom(viewStream);
}

int16_t readRecordFrom(TextFile* file, uint8_t* buffer) {
    if (file == nullptr || buffer == nullptr || readHeaderFrom(file) != 0) return -1;

    state.vMedian = viewHeader.vMedian;
    state.vPeak = viewHeader.vPeak;
    state.vMin = viewHeader.vMin;
    state.vRms = viewHeader.vRms;
    state.frequency = viewHeader.frequency;
    state.period = viewHeader.period;
    // The measurement display shows the record's own values beside its trace, not the last live sweep's.
    if (state.measurementsOff == 0) showMeasurements();

    // Lines beyond the destination are read and dropped, never stored past its end.
    if (viewHeader.kind == SPECTRUM_KIND) {
        readSpectrumLines(file, viewHeader.sampleCount, spectrumValues, SPECTRUM_VALUES_LENGTH);
        return 1;
    }
    readSignalLines(file, viewHeader.sampleCount, viewHeader.voltsPerDivMv, buffer, state.bufferSize);
    return 0;
}

int16_t readViewRecord(int16_t number, uint8_t* buffer) {
    if (viewFileKind == VIEW_NONE || buffer == nullptr) return -1;
    if (viewFileKind == VIEW_NUMBERED) {
        closeViewFile();
        if (openViewFile(number) != 0) return -1;
    } else {
        if (number < 0 || number >= recordStartCount) return -1;
        if (openViewFile(number) != 0 || fileSeek(viewStream, recordStarts[number]) != 0) return -1;
    }
    return readRecordFrom(viewStream, buffer);
}

void closeViewFile() {
    if (!viewStreamOpen) return;
    viewStreamOpen = 0;
    closeTextFile(viewStream);
    viewStream = nullptr;
}

int16_t lastViewIndex() {
    if (viewFileKind == VIEW_SINGLE) return static_cast<int16_t>(state.viewCount - 1);
    if (viewFileKind == VIEW_NUMBERED) return state.viewCount;
    return -1;
}

// Log viewing: the view name in its single-file and numbered-file forms, counting records, opening the file
// of a record, and reading a record back into the state with its settings, title and footer.
#include "files/logviewer.h"

#include <cstdio>
#include <cstring>

#include "analysis/spectrum.h"
#include "platform/dospath.h"
#include "platform/textfile.h"
#include "state/state.h"

LogViewer logViewer;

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
    logViewer.kind = VIEW_NONE;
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
        logViewer.kind = VIEW_SINGLE;
        if (!isDigit(viewExt[1])) return 0;
        // A numbered name starts the numbered form at its own number.
        state.viewIndex = static_cast<int16_t>(parseRecordInteger(viewExt + 1));
    }

    logViewer.kind = VIEW_NUMBERED;
    int16_t highest = highestNumberedFile(viewDrive, viewDir, viewStem);
    if (highest == -2) return -1;
    state.viewCount = highest;
    return 0;
}

int16_t countViewRecords() {
    if (logViewer.kind == VIEW_NONE) return -1;
    if (logViewer.kind == VIEW_NUMBERED) return 0;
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
    if (logViewer.kind == VIEW_NONE) return -1;
    if (logViewer.kind == VIEW_SINGLE && viewStreamOpen) return 0;
    if (logViewer.kind == VIEW_NUMBERED) {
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

// loadRecordHeader on any file open for reading.
static int16_t readHeaderFrom(TextFile* file) {
    // The whole record is read before anything changes: a record cut short by a crash shows nothing.
    RecordHeader header;
    if (readHeaderLines(file, &header) != 0) return -1;
    int16_t sampleCount = header.sampleCount < 0 ? 0 : header.sampleCount;
    long samplesAt = fileTell(file);
    if (skipSampleLines(file, sampleCount) != sampleCount || fileSeek(file, samplesAt) != 0) return -1;
    limitHeaderSettings(&header);
    logViewer.header = header;

    storeRecordSettings(header);
    // The texts keep the writer's leading blank and their line feed; the next write removes the line feed.
    snprintf(state.title, sizeof state.title, "%s", header.titleLine);
    snprintf(state.footer, sizeof state.footer, "%s", header.footerLine);
    return 0;
}

int16_t loadRecordHeader() {
    if (logViewer.kind == VIEW_NONE || !viewStreamOpen) return -1;
    return readHeaderFrom(viewStream);
}

int16_t loadRecordFrom(TextFile* file, uint8_t* buffer) {
    if (file == nullptr || buffer == nullptr || readHeaderFrom(file) != 0) return -1;

    state.vMedian = logViewer.header.vMedian;
    state.vPeak = logViewer.header.vPeak;
    state.vMin = logViewer.header.vMin;
    state.vRms = logViewer.header.vRms;
    state.frequency = logViewer.header.frequency;
    state.period = logViewer.header.period;

    // Lines beyond the destination are read and dropped, never stored past its end.
    if (logViewer.header.kind == SPECTRUM_KIND) {
        readSpectrumLines(file, logViewer.header.sampleCount, spectrumData.values, SPECTRUM_VALUES_LENGTH);
        return 1;
    }
    readSignalLines(file, logViewer.header.sampleCount, logViewer.header.voltsPerDivMv, buffer, state.bufferSize);
    return 0;
}

int16_t loadViewRecord(int16_t number, uint8_t* buffer) {
    if (logViewer.kind == VIEW_NONE || buffer == nullptr) return -1;
    if (logViewer.kind == VIEW_NUMBERED) {
        closeViewFile();
        if (openViewFile(number) != 0) return -1;
    } else {
        if (number < 0 || number >= recordStartCount) return -1;
        if (openViewFile(number) != 0 || fileSeek(viewStream, recordStarts[number]) != 0) return -1;
    }
    return loadRecordFrom(viewStream, buffer);
}

void closeViewFile() {
    if (!viewStreamOpen) return;
    viewStreamOpen = 0;
    closeTextFile(viewStream);
    viewStream = nullptr;
}

int16_t lastViewIndex() {
    if (logViewer.kind == VIEW_SINGLE) return static_cast<int16_t>(state.viewCount - 1);
    if (logViewer.kind == VIEW_NUMBERED) return state.viewCount;
    return -1;
}

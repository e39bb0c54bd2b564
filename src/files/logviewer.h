// Log viewing: finding the logged files, counting their records, and reading one record at a time back
// into the instrument state, SampleBuffer or the spectrum, with its settings, title and footer. Showing what
// was read is the caller's part.
#pragma once

#include <cstdint>

#include "files/record.h"

// logViewer.kind values.
constexpr int16_t VIEW_NONE = 0;      // no usable name: every view operation returns -1
constexpr int16_t VIEW_SINGLE = 1;    // one file of many records
constexpr int16_t VIEW_NUMBERED = 2;  // stem.000, stem.001, ..., one record per file

constexpr int16_t MAX_VIEW_RECORDS = 32767;   // records of a single file that can be stepped to

// What the viewer knows of the view name.
struct LogViewer {
    int16_t kind = VIEW_NONE;   // VIEW_NONE, VIEW_SINGLE or VIEW_NUMBERED
    RecordHeader header = {};   // the header of the record read last
};

extern LogViewer logViewer;

// Takes name as the view name (copied into viewFileName unless it is that field) and sets viewIndex and,
// for numbered files, viewCount (highest number found, -1 when no extension is numeric). -1 for a name that
// is empty, of 80 characters or more or has wildcards, a named file that does not exist, or a stem without
// any numbered file. A name whose extension begins with a digit starts the numbered form at that number.
// Names on disk are matched without regard to case.
int16_t setViewFileName(const char* name);

// Single form: viewCount = records in the file, noting where each begins; returns viewCount. Numbered
// form: 0. -1 without a name or when the file cannot be opened.
int16_t countViewRecords();

// Single form: opens the file unless open. Numbered form: opens the file with that number (999 or more
// gives 0), viewFileName naming it. 0, or -1.
int16_t openViewFile(int16_t number);

// Reads record number (the file of that number, or the number-th record of a single file counted by
// countViewRecords) into the state and its header into logViewer.header: samples of a signal record into
// buffer[0 .. bufferSize - 1] (result 0), values of a spectrum record into spectrumData.values (result 1). -1 with
// nothing changed when there is no such record, its file cannot be opened, or the record is torn.
int16_t loadViewRecord(int16_t number, uint8_t* buffer);

// Reads the record at the read position of file (open for reading: a log on disk, or one in memory) into the
// state, as loadViewRecord does once it has found the record: samples into buffer[0 .. bufferSize - 1]
// (result 0) or spectrumData.values (result 1); -1 with nothing changed when no whole record follows there.
int16_t loadRecordFrom(TextFile* file, uint8_t* buffer);

// Reads the header of the record at the read position of the view file into logViewer.header and, when the record
// is whole, stores its settings, title and footer in the state; the position is then at its first sample
// line. 0, or -1 with nothing changed.
int16_t loadRecordHeader();

// Closes the view file if it is open.
void closeViewFile();

// The highest viewIndex that names a record: viewCount - 1 for a single file, viewCount for numbered files.
// The step to the next record is allowed while viewIndex is below it.
int16_t lastViewIndex();

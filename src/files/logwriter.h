// Disk logging of finished sweeps: the log name in its single-file and numbered-file forms, the next free
// file number, the record numbers, and the writers of signal and spectrum records.
#pragma once

#include <cstdint>

// logWriter.kind values.
constexpr int16_t LOG_NONE = 0;       // no usable name: every write is refused
constexpr int16_t LOG_SINGLE = 1;     // one file with an extension, records appended
constexpr int16_t LOG_NUMBERED = 2;   // stem.000, stem.001, ..., one record per file

constexpr int16_t LOG_REFUSED = -1;   // result: no usable log name, nothing touched
constexpr int16_t LOG_FAILED = -2;    // result: the file could not be opened or written; nothing was logged
constexpr int16_t LOG_NO_NUMBER = -3; // result: every number of the numbered log is taken; nothing was logged

// What the writer knows of the log name and its records.
struct LogWriter {
    int16_t kind = LOG_NONE;    // LOG_NONE, LOG_SINGLE or LOG_NUMBERED
    int16_t fileNumber = 0;     // numbered form: number of the file the next record creates, 0..999
    int16_t recordCount = 0;    // records counted or written; the next record is numbered one more
};

extern LogWriter logWriter;

// Takes name as the log name (0), or refuses an empty name, one of 80 characters or more, or one with
// wildcards (-1, logWriter.kind LOG_NONE). A name with an extension is a single file used as given; a name
// without is a stem, and logFileName becomes the next free numbered file after those in its directory
// (stem and extension matched without regard to case; 999 is followed by 000).
int16_t setLogFileName(const char* name);

// logWriter.recordCount = records already in the single file (0 when it does not exist yet); 0 for numbered files.
void countLogRecords();

// Single form: opens the log for appending (an existing file of that name in any case, else a new one as
// named); LOG_FAILED when it cannot be opened. Numbered form: advances to the next number (999 or more
// gives 0). LOG_REFUSED without a name; else 0.
int16_t openLogFile();

// Closes the single log if it is open (a second close does nothing). 0; LOG_REFUSED without a name;
// LOG_FAILED when what was last written could not reach the disk.
int16_t closeLogFile();

// Writes one record of the sweep (signal form) or of the spectrum (spectrum form) with the number
// logWriter.recordCount + 1, flushed to disk before returning. Numbered form: the record gets a new file of its own,
// under the current number or the next free one after it (no existing file or link is ever replaced), and the
// name moves on to the number after it. 0 when written; LOG_REFUSED without a name; LOG_NO_NUMBER when every
// number is taken; LOG_FAILED when the log is not open or a write failed. A record that failed is taken back
// whole (the single file cut back to its length before it, the new numbered file removed and its number kept
// for the next record) and is not counted.
int16_t writeSignalRecord();
int16_t writeSpectrumRecord();

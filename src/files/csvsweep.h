// Sweeps as CSV for spreadsheets and scripts: a header row, then one row per sample (signal) or per
// frequency bin (spectrum). RFC 4180 fields, LF line ends, a dot as decimal point whatever the locale.
#pragma once

#include <cstdint>
#include <string>

// One sweep to be written: from a log record or from the screen.
struct CsvSweep {
    char kind;                  // SIGNAL_KIND or SPECTRUM_KIND
    uint16_t recordNumber;      // the record's number; 0 for a sweep that comes from no log
    const char* date;           // "MM/DD/YYYY" as records carry it, written as YYYY-MM-DD; another text as it is
    const char* time;           // "HH:MM:SS"
    int16_t timeScale;          // index of the time per division the sweep was taken at
    int32_t count;              // values
    const double* values;       // volts at the input (signal) or dB (spectrum)
};

// Column names, the header rows.
constexpr const char CSV_SIGNAL_HEADER[] = "record,date,time,seconds,volts\n";
constexpr const char CSV_SPECTRUM_HEADER[] = "record,date,time,hertz,decibels\n";

// Appends the rows of sweep to csv. The header row of the sweep's kind comes first, and again whenever the
// kind differs from that of the sweep appended before (*lastKind, 0 at the start of a file, updated here), so
// every row has five fields under the names that fit it. Seconds count from the start of the sweep with six
// decimals, exact; hertz are the centre of each bin of the 256-point transform, as short as they are exact;
// volts and decibels have the four decimals of the record.
void appendCsvSweep(std::string* csv, const CsvSweep& sweep, char* lastKind);

// One text field as RFC 4180 writes it: as it is, or in double quotes (quotes inside doubled) when it holds
// a comma, a double quote, a CR or an LF.
void appendCsvField(std::string* csv, const char* text);

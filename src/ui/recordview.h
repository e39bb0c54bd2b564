// Log view mode's records on the screen: a record read back by the log viewer, shown with its settings,
// title, footer and time.
#pragma once

#include <cstdint>

struct RecordHeader;
struct TextFile;

// loadViewRecord, and when a record was read, showRecordHeader of it and its measurements (unless
// measurementsOff). Returns what loadViewRecord returned.
int16_t readViewRecord(int16_t number, uint8_t* buffer);

// loadRecordFrom, and when a record was read, showRecordHeader of it and its measurements (unless
// measurementsOff). Returns what loadRecordFrom returned.
int16_t readRecordFrom(TextFile* file, uint8_t* buffer);

// loadRecordHeader, and when the header was read, showRecordHeader of it. Returns what loadRecordHeader returned.
int16_t readRecordHeader();

// Shows a record just read: the readout band drawn again with its title and footer, the record's own time and
// date in the clock fields (the live clock draws them all again at its next update), its trigger, time and volt
// scales and coupling on the readouts (they stay the instrument's own), the vertical position with the row
// table rebuilt, and the parameter panel's values.
void showRecordHeader(const RecordHeader& header);

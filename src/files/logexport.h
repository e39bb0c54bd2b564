// The export of logged sweeps: every record of the logs named on the command line as CSV, for a spreadsheet
// or a script, without starting the instrument.
#pragma once

#include <string>

// Appends to csv the records of the log file at path (one file of many records, or one numbered file) that the
// log viewer would show; a record cut short is passed over with a line on standard error naming the file and
// the record. *lastKind is the kind of the sweep appended last (0 for none). Returns the records exported, or
// -1 when the file cannot be read (said on standard error) .
int exportLogFile(const char* path, std::string* csv, char* lastKind);

// The whole run of vantiko --export=csv NAME... [--output=OUT]: each NAME is a log file, or a stem whose
// numbered files stem.000, stem.001, ... are taken in the order of their numbers. The CSV goes to OUT, written
// whole or not at all, or to standard output. Returns the exit status: 0 when any record was exported, 2 when
// none could be (every fault said on standard error, no output written).
int runLogExport(int argc, char** argv);

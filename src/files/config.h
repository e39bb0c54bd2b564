// Configuration files: the settings saved as one sweep record without samples under a ".CFG" name, and read
// back within their ranges into the state; the caller hands them to the device layer and the readouts.
#pragma once

#include <cstdint>

#include "files/record.h"
#include "state/state.h"

// The configuration names and the header read last.
struct ConfigFiles {
    char loadName[FILE_NAME_SIZE] = "VNTKCFG";   // the file loaded last, with ".CFG"; offered for loading
    char saveName[FILE_NAME_SIZE] = "VNTKCFG";   // the file saved last, with ".CFG"; offered for saving
    RecordHeader header = {};                    // the header read last, kept beside the state
};

extern ConfigFiles configFiles;

// Saves the settings as configFiles.saveName = name with its extension replaced by ".CFG" (replacing an
// existing file, matched without regard to case, once the new one is complete). 0 when written; -1 for an empty
// name or one of 80 characters or more (nothing written), or when the file cannot be created or written, or the
// name is something other than a regular file (left as it was in each case).
int16_t saveConfiguration(const char* name);

// Opens configFiles.loadName = name with ".CFG" for reading (matched without regard to case). nullptr when the name
// is too long or has wildcards, or the file cannot be opened.
TextFile* openConfiguration(const char* name);

// Reads the first record's header of file (open for reading: on disk, or in memory) into configFiles.header. 0 when
// it is a whole "SS" or "SO" header, its settings then kept within their ranges; -1 for a header of another
// kind or one cut short. The state is not touched.
int16_t readConfigurationFrom(TextFile* file);

// Stores the settings of a header read by readConfigurationFrom into the state: the view, trigger mode and
// level, coupling and the sweep settings every loaded record gives back, with viewLocation 0.
void storeConfiguration(const RecordHeader& header);

// Configuration files: the settings saved as one sweep record without samples under a ".CFG" name, loaded
// again and handed to the device layer and the readouts.
#pragma once

#include <cstdint>

#include "core/state.h"
#include "files/record.h"

extern char configLoadName[FILE_NAME_SIZE];   // the file loaded last, with ".CFG"; offered for loading
extern char configSaveName[FILE_NAME_SIZE];   // the file saved last, with ".CFG"; offered for saving
extern RecordHeader configHeader;             // the loader's header, kept beside the state

// Saves the settings as configSaveName = name with its extension replaced by ".CFG" (replacing an existing
// file, matched without regard to case, once the new one is complete). 0 when written; -1 for an empty name or
// one of 80 characters or more (nothing written), or when the file cannot be created or written, or the name is
// something other than a regular file (left as it was in each case).
int16_t saveConfiguration(const char* name);

// Loads configLoadName = name with ".CFG": the first record's settings (kept within their ranges),
// viewLocation 0, and applies them. A file whose first header is not "SS" or "SO", or is torn, changes no
// setting and the current ones are applied again. 0, or -1 when the name is too long or the file cannot be
// opened (nothing changes).
int16_t loadConfiguration(const char* name);

// loadConfiguration on a file already open for reading (on disk, or in memory); the file stays open.
void loadConfigurationFrom(TextFile* file);

// Hands the current settings to the device layer and the readouts.
void applyConfiguration();

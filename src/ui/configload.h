// Loading a configuration into the running instrument: the settings the file layer reads back, handed to the
// device layer and shown on the readouts and the parameter panel.
#pragma once

#include <cstdint>

struct TextFile;

// Loads configFiles.loadName = name with ".CFG": the first record's settings (kept within their ranges),
// viewLocation 0, and applies them. A file whose first header is not "SS" or "SO", or is torn, changes no
// setting and the current ones are applied again. 0, or -1 when the name is too long or the file cannot be
// opened (nothing changes).
int16_t loadConfiguration(const char* name);

// loadConfiguration on a file already open for reading (on disk, or in memory); the file stays open.
void loadConfigurationFrom(TextFile* file);

// Hands the current settings to the device layer and the readouts.
void applyConfiguration();

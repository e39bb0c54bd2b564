// Configuration files: the settings saved as one sweep record without samples under a ".CFG" name, loaded
// back within their ranges and handed to the device layer and the readouts.
#include "files/config.h"

#include <cstring>

#include "acquisition/device.h"
#include "display/panel.h"
#include "display/readouts.h"
#include "display/trace.h"
#include "platform/dospath.h"
#include "platform/textfile.h"

char configLoadName[FILE_NAME_SIZE] = "VNTKCFG";
char configSaveName[FILE_NAME_SIZE] = "VNTKCFG";
RecordHeader configHeader{};

// Copies name into field (unless it is the field) and gives it the extension ".CFG" in place of its own.
// -1 for a name that does not fit or has wildcards.
static int16_t takeConfigName(char* field, const char* name) {
    size_t length = strlen(name);
    if (length >= FILE_NAME_SIZE || strpbrk(name, "*?") != nullptr) return -1;
    if (name != field) memcpy(field, name, length + 1);
    char drive[MAX_DRIVE], dir[MAX_DIR], stem[MAX_FILE];
    splitPath(field, drive, dir, stem, nullptr);
    mergePath(field, drive, dir, stem, ".CFG");
    return 0;
}

int16_t saveConfiguration(const char* name) {
    if (name[0] == '\0' || takeConfigName(configSaveName, name) != 0) return -1;
    char path[FILE_NAME_SIZE];
    findRecordFile(configSaveName, path, sizeof path);
    // Written beside the old file and put in its place once complete, so that a save that fails keeps it.
    TextFile* file = openReplacementFile(path);
    // A file that cannot be created is a failure the setup menu shows, not a save.
    if (file == nullptr) return -1;
    int16_t written = writeConfigurationForm(file);
    if (closeTextFile(file) != 0) written = -1;
    return written;
}

int16_t loadConfiguration(const char* name) {
    if (takeConfigName(configLoadName, name) != 0) return -1;
    char path[FILE_NAME_SIZE];
    findRecordFile(configLoadName, path, sizeof path);
    TextFile* file = openTextFile(path, "r");
    if (file == nullptr) return -1;
    loadConfigurationFrom(file);
    closeTextFile(file);
    return 0;
}

void loadConfigurationFrom(TextFile* file) {
    // Only the first record counts; a header of another kind, or one cut short, changes no setting.
    int16_t read = readHeaderLines(file, &configHeader);
    char kind = configHeader.kind;
    if (read == 0 && (kind == SPECTRUM_KIND || kind == SIGNAL_KIND)) {
        limitHeaderSettings(&configHeader);
        state.spectrumMode = kind == SPECTRUM_KIND ? 1 : 0;
        state.triggerMode = configHeader.triggerMode;
        state.triggerLevel = configHeader.triggerLevel;
        state.couplingMode = configHeader.couplingMode;
        storeRecordSettings(configHeader);
        applyConfiguration();
        updatePanelValues();
    }
    applyConfiguration();
}

void applyConfiguration() {
    showTimePerDiv(state.timeScale);
    showVoltsPerDiv(state.voltScale);
    deviceSetSweepLength(static_cast<uint16_t>(state.sweepSamples));
    deviceSetTrigger(state.triggerMode, state.triggerLevel);
    showTriggerLevel(state.triggerLevel);
    deviceSetTimeBase(state.timeScale);
    showVertPosition(state.vertOffset);
    // The vertical scale or position may have changed: rebuilding the row table also moves a held trace.
    state.redrawFlags |= 1;
    buildSampleToY(0);
    showTriggerMode(state.triggerMode);
    showHoldTime(state.holdTimeMs);
    showVertPosition(state.vertOffset);
    showDspMode(state.dspMode);
    deviceSetRange(state.inputChannel, state.voltScale);
    if (state.couplingMode != 0)
        deviceSetDC(state.inputChannel);
    else
        deviceSetAC(state.inputChannel);
    showCoupling(state.couplingMode);
}

// Configuration files: the settings saved as one sweep record without samples under a ".CFG" name, and read
// back within their ranges into the state.
#include "files/config.h"

#include <cstring>

#include "platform/dospath.h"
#include "platform/textfile.h"

ConfigFiles configFiles;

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
    if (name[0] == '\0' || takeConfigName(configFiles.saveName, name) != 0) return -1;
    char path[FILE_NAME_SIZE];
    findRecordFile(configFiles.saveName, path, sizeof path);
    // Written beside the old file and put in its place once complete, so that a save that fails keeps it.
    TextFile* file = openReplacementFile(path);
    // A file that cannot be created is a failure the setup menu shows, not a save.
    if (file == nullptr) return -1;
    int16_t written = writeConfigurationForm(file);
    if (closeTextFile(file) != 0) written = -1;
    return written;
}

TextFile* openConfiguration(const char* name) {
    if (takeConfigName(configFiles.loadName, name) != 0) return nullptr;
    char path[FILE_NAME_SIZE];
    findRecordFile(configFiles.loadName, path, sizeof path);
    return openTextFile(path, "r");
}

int16_t readConfigurationFrom(TextFile* file) {
    // Only the first record counts; a header of another kind, or one cut short, changes no setting.
    int16_t read = readHeaderLines(file, &configFiles.header);
    char kind = configFiles.header.kind;
    if (read != 0 || (kind != SPECTRUM_KIND && kind != SIGNAL_KIND)) return -1;
    limitHeaderSettings(&configFiles.header);
    return 0;
}

void storeConfiguration(const RecordHeader& header) {
    state.spectrumMode = header.kind == SPECTRUM_KIND ? 1 : 0;
    state.triggerMode = header.triggerMode;
    state.triggerLevel = header.triggerLevel;
    state.couplingMode = header.couplingMode;
    storeRecordSettings(header);
}

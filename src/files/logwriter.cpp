// Disk logging: the log name and its two forms, the next free number of the numbered files, record counting
// and the writers of signal and spectrum records.
#include "files/logwriter.h"

#include <cstring>

#include "files/record.h"
#include "platform/dospath.h"
#include "platform/textfile.h"
#include "state/state.h"

LogWriter logWriter;

static TextFile* logStream = nullptr;

// Parts of the name from its last split; the numbered form rebuilds logFileName from the first three.
static char logDrive[MAX_DRIVE];
static char logDir[MAX_DIR];
static char logStem[MAX_FILE];
static char logExt[MAX_EXT];

// logFileName = drive, directory and stem with the extension of logWriter.fileNumber in three digits.
static void buildNumberedName() {
    char ext[MAX_EXT];
    makeNumberedExtension(ext, logWriter.fileNumber);
    mergePath(state.logFileName, logDrive, logDir, logStem, ext);
}

// Opens logFileName, or the file on disk that differs from it only in case.
static TextFile* openLogStream(const char* mode) {
    char path[FILE_NAME_SIZE];
    findRecordFile(state.logFileName, path, sizeof path);
    return openTextFile(path, mode);
}

int16_t setLogFileName(const char* name) {
    // A stream still open belongs to the old name.
    if (logStream != nullptr) {
        closeTextFile(logStream);
        logStream = nullptr;
    }
    logWriter.kind = LOG_NONE;
    size_t length = strlen(name);
    if (length == 0 || length >= FILE_NAME_SIZE || strpbrk(name, "*?") != nullptr) return LOG_REFUSED;

    logWriter.kind = LOG_SINGLE;
    if (name != state.logFileName) memcpy(state.logFileName, name, length + 1);
    int parts = splitPath(state.logFileName, logDrive, logDir, logStem, logExt);
    if (parts & PATH_EXTENSION) return 0;

    // Numbered files continue after the highest number on disk; a stem whose files have no numeric
    // extension starts at 1, a stem without any file at 0.
    logWriter.kind = LOG_NUMBERED;
    int16_t highest = highestNumberedFile(logDrive, logDir, logStem);
    int16_t number = highest == -2 ? 0 : highest == -1 ? 1 : static_cast<int16_t>(highest + 1);
    logWriter.fileNumber = number > 999 ? 0 : number;
    buildNumberedName();
    return 0;
}

void countLogRecords() {
    if (logWriter.kind == LOG_NONE) return;
    logWriter.recordCount = 0;
    // Numbered logs number their records from 1 after every start of the program.
    if (logWriter.kind == LOG_NUMBERED) return;
    TextFile* file = openLogStream("r");
    if (file == nullptr) return;
    logWriter.recordCount = countHeaderLines(file, nullptr, 0);
    closeTextFile(file);
}

int16_t openLogFile() {
    if (logWriter.kind == LOG_NONE) return LOG_REFUSED;
    if (logWriter.kind == LOG_NUMBERED) {
        // While logging runs the numbers cycle through 000..998; 999 is only ever chosen by the name set-up.
        logWriter.fileNumber = static_cast<int16_t>(logWriter.fileNumber + 1);
        if (logWriter.fileNumber >= 999) logWriter.fileNumber = 0;
        buildNumberedName();
        return 0;
    }
    if (logStream == nullptr) logStream = openLogStream("a");
    return logStream != nullptr ? 0 : LOG_FAILED;
}

int16_t closeLogFile() {
    if (logWriter.kind == LOG_NONE) return LOG_REFUSED;
    if (logStream == nullptr) return 0;
    int closed = closeTextFile(logStream);
    logStream = nullptr;
    return closed == 0 ? 0 : LOG_FAILED;
}

// Creates the numbered file under the current number, or under the next free one when that is taken: an
// existing file, a link or a name that differs only in case is never written through or replaced. path gets
// the name created. LOG_NO_NUMBER when every number of the stem is taken.
static int16_t createNumberedFile(char* path, int size) {
    for (int tried = 0; tried < 1000; tried++) {
        findRecordFile(state.logFileName, path, size);
        logStream = openTextFile(path, "wx");
        if (logStream != nullptr) return 0;
        if (!nameTaken(path)) return LOG_FAILED;
        openLogFile();
    }
    return LOG_NO_NUMBER;
}

// Writes one record in the given form to the log, numbered logWriter.recordCount + 1. A record that cannot be
// written whole is taken back, so that every log holds whole records only: the single file is cut back to
// where the record began, a new numbered file is removed and its number used by the next record.
static int16_t writeLogRecord(int16_t (*writeForm)(TextFile*, int16_t)) {
    if (logWriter.kind == LOG_NONE) return LOG_REFUSED;
    char path[FILE_NAME_SIZE];
    if (logWriter.kind == LOG_NUMBERED) {
        int16_t created = createNumberedFile(path, sizeof path);
        if (created != 0) return created;
    }
    if (logStream == nullptr) return LOG_FAILED;

    const int16_t number = static_cast<int16_t>(logWriter.recordCount + 1);
    const long start = textFileLength(logStream);
    bool written = start >= 0 && writeForm(logStream, number) == 0;
    if (logWriter.kind == LOG_SINGLE) {
        if (!written && start >= 0) cutTextFile(logStream, start);
    } else {
        if (closeLogFile() != 0) written = false;
        if (written)
            openLogFile();   // the file just written keeps its number; the name moves on to the next
        else
            removeFile(path);
    }
    if (!written) return LOG_FAILED;
    logWriter.recordCount = number;
    return 0;
}

int16_t writeSignalRecord() {
    return writeLogRecord(writeSignalForm);
}

int16_t writeSpectrumRecord() {
    return writeLogRecord(writeSpectrumForm);
}

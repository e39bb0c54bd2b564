// Exporting logs as CSV: finding the files a name stands for, reading their records as the viewer does, and
// writing the whole result.
#include "files/logexport.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "files/csvsweep.h"
#include "files/record.h"
#include "platform/dirsearch.h"
#include "platform/filekind.h"
#include "platform/options.h"
#include "platform/stdstreams.h"
#include "platform/textfile.h"

namespace {

constexpr int EXPORTED = 0;
constexpr int NOTHING_EXPORTED = 2;
constexpr int PATH_SIZE = 4096;

__attribute__((format(printf, 1, 2))) void complain(const char* format, ...) {
    char text[PATH_SIZE + 256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    writeStandardError(text);
}

// Why an open or a write that began with errno 0 failed: the file operations refuse anything but a regular
// file without a system error of their own.
const char* failureReason() {
    return errno != 0 ? std::strerror(errno) : "not a regular file";
}

// Where the next record begins: the position of the next line that begins with 'S', or -1 at the end.
long nextRecordStart(TextFile* file) {
    char line[HEADER_LINE_SIZE];
    for (;;) {
        long position = fileTell(file);
        if (readRecordLine(file, line, sizeof line) < 0) return -1;
        if (line[0] == 'S') return position;
    }
}

// Reads the record whose header line is at start and appends it. False for a record cut short, which the
// viewer refuses too.
bool exportRecord(TextFile* file, long start, std::string* csv, char* lastKind, RecordHeader* header) {
    if (fileSeek(file, start) != 0 || readHeaderLines(file, header) != 0) return false;
    int16_t count = header->sampleCount < 0 ? 0 : header->sampleCount;
    std::vector<double> values(static_cast<size_t>(count));
    if (readSampleNumbers(file, count, values.data(), count) != 0) return false;
    limitHeaderSettings(header);
    CsvSweep sweep{.kind = header->kind == SPECTRUM_KIND ? SPECTRUM_KIND : SIGNAL_KIND,
                   .recordNumber = static_cast<uint16_t>(header->recordNumber),
                   .date = header->dateText,
                   .time = header->timeText,
                   .timeScale = header->timeScale,
                   .count = count,
                   .values = values.data()};
    appendCsvSweep(csv, sweep, lastKind);
    return true;
}

bool sameLetters(char a, char b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(a) == lower(b);
}

// The number of name when it is stem, a dot and one to three digits (the stem matched without regard to
// case, as DOS names were); -1 otherwise.
int numberOf(const char* name, const char* stem) {
    size_t n = std::strlen(stem);
    for (size_t i = 0; i < n; i++)
        if (name[i] == '\0' || !sameLetters(name[i], stem[i])) return -1;
    if (name[n] != '.') return -1;
    const char* digits = name + n + 1;
    size_t length = std::strlen(digits);
    if (length < 1 || length > 3) return -1;
    int number = 0;
    for (const char* c = digits; *c != '\0'; c++) {
        if (*c < '0' || *c > '9') return -1;
        number = number * 10 + (*c - '0');
    }
    return number;
}

struct NumberedFile {
    int number;
    std::string path;
};

// The numbered files of a stem (a path without an extension), in the order of their numbers.
std::vector<NumberedFile> numberedFiles(const char* stemPath) {
    std::string path = stemPath;
    size_t slash = path.find_last_of("/\\");
    std::string directory = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    std::string stem = slash == std::string::npos ? path : path.substr(slash + 1);
    std::vector<NumberedFile> files;
    FindResult match;
    if (stem.empty() || findFirst((directory + "*.*").c_str(), &match) != 0) return files;
    do {
        int number = numberOf(match.name, stem.c_str());
        if (number >= 0) files.push_back({number, directory + match.name});
    } while (findNext(&match) == 0);
    findClose(&match);
    std::sort(files.begin(), files.end(), [](const NumberedFile& a, const NumberedFile& b) {
        return a.number != b.number ? a.number < b.number : a.path < b.path;
    });
    return files;
}

bool hasExtension(const char* name) {
    const char* base = name;
    for (const char* c = name; *c != '\0'; c++)
        if (*c == '/' || *c == '\\') base = c + 1;
    return std::strchr(base, '.') != nullptr;
}

// Exports what one name on the command line stands for. Returns the records exported, -1 when nothing could
// be read.
int exportName(const char* name, std::string* csv, char* lastKind) {
    switch (fileKindOf(name)) {
    case FILE_KIND_REGULAR: return exportLogFile(name, csv, lastKind);
    case FILE_KIND_DIRECTORY: complain("vantiko: %s: is a directory, not a log\n", name); return -1;
    case FILE_KIND_OTHER: complain("vantiko: %s: is not a regular file\n", name); return -1;
    case FILE_KIND_MISSING: break;
    }
    char found[PATH_SIZE];
    if (findRecordFile(name, found, sizeof found) == 1) return exportLogFile(found, csv, lastKind);
    if (hasExtension(name)) {
        complain("vantiko: %s: no such file\n", name);
        return -1;
    }
    std::vector<NumberedFile> files = numberedFiles(name);
    const char* end = name + std::strlen(name);
    if (files.empty() && (end == name || end[-1] == '/' || end[-1] == '\\')) {
        complain("vantiko: %s: no such file or directory\n", name);
        return -1;
    }
    if (files.empty()) {
        complain("vantiko: %s: no such file, and no numbered files %s.000 ... %s.999\n", name, name, name);
        return -1;
    }
    int exported = -1;
    for (const NumberedFile& file : files) {
        int n = exportLogFile(file.path.c_str(), csv, lastKind);
        if (n >= 0) exported = std::max(exported, 0) + n;
    }
    return exported;
}

}  // namespace

int exportLogFile(const char* path, std::string* csv, char* lastKind) {
    errno = 0;
    TextFile* file = openTextFile(path, "r");
    if (file == nullptr) {
        complain("vantiko: %s: cannot be read: %s\n", path, failureReason());
        return -1;
    }
    int exported = 0;
    int ordinal = 0;
    for (long start = nextRecordStart(file); start >= 0; ordinal++) {
        RecordHeader header{};
        if (exportRecord(file, start, csv, lastKind, &header)) {
            exported++;
        } else {
            complain("vantiko: %s: record %d of the file (number %05u) is cut short; skipped\n", path, ordinal + 1,
                     static_cast<unsigned>(static_cast<uint16_t>(header.recordNumber)));
            // The search goes on after the header line of the torn record.
            char line[HEADER_LINE_SIZE];
            fileSeek(file, start);
            readRecordLine(file, line, sizeof line);
        }
        start = nextRecordStart(file);
    }
    closeTextFile(file);
    if (ordinal == 0) complain("vantiko: %s: holds no sweep record, so it is not a log\n", path);
    return exported;
}

int runLogExport(int argc, char** argv) {
    std::vector<const char*> names;
    for (int i = 1; i < argc; i++)
        if (std::strncmp(argv[i], "--", 2) != 0) names.push_back(argv[i]);
    if (names.empty()) {
        complain("vantiko: --export=csv needs the names of the logs to export (see --help)\n");
        return NOTHING_EXPORTED;
    }
    std::string csv;
    char lastKind = 0;
    int exported = 0;
    for (const char* name : names) exported += std::max(exportName(name, &csv, &lastKind), 0);
    if (exported == 0) {
        complain("vantiko: no record could be exported\n");
        return NOTHING_EXPORTED;
    }
    const char* output = platformOptions.outputName;
    if (output == nullptr) {
        writeStandardOutput(csv.c_str());
        return EXPORTED;
    }
    errno = 0;
    if (writeWholeFile(output, csv.data(), csv.size()) != 0) {
        complain("vantiko: %s: cannot be written: %s; nothing exported\n", output, failureReason());
        return NOTHING_EXPORTED;
    }
    return EXPORTED;
}

// The sweep record: its three writers, the shared header reader, the sample-line readers and the number
// conversions they use.
//
// Sections: writing a record - reading lines - reading a header - reading sample lines - conversions and
// ranges - file names on disk.
#include "files/record.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "analysis/measure.h"
#include "analysis/spectrum.h"
#include "platform/dirsearch.h"
#include "platform/dospath.h"
#include "platform/textfile.h"
#include "state/state.h"

// ---------------------------------------------------------------------------------------------
// Writing a record
// ---------------------------------------------------------------------------------------------

namespace {

enum class RecordForm { Signal, Spectrum, Configuration };

// The table entries of the current settings, taken once so that every line of a record agrees.
struct RecordScales {
    int32_t usPerDiv;          // time per division, microseconds
    int32_t mvPerDiv;          // volts per division, millivolts
    int32_t spanHz;            // half the sample rate at 50 samples per division
    long timePerSample;        // scaled time per sample of the sweep line
    const char* timeUnit;
    long voltsPerDiv;          // scaled volts per division of the sweep line
    const char* voltsUnit;
};

RecordScales takeScales() {
    RecordScales s{};
    int16_t ts = state.timeScale < 0 ? 0 : state.timeScale >= TIME_SCALE_COUNT ? TIME_SCALE_COUNT - 1 : state.timeScale;
    int16_t vs = state.voltScale < 0 ? 0 : state.voltScale >= VOLT_SCALE_COUNT ? VOLT_SCALE_COUNT - 1 : state.voltScale;
    s.usPerDiv = timePerDivision[ts];
    s.mvPerDiv = voltsPerDivision[vs];
    // Both divisions truncate: the span is 0 at 50 s/div and slower.
    s.spanHz = 1000000 / (s.usPerDiv / 25);

    s.timePerSample = s.usPerDiv / 50;
    s.timeUnit = "uS/Samp.";
    if (s.timePerSample >= 1000) {
        s.timePerSample /= 1000;
        s.timeUnit = "mS/Samp.";
    }
    if (s.timePerSample >= 1000) {
        s.timePerSample /= 1000;
        s.timeUnit = "S/Samp. ";
    }
    s.voltsPerDiv = s.mvPerDiv;
    s.voltsUnit = "mV/Div.";
    if (s.voltsPerDiv >= 1000) {
        s.voltsPerDiv /= 1000;
        s.voltsUnit = "V/Div. ";
    }
    return s;
}

// A text that came back from a record still ends in its line feed; the record line adds its own.
void dropTrailingLineFeed(char* text) {
    size_t n = strlen(text);
    if (n > 0 && text[n - 1] == '\n') text[n - 1] = '\0';
}

int16_t writeRecord(TextFile* file, int16_t recordNumber, RecordForm form) {
    if (file == nullptr) return -1;
    const RecordScales s = takeScales();
    const bool spectrumHeader =
        form == RecordForm::Spectrum || (form == RecordForm::Configuration && state.spectrumMode == 1);
    const bool spectrumLines = form == RecordForm::Spectrum;

    // The second number tells a reader how to take the record: the span of a spectrum log, the time per
    // division of a signal, and the sweep line's time per sample in a spectrum configuration.
    long second = s.usPerDiv;
    if (form == RecordForm::Spectrum) second = s.spanHz;
    if (form == RecordForm::Configuration && state.spectrumMode == 1) second = s.timePerSample;

    // Any line that fails to be written fails the record.
    int16_t failed = 0;
    auto w = [&failed](int written) {
        if (written < 0) failed = 1;
    };
    w(filePrintf(file, "\nS%c, %5.5d,size= %u, %10.10ld, %10.10ld\n", spectrumHeader ? SPECTRUM_KIND : SIGNAL_KIND,
                 static_cast<int>(recordNumber), static_cast<unsigned>(static_cast<uint16_t>(state.sweepSamples)),
                 static_cast<long>(s.mvPerDiv), second));
    if (spectrumLines)
        w(filePrintf(file, " %s,  %s  Time, Date\n", state.timeStampText, state.dateStampText));
    else
        w(filePrintf(file, " %s,  %s   Time, Date \n", state.timeStampText, state.dateStampText));
    w(filePrintf(file, " %5d, trigger mode #\n", static_cast<int>(state.triggerMode)));
    w(filePrintf(file, " %5d, trigger level \n", static_cast<int>(state.triggerLevel)));
    w(filePrintf(file, " %5d, time scale #\n", static_cast<int>(state.timeScale)));
    w(filePrintf(file, " %5d, volt scale #\n", static_cast<int>(state.voltScale)));
    w(filePrintf(file, " %5d, ac/dc mode #\n", static_cast<int>(state.couplingMode)));
    w(filePrintf(file, " %5d, # divisions in sweep \n", static_cast<int>(state.sweepDivisions)));
    if (spectrumLines)
        w(filePuts(file, " 128, # sample pts\n"));
    else
        w(filePrintf(file, " %5d, # samples in sweep \n", static_cast<int>(state.sweepSamples)));
    // Printed as the signed 16 bits the format has always carried (40000 as -25536); the readers take such a
    // number back as the same 16 bits.
    w(filePrintf(file, " %5d, delay time in ms \n", static_cast<int>(static_cast<int16_t>(state.triggerDelay))));
    w(filePrintf(file, " %8.4f, Vmedian\n", static_cast<double>(state.vMedian)));
    w(filePrintf(file, " %8.4f, Vpk\n", static_cast<double>(state.vPeak)));
    w(filePrintf(file, " %8.4f, Vmin\n", static_cast<double>(state.vMin)));
    w(filePrintf(file, " %8.4f, Vrms\n", static_cast<double>(state.vRms)));
    w(filePrintf(file, " %8.3f, Frequency\n", static_cast<double>(state.frequency)));
    w(filePrintf(file, " %9.4f, Period\n", static_cast<double>(state.period)));
    w(filePrintf(file, " %3d, Probe X\n", static_cast<int>(state.probeFactor)));
    w(filePrintf(file, " %8.3f, Offset Voltage Setting\n", static_cast<double>(state.offsetVoltage)));
    w(filePrintf(file, " %3d, Vert. Offset\n", static_cast<int>(state.vertOffset)));
    if (spectrumLines)
        w(filePrintf(file, " Spectrum Sweep = %5ld Hz  %5ld %s dB(rel) \n", static_cast<long>(s.spanHz), s.voltsPerDiv, s.voltsUnit));
    else
        w(filePrintf(file, " Signal Sweep = %5ld %s  %5ld %s \n", s.timePerSample, s.timeUnit, s.voltsPerDiv, s.voltsUnit));
    dropTrailingLineFeed(state.title);
    w(filePrintf(file, " %s\n", state.title));
    dropTrailingLineFeed(state.footer);
    w(filePrintf(file, " %s\n", state.footer));

    if (form == RecordForm::Spectrum) {
        for (int i = 0; i < SPECTRUM_RECORD_POINTS; i++)
            w(filePrintf(file, "%8.4f\n", static_cast<double>(spectrumData.values[i])));
    } else if (form == RecordForm::Signal && state.sampleBufferPtr != nullptr) {
        // Samples are taken from the start of the buffer, not from the displayed window.
        int count = state.sweepSamples < 0 ? 0 : state.sweepSamples;
        if (count > state.bufferSize) count = state.bufferSize;
        for (int i = 0; i < count; i++)
            w(filePrintf(file, "%8.4f\n", static_cast<double>(voltsFromSample(state.sampleBufferPtr[i], s.mvPerDiv))));
    }

    // A finished record must survive a crash or a kill of the program.
    w(flushTextFile(file));
    return failed ? -1 : 0;
}

}  // namespace

int16_t writeSignalForm(TextFile* file, int16_t recordNumber) {
    return writeRecord(file, recordNumber, RecordForm::Signal);
}

int16_t writeSpectrumForm(TextFile* file, int16_t recordNumber) {
    return writeRecord(file, recordNumber, RecordForm::Spectrum);
}

int16_t writeConfigurationForm(TextFile* file) {
    return writeRecord(file, 0, RecordForm::Configuration);
}

// ---------------------------------------------------------------------------------------------
// Reading lines
// ---------------------------------------------------------------------------------------------

int16_t readRecordLine(TextFile* file, char* buffer, int size) {
    if (readLine(file, buffer, size) == nullptr) {
        buffer[0] = '\0';
        return -1;
    }
    // A line that filled the buffer without its line feed goes on: drop the rest, so that the next read
    // begins the next line and every later line of the record keeps its place.
    size_t n = strlen(buffer);
    if (n + 1 == static_cast<size_t>(size) && buffer[n - 1] != '\n') {
        char rest[64];
        while (readLine(file, rest, sizeof rest) != nullptr) {
            size_t m = strlen(rest);
            if (m + 1 < sizeof rest || rest[m - 1] == '\n') break;
        }
    }
    return 0;
}

int16_t countHeaderLines(TextFile* file, long* starts, int16_t capacity) {
    char line[HEADER_LINE_SIZE];
    int16_t count = 0;
    while (count < 32767) {
        long position = fileTell(file);
        if (readRecordLine(file, line, sizeof line) < 0) break;
        if (line[0] != 'S') continue;
        if (starts != nullptr && count < capacity) starts[count] = position;
        count++;
    }
    return count;
}

// ---------------------------------------------------------------------------------------------
// Reading a header
// ---------------------------------------------------------------------------------------------

namespace {

// The integer at a fixed column of the header line; a line too short for the column gives 0.
int32_t integerAt(const char* line, size_t column) {
    return strlen(line) > column ? parseRecordInteger(line + column) : 0;
}

// Copies up to count characters from a column of line into text (count + 1 bytes), terminated.
void copyColumn(char* text, const char* line, size_t column, size_t count) {
    size_t n = 0;
    if (strlen(line) > column)
        for (; n < count && line[column + n] != '\0'; n++) text[n] = line[column + n];
    text[n] = '\0';
}

// The delay line: a number truncated toward zero. The writers print the unsigned delay as signed 16 bits, so
// -32768..65535 are all the same 16 bits (-25536 is 40000); a number beyond them is held at the nearer end.
uint16_t delayNumber(const char* line) {
    double v = std::trunc(parseRecordNumber(line));
    if (v > 65535.0) v = 65535.0;
    if (v < -32768.0) v = -32768.0;
    return static_cast<uint16_t>(static_cast<int32_t>(v));
}

float floatNumber(const char* line) {
    return static_cast<float>(parseRecordNumber(line));
}

// The lines of a header after the header line itself: each is read into a buffer of its own size and
// stored by one step.
struct HeaderLine {
    int size;
    void (*store)(RecordHeader* h, const char* line);
};

const HeaderLine headerLines[] = {
    {STAMP_LINE_SIZE, [](RecordHeader* h, const char* l) {
         copyColumn(h->timeText, l, 1, sizeof h->timeText - 1);
         copyColumn(h->dateText, l, 12, sizeof h->dateText - 1);
     }},
    {TRIGGER_LINE_SIZE, [](RecordHeader* h, const char* l) { h->triggerMode = static_cast<int16_t>(parseRecordInteger(l)); }},
    {TRIGGER_LINE_SIZE, [](RecordHeader* h, const char* l) { h->triggerLevel = static_cast<int16_t>(parseRecordInteger(l)); }},
    {TRIGGER_LINE_SIZE, [](RecordHeader* h, const char* l) { h->timeScale = static_cast<int16_t>(parseRecordInteger(l)); }},
    {TRIGGER_LINE_SIZE, [](RecordHeader* h, const char* l) { h->voltScale = static_cast<int16_t>(parseRecordInteger(l)); }},
    {TRIGGER_LINE_SIZE, [](RecordHeader* h, const char* l) { h->couplingMode = static_cast<int16_t>(parseRecordInteger(l)); }},
    {SETTING_LINE_SIZE, [](RecordHeader* h, const char* l) { h->sweepDivisions = static_cast<int16_t>(parseRecordInteger(l)); }},
    {SETTING_LINE_SIZE, [](RecordHeader* h, const char* l) { h->sampleCount = static_cast<int16_t>(parseRecordInteger(l)); }},
    {SETTING_LINE_SIZE, [](RecordHeader* h, const char* l) { h->triggerDelay = delayNumber(l); }},
    {SETTING_LINE_SIZE, [](RecordHeader* h, const char* l) { h->vMedian = floatNumber(l); }},
    {SETTING_LINE_SIZE, [](RecordHeader* h, const char* l) { h->vPeak = floatNumber(l); }},
    {SETTING_LINE_SIZE, [](RecordHeader* h, const char* l) { h->vMin = floatNumber(l); }},
    {SETTING_LINE_SIZE, [](RecordHeader* h, const char* l) { h->vRms = floatNumber(l); }},
    {SETTING_LINE_SIZE, [](RecordHeader* h, const char* l) { h->frequency = floatNumber(l); }},
    {SETTING_LINE_SIZE, [](RecordHeader* h, const char* l) { h->period = floatNumber(l); }},
    {SETTING_LINE_SIZE, [](RecordHeader* h, const char* l) { h->probeFactor = static_cast<int16_t>(parseRecordInteger(l)); }},
    {SETTING_LINE_SIZE, [](RecordHeader* h, const char* l) { h->offsetVoltage = floatNumber(l); }},
    {SETTING_LINE_SIZE, [](RecordHeader* h, const char* l) { h->vertOffset = static_cast<int16_t>(parseRecordInteger(l)); }},
    {SWEEP_LINE_SIZE, [](RecordHeader* h, const char* l) { snprintf(h->sweepLine, sizeof h->sweepLine, "%s", l); }},
    {TITLE_LINE_SIZE, [](RecordHeader* h, const char* l) { snprintf(h->titleLine, sizeof h->titleLine, "%s", l); }},
    {FOOTER_LINE_SIZE, [](RecordHeader* h, const char* l) { snprintf(h->footerLine, sizeof h->footerLine, "%s", l); }},
};

static_assert(sizeof headerLines / sizeof headerLines[0] == 21, "a header has 21 lines after the header line");

}  // namespace

int16_t readHeaderLines(TextFile* file, RecordHeader* header) {
    *header = RecordHeader{};
    char line[HEADER_LINE_SIZE];
    do {
        if (readRecordLine(file, line, sizeof line) < 0) return -1;
    } while (line[0] != 'S');

    header->kind = line[1];
    header->recordNumber = static_cast<int16_t>(integerAt(line, RECORD_NUMBER_COLUMN));
    header->voltsPerDivMv = integerAt(line, VOLTS_NUMBER_COLUMN);
    header->secondNumber = integerAt(line, SECOND_NUMBER_COLUMN);

    for (const HeaderLine& h : headerLines) {
        // Only a header line begins with 'S': meeting one here means this record was cut short.
        if (readRecordLine(file, line, h.size) < 0 || line[0] == 'S') return -2;
        h.store(header, line);
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Reading sample lines
// ---------------------------------------------------------------------------------------------

namespace {

// Reads count sample lines and hands the value of line i to store(i, value) while i < capacity.
template <typename Store>
int16_t readSampleLines(TextFile* file, int16_t count, int32_t capacity, Store store) {
    char line[SAMPLE_LINE_SIZE];
    for (int32_t i = 0; i < count; i++) {
        if (readRecordLine(file, line, sizeof line) < 0 || line[0] == 'S') return -1;
        if (i < capacity) store(i, parseRecordNumber(line));
    }
    return 0;
}

}  // namespace

int16_t readSpectrumLines(TextFile* file, int16_t count, float* values, int16_t capacity) {
    return readSampleLines(file, count, capacity, [values](int32_t i, double v) { values[i] = static_cast<float>(v); });
}

int16_t readSignalLines(TextFile* file, int16_t count, int32_t voltsPerDivMv, uint8_t* samples, uint16_t capacity) {
    return readSampleLines(file, count, capacity,
                           [samples, voltsPerDivMv](int32_t i, double v) { samples[i] = sampleFromVolts(v, voltsPerDivMv); });
}

int16_t readSampleNumbers(TextFile* file, int16_t count, double* values, int32_t capacity) {
    return readSampleLines(file, count, capacity, [values](int32_t i, double v) { values[i] = v; });
}

int16_t skipSampleLines(TextFile* file, int16_t count) {
    char line[SAMPLE_LINE_SIZE];
    int16_t n = 0;
    while (n < count && readRecordLine(file, line, sizeof line) == 0 && line[0] != 'S') n++;
    return n;
}

// ---------------------------------------------------------------------------------------------
// Conversions and ranges
// ---------------------------------------------------------------------------------------------

int32_t parseRecordInteger(const char* text) {
    while (*text == ' ' || (*text >= '\t' && *text <= '\r')) text++;
    bool negative = *text == '-';
    if (*text == '-' || *text == '+') text++;
    // Wrapping unsigned arithmetic: a huge number keeps its low 32 bits instead of overflowing.
    uint32_t value = 0;
    for (; *text >= '0' && *text <= '9'; text++) value = value * 10u + static_cast<uint32_t>(*text - '0');
    return static_cast<int32_t>(negative ? 0u - value : value);
}

double parseRecordNumber(const char* text) {
    double v = strtod(text, nullptr);
    if (std::isnan(v)) return 0.0;
    if (v > FLT_MAX) return FLT_MAX;
    if (v < -FLT_MAX) return -FLT_MAX;
    return v;
}

float voltsFromSample(uint8_t sample, int32_t voltsPerDivMv) {
    // The product is formed in 32 bits, then divided in single precision, as the stored files were made.
    int32_t product = voltsPerDivMv * (static_cast<int32_t>(sample) - 128);
    return static_cast<float>(product) / VOLTS_SCALE;
}

uint8_t sampleFromVolts(double volts, int32_t voltsPerDivMv) {
    if (voltsPerDivMv == 0) return 128;
    double q = volts * static_cast<double>(VOLTS_SCALE) / static_cast<double>(voltsPerDivMv);
    if (std::isnan(q)) q = 0.0;
    if (q > 2147483647.0) q = 2147483647.0;
    if (q < -2147483648.0) q = -2147483648.0;
    // Truncation toward zero, then the low 8 bits: a value written rounded may come back one count nearer 128.
    uint32_t s = static_cast<uint32_t>(static_cast<int32_t>(q)) + 128u;
    return static_cast<uint8_t>(s & 0xFFu);
}

namespace {

int16_t clamp16(int16_t v, int16_t low, int16_t high) {
    return v < low ? low : v > high ? high : v;
}

float clampFloat(float v, float low, float high) {
    return v < low ? low : v > high ? high : v;
}

// Titles and footers hold the printable characters the setup menu accepts; anything else read from a file
// becomes a blank so that no glyph outside the fonts is drawn. A final line feed stays.
void keepPrintable(char* text) {
    for (char* c = text; *c != '\0'; c++) {
        bool lastLineFeed = *c == '\n' && c[1] == '\0';
        unsigned char u = static_cast<unsigned char>(*c);
        if (!lastLineFeed && (u < 32 || u > 126)) *c = ' ';
    }
}

}  // namespace

void limitHeaderSettings(RecordHeader* h) {
    int16_t maxScale = state.maxTimeScale < TIME_SCALE_COUNT - 1 ? state.maxTimeScale : TIME_SCALE_COUNT - 1;
    int16_t maxDivisions = state.maxDivisions > 0 ? state.maxDivisions : static_cast<int16_t>(state.bufferSize / 50);
    if (maxDivisions < 10) maxDivisions = 10;

    h->triggerMode = clamp16(h->triggerMode, TRIGGER_OFF, TRIGGER_MODE_COUNT - 1);
    h->triggerLevel = clamp16(h->triggerLevel, -100, 100);
    h->timeScale = clamp16(h->timeScale, 0, maxScale);
    h->voltScale = clamp16(h->voltScale, 0, VOLT_SCALE_COUNT - 1);
    h->couplingMode = clamp16(h->couplingMode, COUPLING_AC, COUPLING_DC);
    h->sweepDivisions = clamp16(h->sweepDivisions, 10, maxDivisions);
    h->probeFactor = clamp16(h->probeFactor, 1, INT16_MAX);
    h->vertOffset = clamp16(h->vertOffset, -137, 136);
    h->offsetVoltage = clampFloat(h->offsetVoltage, -1000.0f, 1000.0f);
    keepPrintable(h->timeText);
    keepPrintable(h->dateText);
    keepPrintable(h->sweepLine);
    keepPrintable(h->titleLine);
    keepPrintable(h->footerLine);
}

int16_t limitSweepSamples(int16_t count) {
    int16_t most = state.bufferSize > INT16_MAX ? INT16_MAX : static_cast<int16_t>(state.bufferSize);
    return clamp16(count, 1, most);
}

void storeRecordSettings(const RecordHeader& header) {
    state.timeScale = header.timeScale;
    state.voltScale = header.voltScale;
    state.sweepDivisions = header.sweepDivisions;
    state.sweepSamples = limitSweepSamples(header.sampleCount);
    state.triggerDelay = header.triggerDelay;
    state.viewLocation = 0;
    state.probeFactor = header.probeFactor;
    state.offsetVoltage = header.offsetVoltage;
    state.vertOffset = header.vertOffset;
}

// ---------------------------------------------------------------------------------------------
// File names on disk
// ---------------------------------------------------------------------------------------------

int16_t findRecordFile(const char* name, char* found, int size) {
    snprintf(found, static_cast<size_t>(size), "%s", name);
    if (strpbrk(name, "*?") != nullptr) return 0;

    // The directory part stays as given; only the last component is looked up.
    const char* base = name;
    for (const char* c = name; *c != '\0'; c++)
        if (*c == '/' || *c == '\\' || *c == ':') base = c + 1;
    if (*base == '\0') return 0;

    FindResult match;
    if (findFirst(name, &match) != 0) return 0;
    char chosen[FIND_NAME_SIZE];
    snprintf(chosen, sizeof chosen, "%s", match.name);
    // Two names that differ only in case: the one spelt as given wins.
    do {
        if (strcmp(match.name, base) == 0) {
            snprintf(chosen, sizeof chosen, "%s", match.name);
            break;
        }
    } while (findNext(&match) == 0);
    findClose(&match);

    int prefix = static_cast<int>(base - name);
    snprintf(found, static_cast<size_t>(size), "%.*s%s", prefix, name, chosen);
    return 1;
}

namespace {

bool sameLetters(char a, char b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(a) == lower(b);
}

// The extension of name after the dot when name is stem, a dot and up to three characters; else nullptr.
const char* numberedExtension(const char* name, const char* stem) {
    size_t n = strlen(stem);
    for (size_t i = 0; i < n; i++)
        if (!sameLetters(name[i], stem[i])) return nullptr;
    if (name[n] != '.' || strlen(name + n + 1) > 3) return nullptr;
    return name + n + 1;
}

}  // namespace

void makeNumberedExtension(char* ext, int16_t number) {
    unsigned n = static_cast<unsigned>(number < 0 ? 0 : number) % 1000u;
    snprintf(ext, MAX_EXT, ".%3.3u", n);
}

int16_t highestNumberedFile(const char* drive, const char* dir, const char* stem) {
    char pattern[MAX_PATH];
    mergePath(pattern, drive, dir, "*", ".*");
    int16_t highest = -2;
    FindResult match;
    if (findFirst(pattern, &match) != 0) return highest;
    do {
        const char* ext = numberedExtension(match.name, stem);
        if (ext == nullptr) continue;
        if (highest == -2) highest = -1;
        if (ext[0] >= '0' && ext[0] <= '9') {
            int16_t number = static_cast<int16_t>(parseRecordInteger(ext));
            if (number > highest) highest = number;
        }
    } while (findNext(&match) == 0);
    findClose(&match);
    return highest;
}

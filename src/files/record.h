// The sweep record: the text record that carries a sweep and its settings in log and configuration files,
// with its three writers, the shared header reader and the sample-line readers.
#pragma once

#include <cstdint>

struct TextFile;

// The second letter of a header line: "SS" a spectrum record, "SO" a signal record.
constexpr char SPECTRUM_KIND = 'S';
constexpr char SIGNAL_KIND = 'O';

constexpr int16_t SPECTRUM_RECORD_POINTS = 128;   // sample lines of a spectrum record

// Read buffers of the record lines, each with room for its NUL. A line that does not fit has the rest of it
// skipped, so the lines after it keep their places.
constexpr int HEADER_LINE_SIZE = 172;   // the header line, and every line while a header is looked for
constexpr int STAMP_LINE_SIZE = 110;    // line 2, time and date
constexpr int TRIGGER_LINE_SIZE = 160;  // lines 3..7
constexpr int SETTING_LINE_SIZE = 99;   // lines 8..19
constexpr int SWEEP_LINE_SIZE = 54;     // line 20
constexpr int TITLE_LINE_SIZE = 26;     // line 21
constexpr int FOOTER_LINE_SIZE = 130;   // line 22
constexpr int SAMPLE_LINE_SIZE = 10;    // each sample line

// Fixed columns of the header line's three numbers; the writer's leading zeros keep them inside the numbers.
constexpr int RECORD_NUMBER_COLUMN = 4;
constexpr int VOLTS_NUMBER_COLUMN = 23;
constexpr int SECOND_NUMBER_COLUMN = 36;

// The parsed header of one record, lines 1 to 22.
struct RecordHeader {
    char kind;                      // second character of the header line
    int16_t recordNumber;
    int32_t voltsPerDivMv;          // first ten-digit number
    int32_t secondNumber;           // second ten-digit number; no reader uses it
    char timeText[9];               // line 2 from column 1, up to 8 characters
    char dateText[11];              // line 2 from column 12, up to 10 characters
    int16_t triggerMode;
    int16_t triggerLevel;
    int16_t timeScale;
    int16_t voltScale;
    int16_t couplingMode;
    int16_t sweepDivisions;
    int16_t sampleCount;            // sample lines that follow the header
    uint16_t triggerDelay;          // samples; read as a number truncated toward zero, -32768..65535 as 16 bits
    float vMedian;
    float vPeak;
    float vMin;
    float vRms;
    float frequency;
    float period;
    int16_t probeFactor;
    float offsetVoltage;
    int16_t vertOffset;
    char sweepLine[SWEEP_LINE_SIZE];    // lines 20..22 as they stand: leading blank, line feed when it fit
    char titleLine[TITLE_LINE_SIZE];
    char footerLine[FOOTER_LINE_SIZE];
};

// --- Writers -------------------------------------------------------------------------------------------------
// Each writes one whole record from the state at this moment, removes a trailing line feed from title and
// footer first, and flushes the file so that the record is on disk when the call returns. Result 0, or -1
// when a line could not be written or flushed.

// Signal form: header "SO", sweepSamples sample lines in volts from the start of SampleBuffer.
int16_t writeSignalForm(TextFile* file, int16_t recordNumber);

// Spectrum form: header "SS", 128 sample lines of spectrumData.values in dB.
int16_t writeSpectrumForm(TextFile* file, int16_t recordNumber);

// Configuration record: "SS" in the spectrum view, else "SO"; record number 0; no sample lines.
int16_t writeConfigurationForm(TextFile* file);

// --- Readers -------------------------------------------------------------------------------------------------

// Reads one line of at most size - 1 characters into buffer (line feed kept when it fits); the rest of a
// longer line is read and dropped. Returns 0, or -1 at the end of the file (buffer then holds "").
int16_t readRecordLine(TextFile* file, char* buffer, int size);

// Reads lines until one begins with 'S' and parses that header and the 22 lines after it into header.
// Returns 0 for a whole header, -1 when no header line was found, -2 when the file ends, or a line beginning
// with 'S' (the next header) comes, before line 22: a torn record. header is filled only as far as it was read.
int16_t readHeaderLines(TextFile* file, RecordHeader* header);

// Counts the lines of the file that begin with 'S', one per record. When starts is not nullptr, the file
// position of the first capacity header lines is stored there. Reads to the end of the file; at most 32767.
int16_t countHeaderLines(TextFile* file, long* starts, int16_t capacity);

// Reads count sample lines as dB values into values[0 .. capacity - 1]; lines beyond capacity are read and
// dropped. Returns 0, or -1 when the file ends or a header line comes first (values read until then stay).
int16_t readSpectrumLines(TextFile* file, int16_t count, float* values, int16_t capacity);

// Reads count sample lines in volts and stores them as 8-bit samples, converted with voltsPerDivMv, into
// samples[0 .. capacity - 1]; lines beyond capacity are read and dropped. Result as readSpectrumLines.
int16_t readSignalLines(TextFile* file, int16_t count, int32_t voltsPerDivMv, uint8_t* samples,
                        uint16_t capacity);

// Reads count sample lines as the numbers they hold into values[0 .. capacity - 1]; lines beyond capacity are
// read and dropped. Result as readSpectrumLines.
int16_t readSampleNumbers(TextFile* file, int16_t count, double* values, int32_t capacity);

// Reads count lines and returns how many were there before the end of the file or a header line.
int16_t skipSampleLines(TextFile* file, int16_t count);

// --- Conversions ---------------------------------------------------------------------------------------------

// A decimal integer as the record readers take it: leading blanks, a sign, digits up to the first non-digit,
// in wrapping 32-bit arithmetic; no digits give 0.
int32_t parseRecordInteger(const char* text);

// A decimal number as strtod reads it, kept within the finite single-precision range; no number gives 0.
double parseRecordNumber(const char* text);

// A sample byte in volts at the input, at voltsPerDivMv millivolts per division, without the probe.
float voltsFromSample(uint8_t sample, int32_t voltsPerDivMv);

// The sample byte a value read back in volts gives: truncated toward zero, so it may come back one count
// nearer to 128 than it was written. A zero scale gives 128.
uint8_t sampleFromVolts(double volts, int32_t voltsPerDivMv);

// Keeps every setting of a loaded header within the ranges the instrument's tables and buffers allow;
// sampleCount is left as read, since it tells how many lines follow.
void limitHeaderSettings(RecordHeader* header);

// A loaded sample count as sweepSamples may hold it: 1 .. bufferSize.
int16_t limitSweepSamples(int16_t count);

// Stores the sweep settings that every loaded record gives back (time and volt scale, divisions, samples,
// delay, probe, offset voltage and vertical offset) into the state, with the view location back at 0. The
// header must have been limited first.
void storeRecordSettings(const RecordHeader& header);

// Looks in the directory drive and dir name for files called stem, a dot and up to three characters, the
// stem matched without regard to case. Returns -2 when there is none, -1 when no such extension begins with a
// decimal digit, else the highest number read from those that do.
int16_t highestNumberedFile(const char* drive, const char* dir, const char* stem);

// The extension of numbered file number (0..999): a dot and three digits with leading zeros, in 5 bytes.
void makeNumberedExtension(char* ext, int16_t number);

// Finds an existing file whose name matches name without regard to case (as DOS names were) and puts its
// path, as it is on disk, into found (size bytes). When none matches, found is name as given. Returns 1 when
// an existing file was found, else 0.
int16_t findRecordFile(const char* name, char* found, int size);

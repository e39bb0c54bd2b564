// Sweep records: byte-exact records from known states, the header reader with its columns and buffers, the
// sample conversions, and files that are torn, binary, huge or long-lined.
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>

#include "analysis/spectrum.h"
#include "files/files_fixture.h"
#include "files/record.h"
#include "platform/textfile.h"

namespace {

// Samples 128, 129, 127 over and over: zero, one count above and one below.
void fillPattern(std::vector<uint8_t>& samples, int count) {
    // The vector must already hold count elements, since the loop assigns and does not grow it.
    // The three values sit next to zero on both sides, so a slip in sign or rounding shows in the
    // first three sample lines.
    const uint8_t pattern[3] = {128, 129, 127};
    for (int i = 0; i < count; i++) samples[i] = pattern[i % 3];
}

// A memory file over a string, closed when it goes out of scope.
struct MemoryFile {
    // The parameter is copied into bytes and the file is opened over that copy, so a temporary
    // string can be passed. Members are initialised in the order they are declared: bytes has to
    // stay above file, or the file would be opened over a string that does not exist yet.
    explicit MemoryFile(const std::string& text) : bytes(text), file(openMemoryFile(bytes.data(), bytes.size())) {}
    // The destructor body runs before the members are destroyed, so the file is closed while its
    // bytes are still there. A copy of this struct would close the same file twice, so keep each
    // one as a local.
    ~MemoryFile() { closeTextFile(file); }
    std::string bytes;
    TextFile* file;
};

class RecordTest : public FilesTest {
protected:
    // Writes one record with writer into name and returns the writer's result.
    static int16_t writeFile(const char* name, const std::function<int16_t(TextFile*)>& writer) {
        // EXPECT is used because ASSERT needs a function that returns void. A failed open is
        // therefore reported and the writer still runs, with a null file.
        TextFile* file = openTextFile(name, "w");
        EXPECT_NE(file, nullptr);
        int16_t result = writer(file);
        // The file is closed before the result goes back, so a test can read the complete record
        // as soon as this function returns.
        EXPECT_EQ(closeTextFile(file), 0);
        return result;
    }
};

// --- Writers -------------------------------------------------------------------------------------------------

struct GoldenCase {
    const char* golden;
    // Runs after the state has been reset, so it sets just what differs from power-on.
    std::function<void(std::vector<uint8_t>&)> setUp;
    std::function<int16_t(TextFile*)> write;
};

// Each case starts from the reset state, applies its own changes, writes one record and compares
// the whole file, which catches changes in spacing or line ends that the line-by-line tests could
// miss.
TEST_F(RecordTest, RecordsFromKnownStatesMatchTheirGoldenBytes) {
    const GoldenCase cases[] = {
        // The first signal record of a log at the initial settings, before any clock reading.
        {"signal_initial.rec", [](std::vector<uint8_t>& s) { fillPattern(s, 500); },
         [](TextFile* f) { return writeSignalForm(f, 1); }},
        // A spectrum record at 250 us/div with a clock reading and measurements.
        {"spectrum_250us.rec",
         [](std::vector<uint8_t>&) {
             state.timeScale = 17;
             state.spectrumMode = 1;
             state.vMedian = 1.5f;
             state.vPeak = 3.25f;
             state.vMin = -2.125f;
             state.vRms = 0.70710677f;
             state.frequency = 1234.5f;
             state.period = 0.00081f;
             strcpy(state.timeStampText, "12:34:56");
             // The values run from -130 to -130 + 1.25 * 127 = 28.75 in steps that a float holds
             // exactly, so the printed text does not depend on rounding.
             strcpy(state.dateStampText, "07/04/2026");
             for (int i = 0; i < 128; i++) spectrumData.values[i] = -130.0f + 1.25f * static_cast<float>(i);
         },
         [](TextFile* f) { return writeSpectrumForm(f, 7); }},
        // A configuration record of the signal view: number 0 and no sample lines.
        {"config_initial.cfg", [](std::vector<uint8_t>&) {}, [](TextFile* f) { return writeConfigurationForm(f); }},
    };
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.golden);
        resetToPowerOn(state);
        // Set after the reset, so that the writers take their samples from this fixture's vector
        // whatever the reset leaves in the pointer. The settings of the spectrum case would
        // otherwise carry over into the configuration case.
        state.sampleBufferPtr = samples.data();
        c.setUp(samples);
        EXPECT_EQ(writeFile("out.rec", c.write), 0);
        expectGolden("out.rec", c.golden);
    }
}

// The time per sample is the time per division over 50: 250 us gives 5 us and 100 ms gives 2000
// us, printed as 2 mS. The larger unit begins at exactly 1000 of the smaller one, for time (1000
// us is 1 mS) as for volts (1000 mV is 1 V, while 500 mV stays).
TEST_F(RecordTest, SweepLineScalesTimeAndVoltsToTheirUnits) {
    struct Case {
        int16_t timeScale, voltScale;
        const char* line;
    };
    const Case cases[] = {
        {0, 0, " Signal Sweep =     2 S/Samp.      10 V/Div.  "},     // 100 s/div: 2 000 000 us a sample
        {17, 0, " Signal Sweep =     5 uS/Samp.     10 V/Div.  "},    // 250 us/div
        {9, 7, " Signal Sweep =     2 mS/Samp.     50 mV/Div. "},     // 100 ms/div, 50 mV/div
        {14, 3, " Signal Sweep =    40 uS/Samp.      1 V/Div.  "},    // 2 ms/div: 40 us stays in us
        {10, 4, " Signal Sweep =     1 mS/Samp.    500 mV/Div. "},    // 50 ms/div: exactly 1000 us
    };
    for (const Case& c : cases) {
        state.timeScale = c.timeScale;
        state.voltScale = c.voltScale;
        writeFile("out.rec", [](TextFile* f) { return writeSignalForm(f, 1); });
        std::vector<std::string> lines = readLines("out.rec");
        // Guards the index below: a record cut short by a failed write ends the test here instead
        // of reading past the vector.
        ASSERT_GT(lines.size(), 20u);
        EXPECT_EQ(lines[20], c.line) << "time scale " << c.timeScale << ", volt scale " << c.voltScale;
    }
}

TEST_F(RecordTest, SpectrumRecordHasItsFixedCountAndSpanWhateverTheSweep) {
    // The divisor 4000 is twice the 2000 us that one sample takes at this scale.
    state.timeScale = 9;       // 100 ms/div: span 1000000 / 4000 = 250 Hz
    state.voltScale = 7;
    // A count unlike the default and unlike 128, to show that the two are kept apart: the header
    // prints the sweep's 1025 as its size, while the sample line and the number of lines that
    // follow stay at 128.
    state.sweepSamples = 1025;
    writeFile("out.rec", [](TextFile* f) { return writeSpectrumForm(f, 3); });
    std::vector<std::string> lines = readLines("out.rec");
    // The 23 lines are the empty line, the header and 21 settings lines; the 128 spectrum values
    // follow, one to a line.
    ASSERT_EQ(lines.size(), 23u + 128u);
    EXPECT_EQ(lines[1], "SS, 00003,size= 1025, 0000000050, 0000000250");
    EXPECT_EQ(lines[2], " 00:00:00,  00/00/0000  Time, Date");
    EXPECT_EQ(lines[9], " 128, # sample pts");
    EXPECT_EQ(lines[20], " Spectrum Sweep =   250 Hz     50 mV/Div. dB(rel) ");

    // One sample takes 1000000 us here, and 1000000 / 2000000 is 0 in whole numbers.
    state.timeScale = 1;       // 50 s/div and slower: the span truncates to 0
    writeFile("out.rec", [](TextFile* f) { return writeSpectrumForm(f, 3); });
    EXPECT_EQ(readLines("out.rec")[1], "SS, 00003,size= 1025, 0000000050, 0000000000");
}

TEST_F(RecordTest, ConfigurationInTheSpectrumViewCarriesTheTimePerSample) {
    state.spectrumMode = 1;
    state.timeScale = 17;
    writeFile("out.cfg", writeConfigurationForm);
    std::vector<std::string> lines = readLines("out.cfg");
    ASSERT_EQ(lines.size(), 23u);   // the empty line, the header and 21 lines; no samples
    // The kind is SS, yet the last number is 250 us / 50 = 5, the time per sample, and not a span
    // in Hz as in a spectrum record. The sweep line further down is likewise the one for signals.
    EXPECT_EQ(lines[1], "SS, 00000,size= 500, 0000010000, 0000000005");
    EXPECT_EQ(lines[2], " 00:00:00,  00/00/0000   Time, Date ");
    EXPECT_EQ(lines[9], "   500, # samples in sweep ");
    EXPECT_EQ(lines[20], " Signal Sweep =     5 uS/Samp.     10 V/Div.  ");
}

// A line feed left in either field would add a line to the record and move what follows it, and
// the reader finds its values by line position. The writer cuts it from the state itself, not from
// a copy, and puts one blank before each text.
TEST_F(RecordTest, LineFeedAtTheEndOfTitleAndFooterIsRemovedFromTheFields) {
    strcpy(state.title, "   VANTIKO 1p\n");
    strcpy(state.footer, " help\n");
    writeFile("out.rec", writeConfigurationForm);
    std::vector<std::string> lines = readLines("out.rec");
    ASSERT_EQ(lines.size(), 23u);
    EXPECT_EQ(lines[21], "    VANTIKO 1p");
    EXPECT_EQ(lines[22], "  help");
    EXPECT_STREQ(state.title, "   VANTIKO 1p");
    EXPECT_STREQ(state.footer, " help");

    state.title[0] = '\0';   // an empty title has no last character to look at
    writeFile("out.rec", writeConfigurationForm);
    EXPECT_EQ(readLines("out.rec")[21], " ");
}

TEST_F(RecordTest, WritersReportAFailedWrite) {
    TextFile* file = openTextFile("out.rec", "w");
    ASSERT_NE(file, nullptr);
    setTextFileWriteFault(100);   // the disk fills inside the header
    EXPECT_EQ(writeSignalForm(file, 1), -1);
    // The fault is a setting of the text file layer, not of this file, so it is switched off
    // before the close and before anything else writes.
    setTextFileWriteFault(-1);
    closeTextFile(file);
    EXPECT_EQ(writeSignalForm(nullptr, 1), -1);
}

// --- Header reader -------------------------------------------------------------------------------------------

TEST_F(RecordTest, WrittenSettingsReadBackThroughTheFixedColumns) {
    struct Case {
        int16_t sweepSamples, timeScale, voltScale, triggerMode, triggerLevel, vertOffset;
        // Columns count from 0. With a 3-digit size the ten digits begin at column 33, so reading
        // from 36 skips three of them: 0100000000 becomes 0000000, which is 0. A 4-digit size
        // moves them to 34 and skips two, so 0010000000 still gives 10000000.
        int32_t secondNumber;   // what column 36 keeps of the time per division
    };
    const Case cases[] = {
        {500, 9, 0, 0, 0, 0, 100000},
        {500, 0, 7, 2, -55, -37, 0},          // 100000000 us loses its leading digit at a 3-digit size
        {50, 17, 3, 4, 100, 136, 250},        // 2-digit size: everything one column left
        {10000, 17, 5, 1, -100, -137, 250},   // 5-digit size: two columns right
        {1100, 3, 1, 3, 7, 12, 10000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sweepSamples);
        state.sweepSamples = c.sweepSamples;
        state.timeScale = c.timeScale;
        state.voltScale = c.voltScale;
        state.triggerMode = c.triggerMode;
        state.triggerLevel = c.triggerLevel;
        state.vertOffset = c.vertOffset;
        state.couplingMode = COUPLING_DC;
        state.sweepDivisions = 22;
        state.triggerDelay = 1234;
        state.probeFactor = 10;
        state.offsetVoltage = -12.345f;
        state.vRms = 1.25f;
        state.period = 0.0025f;
        writeFile("out.rec", [](TextFile* f) { return writeSignalForm(f, 42); });

        TextFile* file = openTextFile("out.rec", "r");
        RecordHeader h;
        ASSERT_EQ(readHeaderLines(file, &h), 0);
        closeTextFile(file);
        EXPECT_EQ(h.kind, 'O');
        EXPECT_EQ(h.recordNumber, 42);
        // The volts number moves with the width of the size as well, but its leading zeros absorb
        // the shift, so it comes back whole in each of these cases.
        EXPECT_EQ(h.voltsPerDivMv, voltsPerDivision[c.voltScale]);
        EXPECT_EQ(h.secondNumber, c.secondNumber);
        EXPECT_STREQ(h.timeText, "00:00:00");
        EXPECT_STREQ(h.dateText, "00/00/0000");
        EXPECT_EQ(h.triggerMode, c.triggerMode);
        EXPECT_EQ(h.triggerLevel, c.triggerLevel);
        EXPECT_EQ(h.timeScale, c.timeScale);
        EXPECT_EQ(h.voltScale, c.voltScale);
        EXPECT_EQ(h.couplingMode, COUPLING_DC);
        EXPECT_EQ(h.sweepDivisions, 22);
        EXPECT_EQ(h.sampleCount, c.sweepSamples);
        EXPECT_EQ(h.triggerDelay, 1234);
        EXPECT_FLOAT_EQ(h.vRms, 1.25f);
        EXPECT_FLOAT_EQ(h.period, 0.0025f);
        EXPECT_EQ(h.probeFactor, 10);
        EXPECT_FLOAT_EQ(h.offsetVoltage, -12.345f);
        EXPECT_EQ(h.vertOffset, c.vertOffset);
        // The reader keeps the blank that the writer put in front and the line feed at the end.
        // Code that takes the title from here has to deal with both.
        EXPECT_EQ(h.titleLine[0], ' ');
        EXPECT_STREQ(h.titleLine, "   VANTIKO 1p\n");
    }
}

// The field is read as a decimal number, held between -32768 and 65535, and then stored in 16
// unsigned bits: -12.9 becomes -12 and is stored as 65536 - 12 = 65524, while -40000 is held at
// -32768 and stored as 32768.
TEST_F(RecordTest, TheDelayLineIsTruncatedTowardZero) {
    // -32768..65535 are the same 16 bits as the writer prints them (-25536 is 40000); beyond is held at the ends.
    const char* const lines[] = {"  12.9, delay\n", " -12.9, delay\n", " 70000, delay\n", " 1e30, delay\n",
                                 "-25536, delay\n", "  -536, delay\n", "-40000, delay\n", " 65535, delay\n"};
    const uint16_t expected[] = {12, 65524, 65535, 65535, 40000, 65000, 32768, 65535};
    // The two tables are paired by index, so a line added to one without the other stops the
    // build.
    static_assert(std::size(lines) == std::size(expected));
    std::string golden = FilesTest::golden("config_initial.cfg");
    for (size_t i = 0; i < std::size(lines); i++) {
        std::string text = golden;
        size_t at = text.find("     0, delay time in ms ");
        ASSERT_NE(at, std::string::npos);
        // The last character of the new text, its line feed, is left off because the line ending
        // of the replaced line is still in place. Keeping it would add an empty line and shift the
        // settings after it.
        text.replace(at, strlen("     0, delay time in ms "), std::string(lines[i], strlen(lines[i]) - 1));
        MemoryFile m(text);
        RecordHeader h;
        ASSERT_EQ(readHeaderLines(m.file, &h), 0);
        EXPECT_EQ(h.triggerDelay, expected[i]) << lines[i];
    }
}

// The reader has three results: 0 for a complete header, -1 when no header was found, and -2 when
// one began but its lines did not all follow. Callers need the difference, since -2 still leaves
// the file to be searched further.
TEST_F(RecordTest, TornRecordsAndMissingHeadersAreReported) {
    std::string record = golden("config_initial.cfg");
    // Entry k is the offset just past line k, counting from 0, which is also where line k + 1
    // begins.
    std::vector<size_t> lineEnds;
    for (size_t i = 0; i < record.size(); i++)
        if (record[i] == '\n') lineEnds.push_back(i + 1);
    ASSERT_EQ(lineEnds.size(), 23u);
    // Cut after k whole lines, and in the middle of line k.
    for (size_t k = 0; k <= 23; k++) {
        size_t whole = k == 0 ? 0 : lineEnds[k - 1];
        size_t middle = k < 23 ? whole + (lineEnds[k] - whole) / 2 : whole;
        for (size_t cut : {whole, middle}) {
            bool headerSeen = cut > lineEnds[0];
            bool complete = cut >= lineEnds[21] + 2;   // the footer line has begun: its text is there
            MemoryFile m(record.substr(0, cut));
            RecordHeader h;
            EXPECT_EQ(readHeaderLines(m.file, &h), !headerSeen ? -1 : complete ? 0 : -2) << "cut at " << cut;
        }
    }
    // A record that a crash cut short, followed by the next one started later.
    std::string cutShort = record.substr(0, lineEnds[10]) + record;
    MemoryFile m(cutShort);
    RecordHeader h;
    EXPECT_EQ(readHeaderLines(m.file, &h), -2);
}

TEST_F(RecordTest, LongLinesLoseTheirRestAndLaterLinesKeepTheirPlaces) {
    // A footer of 132 characters, as the setup menu allows, is longer than its read buffer.
    std::string footer(132, 'f');
    strcpy(state.footer, footer.c_str());
    fillPattern(samples, 500);
    writeFile("out.rec", [](TextFile* f) { return writeSignalForm(f, 1); });
    TextFile* file = openTextFile("out.rec", "r");
    RecordHeader h;
    ASSERT_EQ(readHeaderLines(file, &h), 0);
    // The buffer holds FOOTER_LINE_SIZE - 1 characters and the terminator; the leading blank takes
    // one of them.
    EXPECT_EQ(std::string(h.footerLine), " " + footer.substr(0, FOOTER_LINE_SIZE - 2));
    std::vector<uint8_t> back(500, 0);
    // This works because the unread rest of the footer was dropped. Left in the file, it would be
    // taken as the first sample lines and each sample would move down.
    EXPECT_EQ(readSignalLines(file, h.sampleCount, h.voltsPerDivMv, back.data(), 500), 0);
    EXPECT_EQ(back[0], 128);
    EXPECT_EQ(back[3], 128);
    EXPECT_EQ(h.sampleCount, 500);
    closeTextFile(file);

    // A line that exactly fills its buffer loses only its line feed; one far longer is dropped to its end.
    MemoryFile m("123456789\n" + std::string(5000, 'x') + "\nnext\n");
    char line[SAMPLE_LINE_SIZE];
    ASSERT_EQ(readRecordLine(m.file, line, sizeof line), 0);
    // Nine characters and the terminator fill the buffer. A line without its line feed is thus one
    // that did not fit with it, or the last one of a file that ends without one.
    EXPECT_STREQ(line, "123456789");
    ASSERT_EQ(readRecordLine(m.file, line, sizeof line), 0);
    EXPECT_STREQ(line, "xxxxxxxxx");
    ASSERT_EQ(readRecordLine(m.file, line, sizeof line), 0);
    EXPECT_STREQ(line, "next\n");
    EXPECT_EQ(readRecordLine(m.file, line, sizeof line), -1);
    // The buffer is emptied at the end of the file, so a caller that misses the -1 does not work
    // on the previous line again.
    EXPECT_STREQ(line, "");
}

TEST_F(RecordTest, HeaderLinesAreCountedWithTheirPositions) {
    std::string record = golden("signal_initial.rec");
    MemoryFile m(record + record + "\r\nS\r\n" + record);
    // Room for two positions though four headers follow: the count goes on after the array is
    // full, and the array is not written beyond its size.
    long starts[2];
    EXPECT_EQ(countHeaderLines(m.file, starts, 2), 4);   // a bare "S" line also begins a record
    // A position is that of the S itself, after the two bytes of the empty line in front of it.
    EXPECT_EQ(starts[0], 2);
    EXPECT_EQ(starts[1], static_cast<long>(record.size()) + 2);
}

// --- Sample lines and conversions ----------------------------------------------------------------------------

TEST_F(RecordTest, SamplesConvertToVoltsAndBackTowardZero) {
    struct Case {
        uint8_t sample;
        int32_t mv;
        const char* written;   // "%8.4f" of the volts
        uint8_t readBack;
    };
    const Case cases[] = {
        {128, 10000, "  0.0000", 128},
        {129, 10000, "  0.2344", 128},   // 0.99995 truncates to 0
        {127, 10000, " -0.2344", 128},
        {255, 10000, " 29.7703", 255},
        {1, 10000, "-29.7703", 1},
        {138, 50, "  0.0117", 137},      // 0.0117 * 42660 / 50 = 9.98
        {200, 1000, "  1.6878", 200},
        {0, 50, " -0.1500", 1},          // -127.98 counts truncate to -127
    };
    for (const Case& c : cases) {
        char text[16];
        snprintf(text, sizeof text, "%8.4f", static_cast<double>(voltsFromSample(c.sample, c.mv)));
        EXPECT_STREQ(text, c.written) << int(c.sample) << " at " << c.mv << " mV";
        // The value goes through the printed text and not straight back, because the text is all
        // that a record keeps of it.
        EXPECT_EQ(sampleFromVolts(parseRecordNumber(text), c.mv), c.readBack) << text;
    }
}

TEST_F(RecordTest, HostileSampleValuesStayWithinTheByte) {
    EXPECT_EQ(sampleFromVolts(1.0, 0), 128);                 // no scale: no division by zero
    EXPECT_EQ(sampleFromVolts(NAN, 50), 128);
    // The count is held at the ends of 32 bits, not at those of a byte, and then its low byte is
    // taken: 0x7FFFFFFF + 0x80 ends in 0x7F, so a huge positive voltage reads as 127. The negative
    // end below gives 0x80, which is 128.
    EXPECT_EQ(sampleFromVolts(1e300, 50), static_cast<uint8_t>(2147483647u + 128u));
    EXPECT_EQ(sampleFromVolts(-1e300, 50), static_cast<uint8_t>(0x80000000u + 128u));
    EXPECT_EQ(sampleFromVolts(0.2344 * 10, 10000), 137);     // 9.9995 counts
}

TEST_F(RecordTest, NumbersParseAsTheReadersTakeThem) {
    struct Case {
        const char* text;
        int32_t value;
    };
    // Digits beyond 32 bits wrap instead of stopping at the largest value. The 26 nines are 10^26
    // - 1; 10^26 is 2^26 * 5^26, and 5^26 leaves 57 when divided by 64, so the low 32 bits are 57
    // * 2^26 - 1 = 0xE3FFFFFF.
    const Case cases[] = {
        {"   42, trigger", 42}, {"-7", -7}, {"+5x", 5}, {"", 0}, {"abc", 0}, {"\t 12", 12},
        {"- 3", 0},                                              // a sign must touch its digits
        {"4294967297", 1},                                       // 32-bit wrap-around
        {"99999999999999999999999999", static_cast<int32_t>(0xE3FFFFFFu)},
    };
    for (const Case& c : cases) EXPECT_EQ(parseRecordInteger(c.text), c.value) << '"' << c.text << '"';
    // 70000 - 65536 = 4464. The delay field differs: there 70000 is held at 65535.
    EXPECT_EQ(static_cast<int16_t>(parseRecordInteger("70000")), 4464);   // 16-bit fields keep the low bits

    EXPECT_DOUBLE_EQ(parseRecordNumber(" 12.5, V"), 12.5);
    EXPECT_DOUBLE_EQ(parseRecordNumber("x"), 0.0);
    // Held at the largest float because the header keeps its measurements as floats, where a
    // larger value would turn into infinity.
    EXPECT_DOUBLE_EQ(parseRecordNumber("1e999"), FLT_MAX);
    EXPECT_DOUBLE_EQ(parseRecordNumber("-1e999"), -FLT_MAX);
    EXPECT_DOUBLE_EQ(parseRecordNumber("nan"), 0.0);
}

TEST_F(RecordTest, SampleLinesBeyondTheDestinationAreReadAndDropped) {
    std::string text;
    for (int i = 0; i < 10; i++) text += "  0.2344\r\n";
    text += "  after\r\n";
    MemoryFile m(text);
    // The last two bytes lie beyond the capacity of 4 given to the reader and must keep their
    // 0xEE.
    uint8_t buffer[6] = {0, 0, 0, 0, 0xEE, 0xEE};
    EXPECT_EQ(readSignalLines(m.file, 10, 1000, buffer, 4), 0);
    EXPECT_EQ(buffer[0], 137);   // 0.2344 V at 1 V/div is 9.99 counts
    EXPECT_EQ(buffer[3], 137);
    EXPECT_EQ(buffer[4], 0xEE);
    char line[SAMPLE_LINE_SIZE];
    readRecordLine(m.file, line, sizeof line);
    // The file has to stand behind all ten sample lines, not behind the four that were stored, or
    // the search for the next record would begin among samples. The carriage return is gone from
    // the text; the line feed stays.
    EXPECT_STREQ(line, "  after\n");

    MemoryFile spectrum(text);
    float values[3] = {1.0f, 1.0f, 99.0f};
    EXPECT_EQ(readSpectrumLines(spectrum.file, 10, values, 2), 0);
    EXPECT_FLOAT_EQ(values[1], 0.2344f);
    EXPECT_FLOAT_EQ(values[2], 99.0f);

    MemoryFile shortFile("  1.0\n  2.0\n");
    // Two lines where three were asked for: the end of the file is reported as a failure, unlike
    // lines that merely had no room.
    EXPECT_EQ(readSpectrumLines(shortFile.file, 3, values, 3), -1);
    MemoryFile nextRecord("  1.0\n\nSO, 00002\n");
    EXPECT_EQ(skipSampleLines(nextRecord.file, 5), 2);   // the empty line is a line; the header is not
}

// --- Ranges and hostile files --------------------------------------------------------------------------------

TEST_F(RecordTest, LoadedSettingsAreKeptWithinTheirRanges) {
    state.maxTimeScale = 17;
    state.maxDivisions = 340;
    // Zeroed first, so the fields that this test does not set have defined values when the limits
    // are applied.
    RecordHeader h{};
    h.triggerMode = 9;
    h.triggerLevel = -3000;
    // Scale 18 is in the table but beyond the maximum of 17 set above, so the state's limit
    // applies here. Further down the maximum is 20 and the end of the table applies: the lower of
    // the two wins.
    h.timeScale = 18;
    h.voltScale = -1;
    h.couplingMode = 5;
    h.sweepDivisions = 9;
    h.probeFactor = 0;
    h.vertOffset = 30000;
    h.offsetVoltage = -5000.0f;
    // The tab, 0x7F and 0xFF each become a blank, so the text keeps its length, and the closing
    // line feed is let through.
    strcpy(h.titleLine, " a\tb\x7f\xff\n");
    limitHeaderSettings(&h);
    EXPECT_EQ(h.triggerMode, TRIGGER_EXTERNAL_FALLING);
    EXPECT_EQ(h.triggerLevel, -100);
    EXPECT_EQ(h.timeScale, 17);
    EXPECT_EQ(h.voltScale, 0);
    EXPECT_EQ(h.couplingMode, COUPLING_DC);
    EXPECT_EQ(h.sweepDivisions, 10);
    EXPECT_EQ(h.probeFactor, 1);
    EXPECT_EQ(h.vertOffset, 136);
    EXPECT_FLOAT_EQ(h.offsetVoltage, -1000.0f);
    EXPECT_STREQ(h.titleLine, " a b  \n");

    h.sweepDivisions = 341;
    limitHeaderSettings(&h);
    EXPECT_EQ(h.sweepDivisions, 340);

    state.maxTimeScale = 20;   // view only, without a device: the table still ends at 18
    h.timeScale = 19;
    limitHeaderSettings(&h);
    EXPECT_EQ(h.timeScale, 18);

    EXPECT_EQ(limitSweepSamples(0), 1);
    EXPECT_EQ(limitSweepSamples(-5), 1);
    EXPECT_EQ(limitSweepSamples(30000), 17000);
    EXPECT_EQ(limitSweepSamples(500), 500);
}

TEST_F(RecordTest, HostileFilesNeverReadBeyondTheirBuffers) {
    // The first line feed puts the S at the start of a line, where the reader looks for a header.
    // Each number that follows is too long for its columns or for 32 bits.
    std::string huge = "\nSO, 999999999999999999999999999,size= 99999999999999999999, 9999999999999999, -99999999999\n";
    huge += std::string(300, '9') + "\n";
    // Integers that overflow and exponents out of range alternate, so that integer fields and
    // decimal fields meet both kinds.
    for (int i = 0; i < 20; i++) huge += (i % 2 ? "-1e999999\n" : "99999999999999999999999999999\n");
    huge += "99999\n";
    // Deterministic noise: binary bytes with line feeds and 'S' at line starts now and then.
    std::string noise;
    uint32_t seed = 12345;
    for (int i = 0; i < 20000; i++) {
        seed = seed * 1103515245u + 12345u;
        // The top byte is taken because the low bits of such a generator repeat after a short
        // period. The fixed seed gives the same bytes in each run, so a failure can be repeated.
        noise += static_cast<char>(seed >> 24);
    }
    const std::string inputs[] = {huge, noise, "S", "S\n", std::string(1, '\0') + "S\n", golden("signal_initial.rec").substr(0, 700)};
    for (const std::string& input : inputs) {
        MemoryFile m(input);
        RecordHeader h;
        // The loop goes on after -2 as well. Since h has no initial values, this relies on the
        // reader leaving the checked fields defined for a torn record too, and on each call moving
        // forward in the file.
        while (readHeaderLines(m.file, &h) != -1) {
            limitHeaderSettings(&h);
            EXPECT_GE(h.timeScale, 0);
            // The scales serve as indexes into their tables, so a value outside these bounds would
            // read beyond them.
            EXPECT_LE(h.timeScale, TIME_SCALE_COUNT - 1);
            EXPECT_GE(h.voltScale, 0);
            EXPECT_LE(h.voltScale, VOLT_SCALE_COUNT - 1);
            EXPECT_GE(h.probeFactor, 1);
            EXPECT_LT(strlen(h.footerLine), sizeof h.footerLine);
            EXPECT_TRUE(std::isfinite(h.vRms));
            std::vector<uint8_t> out(100, 0);
            // The count comes from the file and was not limited, so the capacity of 100 is what
            // protects the vector. The result is ignored because many of these inputs end before
            // their samples do.
            readSignalLines(m.file, h.sampleCount, h.voltsPerDivMv, out.data(), 100);
        }
        // The first file has been read to its end, so counting starts on a fresh one. Without an
        // array for the positions the headers are merely counted.
        MemoryFile again(input);
        EXPECT_GE(countHeaderLines(again.file, nullptr, 0), 0);
    }
}

// --- Names on disk -------------------------------------------------------------------------------------------

TEST_F(RecordTest, ExistingFilesAreFoundWithoutRegardToCase) {
    writeBytes("run.log", "x");
    char found[80];
    EXPECT_EQ(findRecordFile("RUN.LOG", found, sizeof found), 1);
    EXPECT_STREQ(found, "run.log");
    // The directory part is returned as it was given; just the name after it takes the spelling
    // found on disk.
    EXPECT_EQ(findRecordFile("./Run.Log", found, sizeof found), 1);
    EXPECT_STREQ(found, "./run.log");

    // This needs a file system that tells upper from lower case; elsewhere the second write would
    // go into the first file.
    writeBytes("RUN.LOG", "y");   // both spellings on disk: the one given wins
    EXPECT_EQ(findRecordFile("RUN.LOG", found, sizeof found), 1);
    EXPECT_STREQ(found, "RUN.LOG");

    EXPECT_EQ(findRecordFile("NEW.LOG", found, sizeof found), 0);
    // With nothing found the given name is handed back, so a caller can use the result to create
    // the file without a separate case.
    EXPECT_STREQ(found, "NEW.LOG");
    // The star is an ordinary character here: RUN.LOG is on disk and still does not match.
    EXPECT_EQ(findRecordFile("*.LOG", found, sizeof found), 0);
    EXPECT_STREQ(found, "*.LOG");
}

TEST_F(RecordTest, NumberedFilesOfAStemAreFoundWithTheirHighestNumber) {
    struct Case {
        std::vector<std::string> files;
        // -2 means that no numbered file of the stem exists, and -1 that files with an extension
        // exist but none has a number. The log name set-up depends on the difference: it starts at
        // 000 in the first case and at 001 in the second.
        int16_t highest;
    };
    // Extensions compare by value, so 300 beats 045 in whatever order the directory lists them.
    // Leading digits are enough, which makes 7AB count as 7, and one digit will do, as in
    // VNTKLOG.9.
    const Case cases[] = {
        {{}, -2},
        {{"VNTKLOG"}, -2},                       // no extension: not one of the numbered files
        {{"VNTKLOG.ABC"}, -1},
        {{"VNTKLOG.000", "VNTKLOG.007"}, 7},
        {{"VNTKLOG.300", "VNTKLOG.045"}, 300},
        {{"vntklog.012", "OTHER.500"}, 12},
        {{"VNTKLOG.1234", "VNTKLOGX.900", "VNTKLOG.9"}, 9},   // four characters, another stem: not counted
        {{"VNTKLOG.7AB"}, 7},
    };
    for (const Case& c : cases) {
        for (const auto& entry : std::filesystem::directory_iterator(dir)) std::filesystem::remove(entry);
        for (const std::string& f : c.files) writeBytes(f, "");
        EXPECT_EQ(highestNumberedFile("", "", "VNTKLOG"), c.highest) << ::testing::PrintToString(c.files);
    }
}

}  // namespace

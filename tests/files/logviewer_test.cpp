// Log viewing: numbered and single logs found, counted and stepped through both ways, records read back
// into the state with their texts and time shown, and logs that are torn, hostile or named in another case.
#include <cstring>

#include "analysis/spectrum.h"
#include "display/readouts.h"
#include "files/files_fixture.h"
#include "files/logviewer.h"
#include "files/logwriter.h"
#include "ui/recordview.h"

namespace {

class LogViewerTest : public ScreenFilesTest {
protected:
    // Logs count signal records under name; record k is told apart by its time scale 10 + k and delay k.
    void logRecords(const char* name, int count) {
        ASSERT_EQ(setLogFileName(name), 0);
        countLogRecords();
        // As the log key does: only a single file is opened; numbered files open per record.
        if (logWriter.kind == LOG_SINGLE) {
            ASSERT_EQ(openLogFile(), 0);
        }
        for (int k = 0; k < count; k++) {
            state.timeScale = static_cast<int16_t>(10 + k % 8);
            state.triggerDelay = static_cast<int16_t>(k);
            ASSERT_EQ(writeSignalRecord(), 0);
        }
        closeLogFile();
        state.timeScale = 9;
        state.triggerDelay = 0;
    }

    // The instrument's state and samples as bytes, to show that a failed read changed nothing.
    std::string snapshot() const {
        std::string bytes(reinterpret_cast<const char*>(&state), sizeof state);
        return bytes + std::string(samples.begin(), samples.end());
    }

    // A numbered read that fails still names the file it tried; everything else must be as before.
    void expectUnchangedButTheName(const std::string& before) {
        memcpy(state.viewFileName, before.data() + offsetof(InstrumentState, viewFileName), sizeof state.viewFileName);
        EXPECT_TRUE(snapshot() == before);
    }

    // Reads record number and checks that it is the one logged as record k.
    void expectRecord(int16_t number, int k) {
        SCOPED_TRACE(number);
        ASSERT_EQ(readViewRecord(number, samples.data()), 0);
        EXPECT_EQ(logViewer.header.recordNumber, k + 1);
        EXPECT_EQ(state.timeScale, 10 + k % 8);
        EXPECT_EQ(state.triggerDelay, k);
    }
};

TEST_F(LogViewerTest, NumberedLogIsSteppedFromItsFirstToItsLastFile) {
    logRecords("VNTKLOG", 5);
    ASSERT_EQ(setViewFileName("VNTKLOG"), 0);
    EXPECT_EQ(logViewer.kind, VIEW_NUMBERED);
    EXPECT_EQ(countViewRecords(), 0);
    EXPECT_EQ(state.viewCount, 4);
    EXPECT_EQ(state.viewIndex, 0);
    EXPECT_EQ(lastViewIndex(), 4);
    ASSERT_EQ(openViewFile(state.viewIndex), 0);
    EXPECT_STREQ(state.viewFileName, "VNTKLOG.000");
    for (int k = 0; k <= 4; k++) expectRecord(static_cast<int16_t>(k), k);
    for (int k = 3; k >= 0; k--) expectRecord(static_cast<int16_t>(k), k);

    std::string before = snapshot();
    EXPECT_EQ(readViewRecord(5, samples.data()), -1);   // no file 005
    EXPECT_STREQ(state.viewFileName, "VNTKLOG.005");     // the name tried last
    expectUnchangedButTheName(before);
}

TEST_F(LogViewerTest, NumberedNamesFindTheHighestNumberAndMayStartInTheMiddle) {
    writeBytes("VNTKLOG.300", "");
    writeBytes("VNTKLOG.045", "");
    ASSERT_EQ(setViewFileName("VNTKLOG"), 0);
    EXPECT_EQ(state.viewCount, 300);

    std::filesystem::remove("VNTKLOG.300");
    std::filesystem::remove("VNTKLOG.045");
    logRecords("VNTKLOG", 5);
    ASSERT_EQ(setViewFileName("VNTKLOG.002"), 0);
    EXPECT_EQ(logViewer.kind, VIEW_NUMBERED);
    EXPECT_EQ(state.viewIndex, 2);
    EXPECT_EQ(state.viewCount, 4);
    expectRecord(state.viewIndex, 2);

    // Only non-numeric extensions: found, but nothing to count.
    for (int k = 0; k < 5; k++) std::filesystem::remove("VNTKLOG.00" + std::to_string(k));
    writeBytes("VNTKLOG.TXT", "");
    EXPECT_EQ(setViewFileName("VNTKLOG"), 0);
    EXPECT_EQ(state.viewCount, -1);
}

TEST_F(LogViewerTest, NumberOf999OpensFile000) {
    logRecords("VNTKLOG", 1);
    ASSERT_EQ(setViewFileName("VNTKLOG"), 0);
    EXPECT_EQ(openViewFile(999), 0);
    EXPECT_STREQ(state.viewFileName, "VNTKLOG.000");
    expectRecord(999, 0);
}

TEST_F(LogViewerTest, SingleLogIsSteppedBothWaysAndStopsAtItsEnd) {
    logRecords("RUN.LOG", 12);
    ASSERT_EQ(setViewFileName("RUN.LOG"), 0);
    EXPECT_EQ(logViewer.kind, VIEW_SINGLE);
    EXPECT_EQ(countViewRecords(), 12);
    EXPECT_EQ(state.viewCount, 12);
    EXPECT_EQ(state.viewIndex, 0);
    EXPECT_EQ(lastViewIndex(), 11);
    ASSERT_EQ(openViewFile(0), 0);
    expectRecord(0, 0);
    expectRecord(5, 5);
    expectRecord(4, 4);     // back: the record before, not the one after
    expectRecord(4, 4);     // the same record again
    expectRecord(11, 11);
    std::string before = snapshot();
    EXPECT_EQ(readViewRecord(12, samples.data()), -1);
    EXPECT_EQ(readViewRecord(-1, samples.data()), -1);
    EXPECT_TRUE(snapshot() == before);
}

TEST_F(LogViewerTest, RecordIsLoadedWithItsSettingsTextsAndTime) {
    const uint8_t logged[4] = {129, 127, 200, 40};
    memcpy(samples.data(), logged, 4);
    strcpy(state.timeStampText, "12:34:56");
    strcpy(state.dateStampText, "07/04/2026");
    state.triggerMode = TRIGGER_RISING;
    state.couplingMode = COUPLING_DC;
    state.voltScale = 0;
    state.probeFactor = 10;
    state.offsetVoltage = 2.5f;
    state.vertOffset = -20;
    state.vRms = 3.5f;
    logRecords("RUN.LOG", 1);

    state.triggerMode = TRIGGER_FALLING;
    state.couplingMode = COUPLING_AC;
    state.viewLocation = 3;
    state.probeFactor = 1;
    state.offsetVoltage = 0.0f;
    state.vertOffset = 0;
    state.vRms = 0.0f;
    samples.assign(samples.size(), 0);
    ASSERT_EQ(setViewFileName("RUN.LOG"), 0);
    ASSERT_EQ(countViewRecords(), 1);
    ASSERT_EQ(openViewFile(0), 0);
    ASSERT_EQ(readViewRecord(0, samples.data()), 0);

    // 0.2344 and -0.2344 at 10 V/div are 0.99995 counts from zero: both load as 128.
    EXPECT_EQ(samples[0], 128);
    EXPECT_EQ(samples[1], 128);
    EXPECT_EQ(samples[2], 199);
    EXPECT_EQ(samples[3], 41);
    EXPECT_EQ(samples[500], 0);   // nothing stored beyond the record's samples
    EXPECT_EQ(state.sweepSamples, 500);
    EXPECT_EQ(state.viewLocation, 0);
    EXPECT_EQ(state.probeFactor, 10);
    EXPECT_FLOAT_EQ(state.offsetVoltage, 2.5f);
    EXPECT_EQ(state.vertOffset, -20);
    EXPECT_FLOAT_EQ(state.vRms, 3.5f);
    // The texts keep the writer's blank and their line feed: the title has three leading blanks.
    EXPECT_STREQ(state.title, "   VANTIKO 1p\n");
    EXPECT_EQ(std::string(state.footer), std::string(" Ac, Begin average, Connect, Dc, Erase, Freq., Log, dsP, eXpand, "
                                                     "Menu,View, UP/DWN Select, L/R Adjust\n"));
    // Trigger and coupling are shown as the record has them and stay the instrument's own.
    EXPECT_EQ(state.triggerMode, TRIGGER_FALLING);
    EXPECT_EQ(state.couplingMode, COUPLING_AC);
    EXPECT_STREQ(readoutBand.labels[READOUT_TRIGGER_MODE].text, "Trigger Slope +");
    EXPECT_STREQ(readoutBand.labels[READOUT_COUPLING].text, "DC");
    EXPECT_STREQ(readoutBand.text[READOUT_HOURS], "12");
    EXPECT_STREQ(readoutBand.text[READOUT_MINUTES], "34");
    EXPECT_STREQ(readoutBand.text[READOUT_SECONDS], "56");
    EXPECT_STREQ(readoutBand.text[READOUT_DATE], "07/04/2026");
    EXPECT_STREQ(readoutBand.text[READOUT_VERT_POSITION], " -20");
    EXPECT_NE(state.redrawFlags & REDRAW_VERTICAL, 0);
}

TEST_F(LogViewerTest, SpectrumRecordFillsTheSpectrumAndSetsItsPointCount) {
    for (int i = 0; i < 128; i++) spectrumData.values[i] = -100.0f + static_cast<float>(i);
    ASSERT_EQ(setLogFileName("SPEC.LOG"), 0);
    ASSERT_EQ(openLogFile(), 0);
    ASSERT_EQ(writeSpectrumRecord(), 0);
    closeLogFile();

    for (float& v : spectrumData.values) v = 7.0f;
    ASSERT_EQ(setViewFileName("SPEC.LOG"), 0);
    ASSERT_EQ(countViewRecords(), 1);
    ASSERT_EQ(openViewFile(0), 0);
    EXPECT_EQ(readViewRecord(0, samples.data()), 1);
    EXPECT_EQ(state.sweepSamples, 128);
    for (int i = 0; i < 128; i++) EXPECT_FLOAT_EQ(spectrumData.values[i], -100.0f + static_cast<float>(i)) << i;
    EXPECT_FLOAT_EQ(spectrumData.values[128], 7.0f);
}

TEST_F(LogViewerTest, FilesOfTheDosEditionReadLikeOurOwn) {
    // The golden spectrum record has CR LF line breaks; the same with bare line feeds reads the same.
    std::string dos = golden("spectrum_250us.rec");
    std::string unix;
    for (char c : dos)
        if (c != '\r') unix += c;
    writeBytes("DOS.LOG", dos + dos);
    writeBytes("UNIX.LOG", unix + unix);
    for (const char* name : {"DOS.LOG", "UNIX.LOG"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(setViewFileName(name), 0);
        ASSERT_EQ(countViewRecords(), 2);
        ASSERT_EQ(openViewFile(0), 0);
        ASSERT_EQ(readViewRecord(1, samples.data()), 1);
        EXPECT_EQ(logViewer.header.recordNumber, 7);
        EXPECT_EQ(state.timeScale, 17);
        EXPECT_FLOAT_EQ(spectrumData.values[0], -130.0f);   // nine characters: just fits its line buffer
        EXPECT_FLOAT_EQ(spectrumData.values[127], 28.75f);
        EXPECT_FLOAT_EQ(state.frequency, 1234.5f);
        EXPECT_STREQ(logViewer.header.timeText, "12:34:56");
        EXPECT_STREQ(logViewer.header.dateText, "07/04/2026");
        closeViewFile();
    }
}

TEST_F(LogViewerTest, UnusableNamesAreRefused) {
    writeBytes("RUN.LOG", "");
    struct Case {
        std::string name;
        int16_t kind;
    };
    const Case cases[] = {
        {"", VIEW_NONE}, {std::string(80, 'V'), VIEW_NONE}, {"R*.LOG", VIEW_NONE},
        {"MISSING.LOG", VIEW_NONE},    // a named file that does not exist
        {"NOSTEM", VIEW_NUMBERED},     // a stem without any numbered file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(setViewFileName(c.name.c_str()), -1);
        EXPECT_EQ(logViewer.kind, c.kind);
        EXPECT_EQ(state.viewIndex, 0);
        std::string before = snapshot();
        EXPECT_EQ(openViewFile(0), -1);
        EXPECT_EQ(readViewRecord(0, samples.data()), -1);
        EXPECT_EQ(readRecordHeader(), -1);
        expectUnchangedButTheName(before);
    }
    EXPECT_EQ(countViewRecords(), 0);   // the numbered form counts nothing
    setViewFileName("");
    EXPECT_EQ(countViewRecords(), -1);
    EXPECT_EQ(lastViewIndex(), -1);
}

TEST_F(LogViewerTest, TornRecordsShowNothingAndTheWholeOnesStillShow) {
    logRecords("RUN.LOG", 3);
    std::string three = readBytes("RUN.LOG");
    size_t second = three.find("\r\nSO, 00002");
    ASSERT_NE(second, std::string::npos);
    // A crash tore record 4 in its samples; before it, a record torn in its header was followed by another.
    std::string torn = three.substr(0, second) + three.substr(0, 300) + three.substr(second) + three.substr(0, 1500);
    writeBytes("RUN.LOG", torn);

    ASSERT_EQ(setViewFileName("RUN.LOG"), 0);
    ASSERT_EQ(countViewRecords(), 5);
    ASSERT_EQ(openViewFile(0), 0);
    expectRecord(0, 0);
    std::string before = snapshot();
    EXPECT_EQ(readViewRecord(1, samples.data()), -1);
    EXPECT_TRUE(snapshot() == before);
    expectRecord(2, 1);
    expectRecord(3, 2);
    before = snapshot();
    EXPECT_EQ(readViewRecord(4, samples.data()), -1);
    EXPECT_TRUE(snapshot() == before);
}

TEST_F(LogViewerTest, SamplesBeyondTheBufferAreSkipped) {
    std::vector<uint8_t> large(17020, 140);
    state.sampleBufferPtr = large.data();
    state.sweepSamples = 1500;
    state.voltScale = 3;
    logRecords("BIG.LOG", 2);

    state.bufferSize = 1100;
    samples.assign(1120, 0x5A);
    state.sampleBufferPtr = samples.data();
    ASSERT_EQ(setViewFileName("BIG.LOG"), 0);
    ASSERT_EQ(countViewRecords(), 2);
    ASSERT_EQ(openViewFile(0), 0);
    ASSERT_EQ(readViewRecord(0, samples.data()), 0);
    EXPECT_EQ(state.sweepSamples, 1100);
    EXPECT_EQ(samples[1099], 140);   // 12 counts at 1 V/div: 0.2813 V reads back whole
    for (int i = 1100; i < 1120; i++) EXPECT_EQ(samples[i], 0x5A) << i;
    expectRecord(1, 1);              // the excess lines did not spill into the next record
}

TEST_F(LogViewerTest, NamesCopiedFromADosDiskInLowerCaseAreFound) {
    logRecords("vntklog", 2);
    logRecords("run.log", 2);
    ASSERT_EQ(setViewFileName("VNTKLOG"), 0);
    EXPECT_EQ(state.viewCount, 1);
    expectRecord(1, 1);
    ASSERT_EQ(setViewFileName("RUN.LOG"), 0);
    ASSERT_EQ(countViewRecords(), 2);
    ASSERT_EQ(openViewFile(0), 0);
    expectRecord(1, 1);
}

TEST_F(LogViewerTest, HostileLogsLoadOnlySettingsWithinRange) {
    std::string hostile = golden("signal_initial.rec");
    auto replace = [&hostile](const std::string& from, const std::string& to) {
        size_t at = hostile.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        hostile.replace(at, from.size(), to);
    };
    replace("     9, time scale #", " 99999, time scale #");
    replace("     0, volt scale #", "    -4, volt scale #");
    replace("    10, # divisions in sweep ", "  9999, # divisions in sweep ");
    replace("   1, Probe X", "  -5, Probe X");
    replace("   0, Vert. Offset", "9999999, Vert. Offset");
    replace("    0.000, Offset Voltage Setting", " 1e38, Offset Voltage Setting");
    std::string noise;
    uint32_t seed = 99;
    for (int i = 0; i < 30000; i++) {
        seed = seed * 1664525u + 1013904223u;
        char c = static_cast<char>(seed >> 24);
        noise += (seed & 0x300) == 0 ? '\n' : (seed & 0x3000) == 0 ? 'S' : c;
    }
    writeBytes("HOSTILE.LOG", hostile + noise + hostile);
    ASSERT_EQ(setViewFileName("HOSTILE.LOG"), 0);
    int16_t count = countViewRecords();
    ASSERT_GE(count, 2);
    ASSERT_EQ(openViewFile(0), 0);
    int shown = 0;
    for (int16_t i = 0; i < count; i++) {
        int16_t result = readViewRecord(i, samples.data());
        if (result < 0) continue;
        shown++;
        EXPECT_GE(state.timeScale, 0);
        EXPECT_LE(state.timeScale, state.maxTimeScale < 18 ? state.maxTimeScale : 18);
        EXPECT_GE(state.voltScale, 0);
        EXPECT_LE(state.voltScale, 7);
        EXPECT_GE(state.sweepDivisions, 10);
        EXPECT_LE(state.sweepDivisions, state.maxDivisions);
        EXPECT_GE(state.sweepSamples, 1);
        EXPECT_LE(state.sweepSamples, static_cast<int16_t>(state.bufferSize));
        EXPECT_GE(state.probeFactor, 1);
        EXPECT_LE(state.vertOffset, 136);
        EXPECT_LE(state.offsetVoltage, 1000.0f);
    }
    EXPECT_GE(shown, 2);   // the two doctored records themselves are whole
}

}  // namespace

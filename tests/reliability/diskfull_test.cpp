// A disk that fills up while the instrument logs: the program keeps running, shows that the log is not being
// written, every record written before the disk was full stays whole, and none is left torn.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/instrument_fixture.h"
#include "display/readouts.h"
#include "files/logviewer.h"
#include "files/logwriter.h"
#include "platform/textfile.h"
#include "reliability/reliability_support.h"
#include "ui/recordview.h"

namespace {

// --- The whole program under a file-size limit: its writes past the limit fail as on a full disk -------------

TEST(FullDisk, TheProgramRunsOnAndKeepsTheRecordsWrittenBeforeTheDiskWasFull) {
    const struct {
        const char* logName;
        const char* firstFile;
        long limit;        // bytes any file may hold
        size_t whole;      // records of the first file that fit whole
    } logs[] = {
        {"RUN.LOG", "RUN.LOG", 12000, 2},   // two records of the initial sweep; a third does not fit
        {"FULL", "FULL.000", 3000, 0},      // one record a file, none of which fits
    };
    for (const auto& log : logs) {
        SCOPED_TRACE(log.logName);
        std::string dir = makeTempDir();
        // Logging for a minute of program time, then off and on again, then quit.
        pid_t pid = startProgram({"--headless", "--virtual-clock", "--keys=1L<wait 60000>LL<wait 5000><Esc>",
                                  std::string("-L") + log.logName},
                                 dir, log.limit);
        ASSERT_EQ(waitForProgram(pid), 0) << "the program did not run on to its quit key";

        // A record that did not fit was taken back: what is on disk is the records that fit whole, and nothing
        // of the ones after them.
        std::string bytes = readFile(dir + "/" + log.firstFile);
        EXPECT_LE(bytes.size(), static_cast<size_t>(log.limit));
        std::vector<ScannedRecord> records = scanRecords(bytes);
        EXPECT_EQ(records.size(), log.whole);
        for (size_t i = 0; i < records.size(); i++) EXPECT_TRUE(records[i].whole) << i;
        if (log.whole == 0) {
            // Every minute's sweep was tried in a file of its own and each was removed again: no empty or
            // torn file is left to use up a number.
            EXPECT_TRUE(std::filesystem::is_empty(dir));
        }
        std::filesystem::remove_all(dir);
    }
}

// --- The instrument in this process, with the platform's write fault: what the screen says -------------------

class FullDiskInstrument : public InstrumentTest {
protected:
    void SetUp() override { startInstrument(MODEL_IP); }
    void TearDown() override {
        setTextFileWriteFault(-1);
        InstrumentTest::TearDown();
    }
};

TEST_F(FullDiskInstrument, AFullDiskShowsLogFailAndLeavesEarlierRecordsWhole) {
    const struct {
        const char* logName;
        const char* firstFile;
    } logs[] = {{"RUN.LOG", "RUN.LOG"}, {"FULL", "FULL.000"}};
    for (const auto& log : logs) {
        SCOPED_TRACE(log.logName);
        ASSERT_EQ(setLogFileName(log.logName), 0);
        countLogRecords();
        state.timeScale = 15;
        press('L');
        EXPECT_STREQ(readoutBand.labels[READOUT_DISK_LOG].text, "Disk Log");
        runSweeps(runStats.completedSweeps + 3);
        const std::string before = readFile(dir + "/" + log.firstFile);
        ASSERT_FALSE(before.empty());

        // The disk is full from half a record on: the sweeps go on, the indicator says the log fails.
        setTextFileWriteFault(2500);
        const uint32_t sweeps = runStats.completedSweeps;
        runSweeps(sweeps + 4);
        EXPECT_EQ(runStats.completedSweeps, sweeps + 4);
        EXPECT_STREQ(readoutBand.labels[READOUT_DISK_LOG].text, "Log Fail");
        EXPECT_EQ(readFile(dir + "/" + log.firstFile).compare(0, before.size(), before), 0)
            << "an earlier record changed";

        // Room again, and the log switched off and on: it is written again and says so.
        setTextFileWriteFault(-1);
        press('L');
        press('L');
        runSweeps(runStats.completedSweeps + 2);
        EXPECT_STREQ(readoutBand.labels[READOUT_DISK_LOG].text, "Disk Log");
        press('L');
    }

    // The single log holds the records written whole before and after the full disk, and nothing else.
    std::vector<ScannedRecord> records = scanRecords(readFile(dir + "/RUN.LOG"));
    ASSERT_EQ(records.size(), 5u);
    ASSERT_EQ(setViewFileName("RUN.LOG"), 0);
    ASSERT_EQ(countViewRecords(), static_cast<int16_t>(records.size()));
    ASSERT_EQ(openViewFile(0), 0);
    int whole = 0;
    for (size_t i = 0; i < records.size(); i++) {
        EXPECT_EQ(readViewRecord(static_cast<int16_t>(i), state.sampleBufferPtr), records[i].whole ? 0 : -1) << i;
        whole += records[i].whole ? 1 : 0;
    }
    EXPECT_EQ(whole, 5);   // three before the disk was full, two after
    closeViewFile();
}

}  // namespace

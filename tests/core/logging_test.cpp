// Disk logging from the keyboard: one record for any number of log presses while paused, and a log that
// cannot be written shown as failing rather than as being written.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "core/instrument_fixture.h"
#include "display/readouts.h"
#include "files/logwriter.h"

namespace {

class LoggingTest : public InstrumentTest {
protected:
    void SetUp() override { startInstrument(MODEL_IP); }

    // Counts the line break together with the "SO," that opens a record, so the same letters
    // inside a line are not counted. A record at the very start of the file, with no line break
    // before it, would not be counted either.
    int countRecords(const std::string& file) {
        std::string text = readFile(dir + "/" + file);
        int n = 0;
        for (size_t at = text.find("\r\nSO,"); at != std::string::npos; at = text.find("\r\nSO,", at + 1)) n++;
        return n;
    }
};

TEST_F(LoggingTest, LogPressesWhilePausedWriteOneRecordOfTheFrozenSweep) {
    ASSERT_EQ(setLogFileName("RUN.LOG"), 0);
    state.timeScale = 15;
    runSweeps(1);
    press(' ');
    // Pause waits for the sweep boundary, so the loop needs enough passes to get there; the
    // assertion below confirms that it did.
    runPasses(2000);
    ASSERT_EQ(state.acqState, ACQ_MAY_RESTART);
    press('L');
    press('L');
    press('L');
    // Three presses are an odd number, so if L switched logging on and off while paused, it would
    // be on now. The presses leave a request instead, which the passes below carry out.
    EXPECT_EQ(state.loggingOn, 0);
    runPasses(10);
    EXPECT_EQ(state.pendingLogRequests, 0);
    EXPECT_EQ(countRecords("RUN.LOG"), 1);
    EXPECT_STRNE(readoutBand.labels[READOUT_DISK_LOG].text, "Log Fail");
}

TEST_F(LoggingTest, EveryFinishedSweepIsLoggedWhileLoggingIsOn) {
    ASSERT_EQ(setLogFileName("RUN.LOG"), 0);
    state.timeScale = 15;
    press('L');
    EXPECT_STREQ(readoutBand.labels[READOUT_DISK_LOG].text, "Disk Log");
    runSweeps(3);
    press('L');
    EXPECT_EQ(countRecords("RUN.LOG"), 3);
}

TEST_F(LoggingTest, ALogThatCannotBeOpenedShowsThatItIsNotWritten) {
    // The name itself is accepted; the missing folder shows only when L is pressed.
    ASSERT_EQ(setLogFileName("missing-folder/RUN.LOG"), 0);
    state.timeScale = 15;
    press('L');
    EXPECT_STREQ(readoutBand.labels[READOUT_DISK_LOG].text, "Log Fail");
    runSweeps(2);
    EXPECT_STREQ(readoutBand.labels[READOUT_DISK_LOG].text, "Log Fail");
}

TEST_F(LoggingTest, ANumberedLogWithEveryNumberTakenStopsLoggingAndShowsTheFailure) {
    // Takes all the three-digit endings, FULL.000 to FULL.999, with empty files.
    for (int n = 0; n < 1000; n++) {
        char name[16];
        std::snprintf(name, sizeof name, "FULL.%03d", n);
        std::ofstream(dir + "/" + name).close();
    }
    ASSERT_EQ(setLogFileName("FULL"), 0);
    state.timeScale = 15;
    press('L');
    // The press still shows logging as on; the failure appears only once sweeps finish.
    EXPECT_STREQ(readoutBand.labels[READOUT_DISK_LOG].text, "Disk Log");
    runSweeps(2);
    EXPECT_EQ(state.loggingOn, 0);
    EXPECT_STREQ(readoutBand.labels[READOUT_DISK_LOG].text, "Log Fail");
    // The existing file must still be empty: running out of numbers may not overwrite the first
    // one.
    EXPECT_EQ(readFile(dir + "/FULL.000"), "");
}

}  // namespace

// The program killed while it logs, to a single file and to numbered files: every record finished before the
// kill reads back whole, a torn last record is passed over, and the log can be viewed afterwards and logged on.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "files/files_fixture.h"
#include "files/logviewer.h"
#include "reliability/reliability_support.h"
#include "support/run_program.h"
#include "ui/recordview.h"

namespace {

// The moments of the kills, in milliseconds after the first record was whole on disk: the program writes a few
// thousand records a second under the virtual clock, so each kill lands at another place in a record.
constexpr int KILL_DELAYS_MS[] = {3, 11, 29, 53};

// How long the program may take to write its first record before the test gives up on it: it bounds a program
// that never logs, however loaded the machine, and is no measure of speed.
constexpr auto FIRST_RECORD_PATIENCE = std::chrono::minutes(2);

class KilledWhileLogging : public ScreenFilesTest {
protected:
    // Starts the program logging to logName, waits until firstFile holds a whole record, lets it write for
    // delayMs more and kills it.
    void killWhileLogging(const std::string& logName, const std::string& firstFile, int delayMs) {
        pid_t pid = startProgram({"--headless", "--virtual-clock", "--keys=1L<wait 86400000><Esc>", "-L" + logName},
                                 dir.string());
        ASSERT_GT(pid, 0);
        const auto givingUp = std::chrono::steady_clock::now() + FIRST_RECORD_PATIENCE;
        int status = 0;
        while (!firstRecordWhole(firstFile) && std::chrono::steady_clock::now() < givingUp) {
            ASSERT_TRUE(programRunning(pid, &status)) << "the program ended with status " << status << " unkilled";
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        kill(pid, SIGKILL);
        ASSERT_EQ(waitForProgram(pid), -1) << "the program ended before it was killed";
        ASSERT_TRUE(firstRecordWhole(firstFile)) << "the program never finished its first record";
    }

    bool firstRecordWhole(const std::string& name) {
        std::vector<ScannedRecord> records = scanRecords(readBytes(name));
        return !records.empty() && records[0].whole;
    }

    // Runs the program on the log: keys after the model key, status 0 expected.
    void expectProgramRuns(const std::vector<std::string>& options, const std::string& keys) {
        std::vector<std::string> args{"--headless", "--virtual-clock", "--keys=1" + keys + "<Esc>"};
        args.insert(args.end(), options.begin(), options.end());
        ProgramRun run = runProgram(args, dir.string());
        EXPECT_EQ(run.status, 0) << run.err;
    }

    // The viewer reads every whole record of the single log and refuses every torn one.
    void expectViewerAgrees(const std::string& name, const std::vector<ScannedRecord>& records) {
        ASSERT_EQ(setViewFileName(name.c_str()), 0);
        ASSERT_EQ(countViewRecords(), static_cast<int16_t>(records.size()));
        ASSERT_EQ(openViewFile(0), 0);
        for (size_t i = 0; i < records.size(); i++) {
            SCOPED_TRACE(i);
            int16_t result = readViewRecord(static_cast<int16_t>(i), samples.data());
            if (!records[i].whole) {
                EXPECT_EQ(result, -1);
                continue;
            }
            ASSERT_EQ(result, 0);
            EXPECT_EQ(logViewer.header.recordNumber, records[i].number);
            EXPECT_EQ(state.sweepSamples, records[i].samples);
        }
        closeViewFile();
    }

    int tornSeen = 0;
};

TEST_F(KilledWhileLogging, ASingleLogKeepsEveryFinishedRecordAndLogsOnAfterTheTornOne) {
    for (int delay : KILL_DELAYS_MS) {
        SCOPED_TRACE(delay);
        std::filesystem::remove(dir / "RUN.LOG");
        killWhileLogging("RUN.LOG", "RUN.LOG", delay);
        std::vector<ScannedRecord> records = scanRecords(readBytes("RUN.LOG"));
        ASSERT_GE(records.size(), 1u);
        for (size_t i = 0; i + 1 < records.size(); i++) {
            EXPECT_TRUE(records[i].whole) << "record " << i << " of " << records.size() << " was lost";
            EXPECT_EQ(records[i].number, static_cast<int>(i) + 1);
        }
        tornSeen += records.back().whole ? 0 : 1;
        expectViewerAgrees("RUN.LOG", records);
        expectProgramRuns({"-VRUN.LOG"}, "V++++--");

        // Logging on after the kill: the new records follow the torn one and read back whole.
        expectProgramRuns({"-LRUN.LOG"}, "L<wait 3000>L");
        std::vector<ScannedRecord> after = scanRecords(readBytes("RUN.LOG"));
        ASSERT_GT(after.size(), records.size());
        EXPECT_TRUE(after.back().whole);
        EXPECT_EQ(after.back().number, static_cast<int>(after.size()));
        expectViewerAgrees("RUN.LOG", after);
    }
    RecordProperty("tornRecords", tornSeen);
}

TEST_F(KilledWhileLogging, NumberedFilesKeepEveryFinishedRecord) {
    for (int delay : KILL_DELAYS_MS) {
        SCOPED_TRACE(delay);
        for (const std::string& name : filesHere()) std::filesystem::remove(dir / name);
        killWhileLogging("KILL", "KILL.000", delay);
        std::vector<std::string> names = filesHere();
        ASSERT_FALSE(names.empty());
        ASSERT_LT(names.size(), 999u) << "the numbers went round; the last file written is not the highest";
        for (size_t i = 0; i < names.size(); i++) {
            char expected[16];
            snprintf(expected, sizeof expected, "KILL.%03d", static_cast<int>(i));
            ASSERT_EQ(names[i], expected);
            std::vector<ScannedRecord> records = scanRecords(readBytes(names[i]));
            bool last = i + 1 == names.size();
            if (!last) {
                ASSERT_EQ(records.size(), 1u) << names[i];
                EXPECT_TRUE(records[0].whole) << names[i] << " was lost";
            }
            bool whole = records.size() == 1 && records[0].whole;
            if (last) tornSeen += whole ? 0 : 1;

            ASSERT_EQ(setViewFileName(names[i].c_str()), 0);
            EXPECT_EQ(readViewRecord(static_cast<int16_t>(i), samples.data()), whole ? 0 : -1) << names[i];
            closeViewFile();
        }
        expectProgramRuns({"-VKILL"}, "V++++--");
    }
    RecordProperty("tornRecords", tornSeen);
}

// The kills above tear a record only where they happen to land; cutting a log at every few bytes of its last
// record tears it at every kind of place: in the header line, in the settings, in the texts, in a sample.
TEST_F(KilledWhileLogging, ALogCutAnywhereInItsLastRecordKeepsTheOthers) {
    ASSERT_EQ(setLogFileName("RUN.LOG"), 0);
    countLogRecords();
    ASSERT_EQ(openLogFile(), 0);
    for (int k = 0; k < 3; k++) {
        std::fill(samples.begin(), samples.end(), static_cast<uint8_t>(100 + k));
        ASSERT_EQ(writeSignalRecord(), 0);
    }
    closeLogFile();
    const std::string whole = readBytes("RUN.LOG");
    const size_t third = whole.find("\r\nSO, 00003");
    ASSERT_NE(third, std::string::npos);
    // The second record as it reads back from the whole log (a sample may come back a count nearer 128).
    ASSERT_EQ(setViewFileName("RUN.LOG"), 0);
    countViewRecords();
    ASSERT_EQ(readViewRecord(1, samples.data()), 0);
    const std::vector<uint8_t> second(samples.begin(), samples.begin() + 500);
    closeViewFile();

    for (size_t cut = third; cut < whole.size(); cut += cut < third + 800 ? 7 : 131) {
        SCOPED_TRACE(cut);
        std::string torn = whole.substr(0, cut);
        writeBytes("CUT.LOG", torn);
        std::vector<ScannedRecord> records = scanRecords(torn);
        ASSERT_GE(records.size(), 2u);
        EXPECT_TRUE(records[0].whole && records[1].whole);
        if (records.size() == 3) {
            EXPECT_FALSE(records[2].whole);
        }
        expectViewerAgrees("CUT.LOG", records);
        ASSERT_EQ(setViewFileName("CUT.LOG"), 0);
        countViewRecords();
        ASSERT_EQ(openViewFile(0), 0);
        std::fill(samples.begin(), samples.end(), 0);
        ASSERT_EQ(readViewRecord(1, samples.data()), 0);
        EXPECT_TRUE(std::equal(second.begin(), second.end(), samples.begin()));
        closeViewFile();

        // A program started again appends after the torn record; the record after it reads back.
        writeBytes("CUT.LOG", torn + whole.substr(third));
        records = scanRecords(readBytes("CUT.LOG"));
        ASSERT_TRUE(records.back().whole);
        expectViewerAgrees("CUT.LOG", records);
    }
}

}  // namespace

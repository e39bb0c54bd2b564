// Disk logging: the two forms of the log name, the next free number from the directory, record numbers,
// refused names, failures that must not pass for logging, and records on disk as soon as they are written.
#include <cstring>

#include "files/files_fixture.h"
#include "files/logwriter.h"
#include "platform/textfile.h"

namespace {

class LogWriterTest : public FilesTest {
protected:
    // Header lines ("SO, ..." or "SS, ...") of a file, in order.
    static std::vector<std::string> headersOf(const std::string& name) {
        std::vector<std::string> headers;
        for (const std::string& line : readLines(name))
            if (!line.empty() && line[0] == 'S') headers.push_back(line);
        return headers;
    }

    // Logs n signal records into the single file name, as logging on and off does.
    static void logRecords(const char* name, int n) {
        ASSERT_EQ(setLogFileName(name), 0);
        countLogRecords();
        ASSERT_EQ(openLogFile(), 0);
        for (int i = 0; i < n; i++) ASSERT_EQ(writeSignalRecord(), 0);
        ASSERT_EQ(closeLogFile(), 0);
    }
};

TEST_F(LogWriterTest, NumberedLogContinuesAfterTheHighestNumberOnDisk) {
    struct Case {
        std::vector<std::string> present;
        const char* next;
    };
    const Case cases[] = {
        {{}, "VNTKLOG.000"},
        {{"VNTKLOG.000", "VNTKLOG.007"}, "VNTKLOG.008"},
        {{"VNTKLOG.ABC"}, "VNTKLOG.001"},
        {{"VNTKLOG.998"}, "VNTKLOG.999"},
        {{"VNTKLOG.999"}, "VNTKLOG.000"},
        {{"VNTKLOG.300", "VNTKLOG.045"}, "VNTKLOG.301"},
        {{"VNTKLOG.200"}, "VNTKLOG.201"},
        {{"vntklog.004", "OTHER.010"}, "VNTKLOG.005"},   // copied from a DOS disk in lower case
    };
    for (const Case& c : cases) {
        for (const auto& entry : std::filesystem::directory_iterator(dir)) std::filesystem::remove(entry);
        for (const std::string& f : c.present) writeBytes(f, "");
        EXPECT_EQ(setLogFileName("VNTKLOG"), 0);
        EXPECT_EQ(logWriter.kind, LOG_NUMBERED);
        EXPECT_STREQ(state.logFileName, c.next) << ::testing::PrintToString(c.present);
        EXPECT_EQ(logWriter.fileNumber, atoi(c.next + 8));
    }
}

TEST_F(LogWriterTest, NumberedLogWritesOneRecordPerFileNumberedFromOne) {
    ASSERT_EQ(setLogFileName("VNTKLOG"), 0);
    countLogRecords();
    EXPECT_EQ(logWriter.recordCount, 0);
    EXPECT_EQ(writeSignalRecord(), 0);
    EXPECT_EQ(writeSpectrumRecord(), 0);
    EXPECT_EQ(writeSignalRecord(), 0);
    EXPECT_EQ(filesHere(), (std::vector<std::string>{"VNTKLOG.000", "VNTKLOG.001", "VNTKLOG.002"}));
    EXPECT_EQ(headersOf("VNTKLOG.000"), (std::vector<std::string>{"SO, 00001,size= 500, 0000010000, 0000100000"}));
    EXPECT_EQ(headersOf("VNTKLOG.001"), (std::vector<std::string>{"SS, 00002,size= 500, 0000010000, 0000000250"}));
    EXPECT_EQ(headersOf("VNTKLOG.002").size(), 1u);
    // The name now offers the next file: taken unchanged it has an extension and becomes a single log.
    EXPECT_STREQ(state.logFileName, "VNTKLOG.003");
    EXPECT_EQ(setLogFileName(state.logFileName), 0);
    EXPECT_EQ(logWriter.kind, LOG_SINGLE);

    // After a restart the numbering of records begins at 1 again, the files go on.
    ASSERT_EQ(setLogFileName("VNTKLOG"), 0);
    countLogRecords();
    EXPECT_EQ(writeSignalRecord(), 0);
    EXPECT_EQ(headersOf("VNTKLOG.003"), (std::vector<std::string>{"SO, 00001,size= 500, 0000010000, 0000100000"}));
}

TEST_F(LogWriterTest, NumbersCycleFrom998Through999To000) {
    writeBytes("VNTKLOG.998", "");
    ASSERT_EQ(setLogFileName("VNTKLOG"), 0);
    EXPECT_EQ(writeSignalRecord(), 0);
    EXPECT_EQ(writeSignalRecord(), 0);
    EXPECT_EQ(headersOf("VNTKLOG.999").size(), 1u);
    EXPECT_EQ(headersOf("VNTKLOG.000").size(), 1u);
    EXPECT_STREQ(state.logFileName, "VNTKLOG.001");

    // While logging runs, 998 is followed by 000: 999 is only chosen by the name set-up.
    logWriter.fileNumber = 997;
    EXPECT_EQ(openLogFile(), 0);
    EXPECT_EQ(logWriter.fileNumber, 998);
    EXPECT_EQ(openLogFile(), 0);
    EXPECT_EQ(logWriter.fileNumber, 0);
    EXPECT_STREQ(state.logFileName, "VNTKLOG.000");
}

TEST_F(LogWriterTest, ANumberedLogTakesTheNextFreeNumberAndNeverReplacesWhatIsThere) {
    // A user's earlier record under 000, found again after the numbers have wrapped past 999.
    writeBytes("VNTKLOG.000", "kept\r\n");
    writeBytes("VNTKLOG.998", "");
    ASSERT_EQ(setLogFileName("VNTKLOG"), 0);
    countLogRecords();
    EXPECT_EQ(writeSignalRecord(), 0);
    EXPECT_EQ(writeSignalRecord(), 0);
    EXPECT_EQ(readBytes("VNTKLOG.000"), "kept\r\n");
    EXPECT_EQ(headersOf("VNTKLOG.999"), (std::vector<std::string>{"SO, 00001,size= 500, 0000010000, 0000100000"}));
    EXPECT_EQ(headersOf("VNTKLOG.001"), (std::vector<std::string>{"SO, 00002,size= 500, 0000010000, 0000100000"}));
    EXPECT_STREQ(state.logFileName, "VNTKLOG.002");

    // The same name in another case is the same file to the instrument.
    writeBytes("vntklog.002", "mine\r\n");
    EXPECT_EQ(writeSignalRecord(), 0);
    EXPECT_EQ(readBytes("vntklog.002"), "mine\r\n");
    EXPECT_EQ(headersOf("VNTKLOG.003").size(), 1u);
    EXPECT_FALSE(std::filesystem::exists("VNTKLOG.002"));
}

TEST_F(LogWriterTest, ALinkUnderTheNextNumberIsLeftAsItIsAndSoIsItsTarget) {
    struct Case {
        const char* what;
        bool targetExists;
    };
    const Case cases[] = {{"link to a file", true}, {"link that leads nowhere", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : std::filesystem::directory_iterator(dir)) std::filesystem::remove(entry);
        if (c.targetExists) writeBytes("victim.txt", "precious\r\n");
        ASSERT_EQ(setLogFileName("SYM"), 0);
        ASSERT_STREQ(state.logFileName, "SYM.000");
        // Planted after the number was chosen, as someone else sharing the directory could.
        std::filesystem::create_symlink("victim.txt", "SYM.000");
        EXPECT_EQ(writeSignalRecord(), 0);
        EXPECT_TRUE(std::filesystem::is_symlink("SYM.000"));
        EXPECT_EQ(std::filesystem::read_symlink("SYM.000"), "victim.txt");
        EXPECT_EQ(std::filesystem::exists("victim.txt"), c.targetExists);
        if (c.targetExists) {
            EXPECT_EQ(readBytes("victim.txt"), "precious\r\n");
        }
        EXPECT_EQ(headersOf("SYM.001").size(), 1u);
    }

    // A single log is the file the user named, link or not: it is appended to through the link.
    writeBytes("target.log", "");
    std::filesystem::create_symlink("target.log", "RUN.LOG");
    logRecords("RUN.LOG", 2);
    EXPECT_TRUE(std::filesystem::is_symlink("RUN.LOG"));
    EXPECT_EQ(headersOf("target.log").size(), 2u);
}

TEST_F(LogWriterTest, WithEveryNumberTakenNothingIsWrittenOrReplaced) {
    for (int n = 0; n < 1000; n++) {
        char name[16];
        snprintf(name, sizeof name, "FULL.%03d", n);
        writeBytes(name, "");
    }
    ASSERT_EQ(setLogFileName("FULL"), 0);
    countLogRecords();
    EXPECT_EQ(writeSignalRecord(), LOG_NO_NUMBER);
    EXPECT_EQ(logWriter.recordCount, 0);
    EXPECT_EQ(filesHere().size(), 1000u);
    for (const std::string& name : filesHere()) EXPECT_EQ(std::filesystem::file_size(name), 0u) << name;
}

TEST_F(LogWriterTest, ARecordThatCannotBeWrittenWholeIsTakenBack) {
    struct Case {
        const char* name;
        const char* file;   // where the records go
        long faultAt;       // bytes the disk still takes when the record begins
    };
    const Case cases[] = {
        {"RUN.LOG", "RUN.LOG", 0}, {"RUN.LOG", "RUN.LOG", 2500},
        {"FULL", "FULL.001", 0},   {"FULL", "FULL.001", 2500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.faultAt));
        for (const auto& entry : std::filesystem::directory_iterator(dir)) std::filesystem::remove(entry);
        ASSERT_EQ(setLogFileName(c.name), 0);
        countLogRecords();
        if (logWriter.kind == LOG_SINGLE) {
            ASSERT_EQ(openLogFile(), 0);
        }
        ASSERT_EQ(writeSignalRecord(), 0);
        const std::vector<std::string> before = filesHere();
        const std::string first = readBytes(before.back());

        setTextFileWriteFault(c.faultAt);
        EXPECT_EQ(writeSignalRecord(), LOG_FAILED);
        EXPECT_EQ(writeSpectrumRecord(), LOG_FAILED);
        setTextFileWriteFault(-1);
        EXPECT_EQ(filesHere(), before) << "no file is left behind by a record that failed";
        EXPECT_EQ(readBytes(before.back()), first);
        EXPECT_EQ(logWriter.recordCount, 1);

        // With room again the next record follows the last whole one, under the number that was not used.
        EXPECT_EQ(writeSignalRecord(), 0);
        closeLogFile();
        std::vector<std::string> headers = headersOf(c.file);
        ASSERT_FALSE(headers.empty());
        EXPECT_EQ(headers.back().substr(0, 9), "SO, 00002");
        if (logWriter.kind == LOG_SINGLE) {
            EXPECT_EQ(readBytes(c.file).substr(0, first.size()), first);
        }
    }
}

TEST_F(LogWriterTest, SingleLogAppendsAndNumbersOnFromTheRecordsInIt) {
    logRecords("RUN.LOG", 12);
    std::string twelve = readBytes("RUN.LOG");
    ASSERT_EQ(headersOf("RUN.LOG").size(), 12u);

    logRecords("RUN.LOG", 1);
    EXPECT_EQ(logWriter.recordCount, 13);
    std::vector<std::string> headers = headersOf("RUN.LOG");
    ASSERT_EQ(headers.size(), 13u);
    EXPECT_EQ(headers[12], "SO, 00013,size= 500, 0000010000, 0000100000");
    EXPECT_EQ(readBytes("RUN.LOG").substr(0, twelve.size()), twelve);

    // A name with a numeric extension is a single file as well.
    logRecords("VNTKLOG.005", 2);
    EXPECT_EQ(logWriter.kind, LOG_SINGLE);
    EXPECT_EQ(headersOf("VNTKLOG.005").size(), 2u);
    EXPECT_EQ(filesHere(), (std::vector<std::string>{"RUN.LOG", "VNTKLOG.005"}));
}

TEST_F(LogWriterTest, TheFirstRecordIsOnDiskWholeBeforeTheLogIsClosed) {
    const uint8_t pattern[3] = {128, 129, 127};
    for (int i = 0; i < 500; i++) samples[i] = pattern[i % 3];
    ASSERT_EQ(setLogFileName("RUN.LOG"), 0);
    countLogRecords();
    ASSERT_EQ(openLogFile(), 0);
    ASSERT_EQ(writeSignalRecord(), 0);
    // Read while the log is still open, as after a crash or a kill.
    expectGolden("RUN.LOG", "signal_initial.rec");
    EXPECT_EQ(closeLogFile(), 0);
    EXPECT_EQ(closeLogFile(), 0);   // a second close does nothing
}

TEST_F(LogWriterTest, ExistingLogInAnotherCaseIsAppendedTo) {
    logRecords("run.log", 2);
    logRecords("RUN.LOG", 1);
    EXPECT_EQ(filesHere(), (std::vector<std::string>{"run.log"}));
    std::vector<std::string> headers = headersOf("run.log");
    ASSERT_EQ(headers.size(), 3u);
    EXPECT_EQ(headers[2].substr(0, 9), "SO, 00003");
}

TEST_F(LogWriterTest, UnusableNamesAreRefusedAndNothingIsWritten) {
    const std::string names[] = {"", std::string(80, 'A'), std::string(76, 'A') + ".LOG", "RUN*.LOG", "VNT?LOG"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(setLogFileName(name.c_str()), LOG_REFUSED);
        EXPECT_EQ(logWriter.kind, LOG_NONE);
        countLogRecords();
        EXPECT_EQ(openLogFile(), LOG_REFUSED);
        EXPECT_EQ(writeSignalRecord(), LOG_REFUSED);
        EXPECT_EQ(writeSpectrumRecord(), LOG_REFUSED);
        EXPECT_EQ(closeLogFile(), LOG_REFUSED);
    }
    EXPECT_TRUE(filesHere().empty());

    // One character shorter fits.
    std::string longest = std::string(75, 'A') + ".LOG";
    EXPECT_EQ(setLogFileName(longest.c_str()), 0);
    EXPECT_EQ(logWriter.kind, LOG_SINGLE);
    EXPECT_STREQ(state.logFileName, longest.c_str());
}

TEST_F(LogWriterTest, ALogThatCannotBeWrittenIsReportedAndCountsNothing) {
    ASSERT_EQ(setLogFileName("NODIR/RUN.LOG"), 0);
    countLogRecords();
    EXPECT_EQ(openLogFile(), LOG_FAILED);
    EXPECT_EQ(writeSignalRecord(), LOG_FAILED);
    EXPECT_EQ(logWriter.recordCount, 0);

    ASSERT_EQ(setLogFileName("NODIR/VNTKLOG"), 0);
    EXPECT_EQ(writeSignalRecord(), LOG_FAILED);
    EXPECT_EQ(logWriter.recordCount, 0);

    // The disk fills in the middle of a record.
    ASSERT_EQ(setLogFileName("RUN.LOG"), 0);
    countLogRecords();
    ASSERT_EQ(openLogFile(), 0);
    setTextFileWriteFault(200);
    EXPECT_EQ(writeSignalRecord(), LOG_FAILED);
    setTextFileWriteFault(-1);
    closeLogFile();
    EXPECT_TRUE(std::filesystem::exists("RUN.LOG"));
    EXPECT_FALSE(std::filesystem::exists("NODIR"));
}

TEST_F(LogWriterTest, SettingANewNameClosesTheOldLog) {
    ASSERT_EQ(setLogFileName("A.LOG"), 0);
    ASSERT_EQ(openLogFile(), 0);
    ASSERT_EQ(setLogFileName("B.LOG"), 0);
    EXPECT_EQ(writeSignalRecord(), LOG_FAILED);   // B.LOG was never opened: nothing goes to A.LOG
    ASSERT_EQ(openLogFile(), 0);
    EXPECT_EQ(writeSignalRecord(), 0);
    closeLogFile();
    EXPECT_EQ(headersOf("A.LOG").size(), 0u);
    EXPECT_EQ(headersOf("B.LOG").size(), 1u);
}

}  // namespace

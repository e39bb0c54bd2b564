// Log files that vanish, shrink or turn into something unreadable while log view mode steps through them: the
// instrument never hangs or crashes, a record it cannot read changes nothing, and the others still show.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/instrument_fixture.h"
#include "files/logviewer.h"
#include "files/logwriter.h"

namespace {

class VanishingLogs : public InstrumentTest {
protected:
    void SetUp() override { startInstrument(MODEL_IP); }

    // Logs count signal records under name; record k has the time scale 10 + k.
    void logRecords(const char* name, int count) {
        ASSERT_EQ(setLogFileName(name), 0);
        countLogRecords();
        if (logWriter.kind == LOG_SINGLE) {
            ASSERT_EQ(openLogFile(), 0);
        }
        for (int k = 0; k < count; k++) {
            state.timeScale = static_cast<int16_t>(10 + k);
            ASSERT_EQ(writeSignalRecord(), 0);
        }
        closeLogFile();
        state.timeScale = 9;
    }

    std::string path(const std::string& name) const { return dir + "/" + name; }

    // Steps with key and checks what is shown: the record logged as k, or (k = -1) nothing new.
    void step(int key, int k) {
        const int16_t timeScale = state.timeScale;
        const int16_t recordNumber = logViewer.header.recordNumber;
        press(key);
        SCOPED_TRACE(state.viewIndex);
        if (k >= 0) {
            EXPECT_EQ(logViewer.header.recordNumber, k + 1);
            EXPECT_EQ(state.timeScale, 10 + k);
        } else {
            EXPECT_EQ(logViewer.header.recordNumber, recordNumber);
            EXPECT_EQ(state.timeScale, timeScale);
        }
        EXPECT_EQ(state.viewMode, 1);
    }
};

TEST_F(VanishingLogs, NumberedFilesThatVanishOrCannotBeReadAreSteppedOver) {
    logRecords("VNTKLOG", 8);
    press('V');
    ASSERT_EQ(state.viewCount, 7);
    EXPECT_EQ(state.timeScale, 10);

    // While the first is shown, the others change under the instrument.
    std::filesystem::remove(path("VNTKLOG.001"));
    std::filesystem::remove(path("VNTKLOG.002"));
    std::filesystem::create_directory(path("VNTKLOG.002"));
    std::filesystem::remove(path("VNTKLOG.003"));
    ASSERT_EQ(mkfifo(path("VNTKLOG.003").c_str(), 0600), 0);   // would stop a reader that waits for a writer
    std::filesystem::resize_file(path("VNTKLOG.004"), 0);
    std::ofstream(path("VNTKLOG.005"), std::ios::binary | std::ios::trunc) << std::string("\x01S\xff\nS\n\0\0", 8);
    std::filesystem::remove(path("VNTKLOG.006"));
    std::filesystem::create_symlink(path("nowhere"), path("VNTKLOG.006"));

    for (int i = 1; i <= 6; i++) step('+', -1);
    step('+', 7);
    for (int i = 6; i >= 1; i--) step('-', -1);
    step('-', 0);

    // Gone altogether before the mode is entered again: nothing is shown, the keys do nothing.
    press('V');
    for (int i = 0; i <= 7; i++) std::filesystem::remove_all(path("VNTKLOG.00" + std::to_string(i)));
    press('V');
    press('+');
    press('-');
    EXPECT_EQ(state.viewMode, 1);
    press('V');
    EXPECT_EQ(state.viewMode, 0);
    EXPECT_EQ(state.timeScale, 9);
}

TEST_F(VanishingLogs, ASingleLogThatShrinksOrVanishesKeepsWhatCanStillBeRead) {
    logRecords("RUN.LOG", 5);
    std::strcpy(state.viewFileName, "RUN.LOG");
    press('V');
    ASSERT_EQ(state.viewCount, 5);
    step('+', 1);

    // Cut in the middle of record 3: it and the records after it are gone, the first two still show.
    const std::string log = readFile(path("RUN.LOG"));
    const size_t third = log.find("\r\nSO, 00003");
    ASSERT_NE(third, std::string::npos);
    std::filesystem::resize_file(path("RUN.LOG"), third + 2000);
    step('+', -1);
    step('+', -1);
    step('+', -1);
    step('-', -1);
    step('-', -1);
    step('-', 1);
    step('-', 0);

    // Removed while open: what was counted is read from the file still open.
    std::filesystem::remove(path("RUN.LOG"));
    step('+', 1);

    // Turned into a directory before the mode is entered again: no record, no crash.
    press('V');
    std::filesystem::create_directory(path("RUN.LOG"));
    press('V');
    press('+');
    EXPECT_EQ(state.viewMode, 1);
    press('V');
    EXPECT_EQ(state.timeScale, 9);
}

}  // namespace

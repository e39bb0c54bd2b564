// The web page's shell over the file store, run here on a scratch directory: DIR, TYPE and DEL with their
// messages, and the note that it is no system shell.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "platform/shell.h"
#include "platform/textscreen.h"

namespace {

// Cells are a fixed TEXT_COLUMNS wide, so trailing blanks are cut. On a wholly blank row the
// search gives npos, and npos + 1 wraps to 0, which yields an empty string.
std::string row(int r) {
    std::string text(reinterpret_cast<const char*>(textScreen().cells[r]), TEXT_COLUMNS);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

// Binary mode keeps each \r\n as two bytes, which the sizes DIR is expected to list depend on.
void writeFile(const std::string& name, const std::string& text) {
    FILE* file = std::fopen(name.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs(text.c_str(), file);
    std::fclose(file);
}

// Each test runs with a fresh directory as its working directory, since the shell lines name files
// without a path.
class WebShell : public ::testing::Test {
protected:
    void SetUp() override {
        char buffer[PATH_MAX];
        // Taken before the chdir below, so that TearDown can go back.
        start = getcwd(buffer, sizeof buffer);
        std::string pattern = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/vantiko-store-XXXXXX";
        // mkdtemp writes the final name over the X's in pattern itself.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        store = pattern;
        ASSERT_EQ(chdir(store.c_str()), 0);
        writeFile("VNTKLOG.000", "first line\r\nsecond line\r\n");
        writeFile("RUN.CFG", "no line break at the end");
        clearTextScreen();
    }
    void TearDown() override {
        // The names are relative, so this comes before leaving the directory, and rmdir needs it
        // empty. A file the test already deleted just makes remove fail, which is ignored.
        for (const char* name : {"VNTKLOG.000", "RUN.CFG"}) std::remove(name);
        EXPECT_EQ(chdir(start.c_str()), 0);
        rmdir(store.c_str());
    }
    std::string start, store;
};

TEST_F(WebShell, DirListsTheStoreInTheOrderOfTheNames) {
    EXPECT_EQ(runShellLine("DIR"), 0);
    // Created second but listed first. Sizes are in bytes: 12 + 13 = 25 for the log with its line
    // ends, 24 here, 49 together.
    EXPECT_EQ(row(0), "RUN.CFG                      24");
    EXPECT_EQ(row(1), "VNTKLOG.000                  25");
    EXPECT_EQ(row(2), "       2 file(s)         49 bytes");
    clearTextScreen();
    EXPECT_EQ(runShellLine("  dir   *.cfg "), 0);
    EXPECT_EQ(row(0), "RUN.CFG                      24");
    EXPECT_EQ(row(1), "       1 file(s)         24 bytes");
    clearTextScreen();
    EXPECT_EQ(runShellLine("DIR *.PNG"), 1);
    EXPECT_EQ(row(0), "File not found");
}

TEST_F(WebShell, TypeShowsAFileLineByLine) {
    EXPECT_EQ(runShellLine("TYPE VNTKLOG.000"), 0);
    EXPECT_EQ(row(0), "first line");
    EXPECT_EQ(row(1), "second line");
    EXPECT_EQ(textScreen().cursorRow, 2);
    EXPECT_EQ(runShellLine("type run.cfg"), 0);     // names are found without regard to case, as DOS found them
    EXPECT_EQ(row(2), "no line break at the end");
    // The missing final line break still moves the cursor to a new row, so the next message starts
    // on row 3.
    EXPECT_EQ(textScreen().cursorRow, 3);
    EXPECT_EQ(runShellLine("TYPE NONE.LOG"), 1);
    EXPECT_EQ(row(3), "File not found");
    EXPECT_EQ(runShellLine("TYPE"), 1);
    EXPECT_EQ(row(4), "Required parameter missing");
}

TEST_F(WebShell, DelDeletesWhatThePatternNames) {
    EXPECT_EQ(runShellLine("DEL *.000"), 0);
    EXPECT_EQ(access("VNTKLOG.000", F_OK), -1);
    EXPECT_EQ(access("RUN.CFG", F_OK), 0);
    EXPECT_EQ(runShellLine("DEL VNTKLOG.000"), 1);
    // Row 0 shows that the successful DEL before it printed nothing.
    EXPECT_EQ(row(0), "File not found");
    EXPECT_EQ(runShellLine("DEL"), 1);
    EXPECT_EQ(row(1), "Required parameter missing");
}

TEST_F(WebShell, OtherLinesAreNoCommandsAndBlankLinesNothing) {
    EXPECT_EQ(runShellLine("   "), 0);
    EXPECT_EQ(textScreen().cursorRow, 0);
    EXPECT_EQ(runShellLine("ls -l"), 1);
    EXPECT_EQ(row(0), "Bad command or file name");
    // The whole first word must match: DIR with a letter added is not DIR.
    EXPECT_EQ(runShellLine("DIRX"), 1);
    EXPECT_EQ(row(1), "Bad command or file name");
}

TEST_F(WebShell, ItsNoteSaysThereIsNoSystemShell) {
    showShellNotice();
    EXPECT_EQ(row(0), "A browser has no system shell. This one works on the page's file store:");
    EXPECT_EQ(row(1), "DIR [pattern] lists its files, TYPE name shows one, DEL pattern deletes.");
}

}  // namespace

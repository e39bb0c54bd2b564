// The command shell: a typed line runs with its output on the console, and "cd" moves the program itself.
#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <string>
#include <unistd.h>

#include "platform/process.h"
#include "platform/shell.h"
#include "platform/textscreen.h"
#include "support/run_program.h"

namespace {

// Passes lines to runShellLine and checks the returned status, the text left on the text screen
// and the current directory of the process. The fixture clears the screen and notes the directory
// before each test, then goes back there, since cd moves the whole test program. Rows are compared
// without their trailing blanks, and a blank row becomes an empty string.
std::string row(int r) {
    std::string text(reinterpret_cast<const char*>(textScreen().cells[r]), TEXT_COLUMNS);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::string currentDirectory() {
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) != nullptr ? buffer : "";
}

class Shell : public ::testing::Test {
protected:
    void SetUp() override {
        start = currentDirectory();
        clearTextScreen();
    }
    void TearDown() override { EXPECT_EQ(chdir(start.c_str()), 0); }
    std::string start;
};

TEST_F(Shell, ALineRunsAsTypedWithItsOutputAndErrorsOnTheConsole) {
    EXPECT_EQ(runShellLine("echo one; echo two >&2; printf 'no end'"), 0);
    EXPECT_EQ(row(0), "one");
    EXPECT_EQ(row(1), "two");
    EXPECT_EQ(row(2), "no end");
    // The last output had no line break, yet the cursor stands at the next row, so later output
    // starts on a fresh line.
    EXPECT_EQ(textScreen().cursorRow, 3);
    EXPECT_EQ(runShellLine("exit 3"), 3);
    // A command killed by a signal returns 128 plus the signal's number, here 137.
    EXPECT_EQ(runShellLine("kill -9 $$"), 128 + 9);
    EXPECT_EQ(runShellLine("   "), 0);
}

TEST_F(Shell, TheCommandReadsNothingFromTheProgramsInput) {
    // cat must meet the end of its input at once; otherwise it would wait for the program's keys.
    EXPECT_EQ(runShellLine("cat; echo done"), 0);
    EXPECT_EQ(row(0), "done");
}

TEST_F(Shell, CdChangesTheProgramsDirectoryAndBareCdGoesHome) {
    std::string dir = makeTempDir();
    EXPECT_EQ(runShellLine(("  cd   " + dir + "  ").c_str()), 0);
    char resolved[PATH_MAX];
    // getcwd gives a path without symbolic links, so the expected path is resolved before
    // comparing.
    ASSERT_NE(realpath(dir.c_str(), resolved), nullptr);
    EXPECT_EQ(currentDirectory(), resolved);
    EXPECT_EQ(runShellLine("pwd"), 0);
    EXPECT_EQ(row(0), resolved);

    EXPECT_EQ(runShellLine("cd /no/such/place"), 1);
    EXPECT_EQ(currentDirectory(), resolved);
    EXPECT_NE(row(1).find("/no/such/place"), std::string::npos);

    const char* home = getenv("HOME");
    if (home != nullptr && chdir(home) == 0) {
        std::string homeResolved = currentDirectory();
        // Moves away from home again, so that the bare cd has to do the moving itself.
        EXPECT_EQ(chdir(dir.c_str()), 0);
        EXPECT_EQ(runShellLine("cd"), 0);
        EXPECT_EQ(currentDirectory(), homeResolved);
    }
    rmdir(dir.c_str());
}

TEST_F(Shell, OnlyAWholeCdWordChangesDirectory) {
    // "cdx" is a command of its own, not a cd: the shell reports it missing and the directory stays.
    EXPECT_EQ(runShellLine("cdnothere_command_xyz"), 127);
    EXPECT_EQ(currentDirectory(), start);
}

// The program lets writes to closed pipes fail, but a command typed at the shell is ended by them as usual.
TEST_F(Shell, ACommandGetsTheSignalOfABrokenPipeThatTheProgramIgnores) {
    ignoreBrokenPipes();
    EXPECT_EQ(runShellLine("grep SigIgn /proc/self/status"), 0);
    std::signal(SIGPIPE, SIG_DFL);
    const std::string ignored = row(0);
    ASSERT_EQ(ignored.rfind("SigIgn:", 0), 0u) << ignored;
    const unsigned long long mask = std::stoull(ignored.substr(7), nullptr, 16);
    EXPECT_EQ(mask & (1ull << (SIGPIPE - 1)), 0u) << ignored;
}

// The test hook of the whole-program fuzzing: no line runs, "cd" included.
TEST_F(Shell, RefusedLinesRunNothing) {
    std::string dir = makeTempDir();
    ASSERT_EQ(chdir(dir.c_str()), 0);
    refuseShellLines(true);
    EXPECT_EQ(runShellLine("touch made"), -1);
    EXPECT_EQ(runShellLine("cd /"), -1);
    refuseShellLines(false);
    EXPECT_EQ(access("made", F_OK), -1);
    char resolved[PATH_MAX];
    ASSERT_NE(realpath(dir.c_str(), resolved), nullptr);
    EXPECT_EQ(currentDirectory(), resolved);
    EXPECT_EQ(runShellLine("touch made"), 0);
    EXPECT_EQ(access("made", F_OK), 0);
    unlink("made");
    rmdir(dir.c_str());
}

}  // namespace

// Console output into a pipe whose reader has gone, as in `vantiko --headless ... | head -c 10`: the writes
// fail and are let go, and the instrument runs on to its quit key, logging every record whole.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "reliability/reliability_support.h"
#include "support/run_program.h"

namespace {

// Starts the program in dir with standard output (and standard error, if asked) on a pipe whose reading end is
// closed before the program starts, so that its very first write meets a broken pipe.
pid_t startIntoClosedPipe(const std::vector<std::string>& args, const std::string& dir, bool errorToo) {
    int ends[2];
    if (pipe(ends) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        close(ends[0]);
        if (chdir(dir.c_str()) != 0) _exit(127);
        dup2(open("/dev/null", O_RDONLY), 0);
        dup2(ends[1], 1);
        dup2(errorToo ? ends[1] : open("/dev/null", O_WRONLY), 2);
        execProgram(args);
    }
    close(ends[0]);
    close(ends[1]);
    return pid;
}

// The same run with its output on a file writes the log that the run into the closed pipe must write too: the
// virtual clock makes the two alike to the byte.
TEST(ClosedPipe, TheRunGoesOnAndWritesItsWholeLog) {
    const std::string keys = "--keys=1<wait 500>L<wait 5000>L<shot shot.png><shot dir.png><Esc>";
    const std::vector<std::string> args = {"--headless", "--virtual-clock", keys, "-LRUN.LOG"};
    const std::string reference = makeTempDir();
    // A shot onto a directory fails, so that its message meets the closed pipe too when standard error is on it.
    std::filesystem::create_directory(reference + "/dir.png");
    ASSERT_EQ(runProgram(args, reference).status, EXIT_SHOT_FAILED);
    const std::string log = readFile(reference + "/RUN.LOG");
    std::vector<ScannedRecord> records = scanRecords(log);
    ASSERT_GE(records.size(), 3u);
    for (const ScannedRecord& r : records) EXPECT_TRUE(r.whole);

    for (bool errorToo : {false, true}) {
        SCOPED_TRACE(errorToo ? "standard output and error closed" : "standard output closed");
        const std::string dir = makeTempDir();
        std::filesystem::create_directory(dir + "/dir.png");
        pid_t pid = startIntoClosedPipe(args, dir, errorToo);
        ASSERT_GT(pid, 0);
        EXPECT_EQ(waitForProgram(pid), EXIT_SHOT_FAILED) << "the program did not run on to its quit key";
        EXPECT_TRUE(readFile(dir + "/RUN.LOG") == log) << "the log differs from the run's without a closed pipe";
        EXPECT_EQ(readFile(dir + "/shot.png").substr(0, 4), "\x89PNG");
        std::filesystem::remove_all(dir);
    }
    std::filesystem::remove_all(reference);
}

}  // namespace

// Screenshots of a key script that cannot be saved: the name is left as it was, whatever it is, the instrument
// carries on to the end of its script, and the run ends with the status of a failed shot.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "reliability/reliability_support.h"
#include "support/run_program.h"
#include "support/scratch_nodes.h"

namespace {

struct ScratchDir {
    std::string path = makeTempDir();
    ~ScratchDir() { std::filesystem::remove_all(path); }
};

bool isPng(const std::string& path) {
    return readFile(path).substr(0, 8) == std::string("\x89PNG\r\n\x1a\n", 8);
}

// Shots onto a device node made here with the numbers of the always-full device (a full disk), a directory and a
// link: each is left as it was and named on standard error; the shots and the logging after them still happen.
TEST(ShotFault, AShotThatCannotBeSavedLeavesTheNameAndEndsTheRunWithItsStatus) {
    ScratchDir scratch;
    const std::string& dir = scratch.path;
    const bool device = makeMemoryDeviceNode(dir + "/full.png", DEVICE_MINOR_FULL);
    std::filesystem::create_directory(dir + "/dir.png");
    std::filesystem::create_symlink("target.png", dir + "/link.png");
    std::FILE* target = std::fopen((dir + "/target.png").c_str(), "wb");
    std::fputs("target", target);
    std::fclose(target);
    std::vector<std::string> failing = {"dir.png", "link.png"};
    if (device) failing.push_back("full.png");
    std::map<std::string, std::string> before;
    std::string keys = "1<wait 1000>";
    for (const std::string& name : failing) {
        before[name] = describeNode(dir + "/" + name);
        keys += "<shot " + name + ">";
    }
    keys += "<shot good.png>L<wait 3000>L<Esc>";

    ProgramRun run = runProgram({"--headless", "--virtual-clock", "--keys=" + keys, "-LRUN.LOG"}, dir);
    EXPECT_EQ(run.status, EXIT_SHOT_FAILED) << run.err;
    for (const std::string& name : failing) {
        EXPECT_EQ(describeNode(dir + "/" + name), before[name]);
        EXPECT_NE(run.err.find("could not be saved to " + name), std::string::npos) << run.err;
    }
    EXPECT_EQ(readFile(dir + "/target.png"), "target") << "a link's target is never written";
    EXPECT_TRUE(isPng(dir + "/good.png")) << "the shots after a failed one are taken";
    std::vector<ScannedRecord> records = scanRecords(readFile(dir + "/RUN.LOG"));
    ASSERT_GE(records.size(), 2u) << "the instrument logs on after a failed shot";
    for (const ScannedRecord& r : records) EXPECT_TRUE(r.whole);
    if (!device) GTEST_SKIP() << "device nodes cannot be made here; the directory and the link were tried";
}

// A disk that fills up while the picture is written (a file-size limit in the child, smaller than any picture):
// the old picture stays whole, no temporary file is left, and the run ends with the status of a failed shot.
constexpr long SHOT_FILE_LIMIT = 100;

TEST(ShotFault, AFullDiskKeepsThePictureThatWasThere) {
    ScratchDir scratch;
    const std::string& dir = scratch.path;
    const std::string old = dir + "/shot.png";
    ASSERT_EQ(runProgram({"--headless", "--virtual-clock", "--keys=1<wait 500><shot shot.png><Esc>"}, dir).status, 0);
    const std::string picture = readFile(old);
    ASSERT_TRUE(isPng(old));
    pid_t pid = startProgram({"--headless", "--virtual-clock", "--keys=1<wait 500>F<wait 3000><shot shot.png><Esc>"}, dir,
                             SHOT_FILE_LIMIT);
    EXPECT_EQ(waitForProgram(pid), EXIT_SHOT_FAILED);
    EXPECT_TRUE(readFile(old) == picture) << "the old picture is not as it was";
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"shot.png"});
}

}  // namespace

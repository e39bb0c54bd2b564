// The one way a run ends: a key script used up in any of the program's waits (the model prompt, the main
// loop, a trigger that never fires, roll capture, the setup menu's page and line editor, the command shell)
// comes back out through the main loop and the shutdown, with status 0 and the run statistics reported once.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "support/run_program.h"

namespace {

struct EndCase {
    const char* where;
    const char* keys;
};

int statsLines(const std::string& err) {
    const std::regex line(R"((^|\n)sweeps=\d+ seconds=)");
    return static_cast<int>(std::distance(std::sregex_iterator(err.begin(), err.end(), line), std::sregex_iterator()));
}

TEST(RunEnd, KeysUsedUpInEveryWaitEndTheRunThroughTheShutdown) {
    const EndCase cases[] = {
        {"the model prompt", ""},
        {"the main loop", "1<wait 1500>"},
        {"a trigger that never fires", "10<Down><Down><Down><Left><wait 1500>"},
        {"roll capture", "1<wait 300>R<wait 800>"},
        {"the setup menu's page", "1<wait 300>M"},
        {"the key help page", "0<wait 300><F1>"},
        {"the setup menu's line editor", "1<wait 300>M1AB"},
        {"the command shell's line", "1<wait 300>M9touch RAN"},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.where);
        const std::string dir = makeTempDir();
        const ProgramRun run =
            runProgram({"--headless", "--virtual-clock", "--stats", std::string("--keys=") + c.keys}, dir);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(statsLines(run.err), c.keys[0] == '\0' ? 0 : 1) << run.err;
        // A shell line cut short by the end of the run is never run.
        EXPECT_FALSE(std::filesystem::exists(dir + "/RAN"));
        std::filesystem::remove_all(dir);
    }
}

TEST(RunEnd, AFinishedLineOfTheShellRunsBeforeTheRunEnds) {
    const std::string dir = makeTempDir();
    const ProgramRun run = runProgram({"--headless", "--virtual-clock", "--keys=1<wait 300>M9touch RAN<Enter>"}, dir);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(std::filesystem::exists(dir + "/RAN"));
    std::filesystem::remove_all(dir);
}

TEST(RunEnd, AGraphicsFailureHaltEndsWith255HoweverItsWaitEnds) {
    // The halt waits for a key; keys that run out there still leave a run whose screen never started.
    const std::string dir = makeTempDir();
    EXPECT_EQ(runProgram({"--headless", "--virtual-clock", "--adapter=none", "--keys=1"}, dir).status, 255);
    EXPECT_EQ(runProgram({"--headless", "--virtual-clock", "--adapter=none", "--keys=1x"}, dir).status, 255);
    std::filesystem::remove_all(dir);
}

}  // namespace

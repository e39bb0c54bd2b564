// --model answers the model prompt and --no-intro leaves the introduction out: a desktop entry or a script
// starts straight into the instrument.
#include <gtest/gtest.h>

#include <string>

#include "support/run_program.h"
#include "support/scratch_dir.h"

namespace {

// Runs the program under different command lines and judges it from outside, by exit status,
// printed text and screenshots. The first test pairs a run that types the model key with one that
// gets it from --model and expects no difference between them. The other two check what --no-intro
// takes away and which option spellings end the run early.
const std::string PROMPT = "\nPress 0 for the VANTIKO I demo, 1 for VANTIKO Ip demo \n";

TEST(ModelOption, AnsweringOnTheCommandLineIsTypingTheModelKey) {
    ScratchDir scratch;
    const std::string& dir = scratch.path;
    for (char model : {'0', '1'}) {
        std::string m(1, model);
        ProgramRun typed = runProgram({"--headless", "--virtual-clock", "--keys=" + m + "<wait 1500><shot typed" + m + ".png><Esc>"}, dir);
        ProgramRun given = runProgram({"--headless", "--virtual-clock", "--model=" + m, "--keys=<wait 1500><shot given" + m + ".png><Esc>"}, dir);
        EXPECT_EQ(typed.status, 0) << typed.err;
        EXPECT_EQ(given.status, 0) << given.err;
        EXPECT_EQ(given.out, typed.out);   // the introduction, the prompt and the answer as if typed
        EXPECT_NE(given.out.find(PROMPT + m), std::string::npos);
        std::string picture = readFile(dir + "/given" + m + ".png");
        EXPECT_FALSE(picture.empty());
        // EXPECT_TRUE on the comparison keeps a failure from printing both binary pictures, as
        // EXPECT_EQ would.
        EXPECT_TRUE(picture == readFile(dir + "/typed" + m + ".png")) << model;
    }
    // Shows that the model matters to the picture; the equalities above would hold even if it were
    // ignored.
    EXPECT_FALSE(readFile(dir + "/given0.png") == readFile(dir + "/given1.png"));
}

TEST(ModelOption, NoIntroLeavesTheIntroductionOutAndThePromptOnlyWhenItIsAsked) {
    ScratchDir scratch;
    const std::string& dir = scratch.path;
    ProgramRun quiet = runProgram({"--headless", "--virtual-clock", "--model=1", "--no-intro", "--keys=<wait 500><Esc>"}, dir);
    EXPECT_EQ(quiet.status, 0) << quiet.err;
    // rfind with position 0 can match only at the start, so nothing may be printed before the
    // delay line.
    EXPECT_EQ(quiet.out.rfind("\n Program delays for 1 seconds\n", 0), 0u) << quiet.out;
    EXPECT_EQ(quiet.out.find("This Demo Program"), std::string::npos);
    EXPECT_EQ(quiet.out.find("Press 0"), std::string::npos);

    ProgramRun asked = runProgram({"--headless", "--virtual-clock", "--no-intro", "--keys=1<wait 500><Esc>"}, dir);
    EXPECT_EQ(asked.status, 0) << asked.err;
    EXPECT_EQ(asked.out.rfind(PROMPT + "1\n Program delays", 0), 0u) << asked.out;
}

TEST(ModelOption, AModelOtherThan0Or1IsRefusedWithStatus2) {
    // In turn: a value out of range, an empty one, none at all, one too long, and a value for a
    // plain switch.
    for (const char* option : {"--model=2", "--model=", "--model", "--model=01", "--no-intro=1"}) {
        ProgramRun run = runProgram({"--headless", option});
        EXPECT_EQ(run.status, 2) << option;
        EXPECT_EQ(run.out.find("This Demo Program"), std::string::npos) << option;
        EXPECT_NE(run.err.find(option), std::string::npos) << run.err;
    }
}

}  // namespace

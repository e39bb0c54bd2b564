// Whole-program start-up and shutdown: the introduction, the model prompt, fatal failures and a scripted run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/startup.h"
#include "platform/keyqueue.h"
#include "state/state.h"
#include "support/run_program.h"

namespace {

// Checks how the program starts and stops, mostly by running it whole with a key script and
// looking at its status and output. This text is what a run must print first, up to the model
// prompt; the first test appends the typed key and the delay line to it. The model key test
// instead calls chooseModel in this process, feeding it through the key queue and reading the
// answer from the global state.
const char INTRODUCTION[] =
    "\nThis Demo Program operates the same way as the VANTIKO I Program.\n"
    "Several sample waveforms have been programmed in to provide action.\n"
    "Number Keys 5,6,7,8,9, and 0 allow you to select the waveforms.\n"
    "Keys 8,9, and 0 select sine wave, square wave and DC.\n"
    "The 5 key cycles through 10 frequencies ranging from 0.179Hz to 38kHz\n"
    "The 6 key cycles through 10 peak magnitudes ranging from 24mV to 27.5V\n"
    "The 7 key cycles through DC offset voltages from 0 Volts to 28 Volts \n"
    "The program starts with  5.1Hz, 6.2V peak, and 0.5V DC (offset) \n"
    "\nFrequencies (Hz) 0.179, 5.1, 91, 170, 240, 680, 1210, 9638, 19105, 38420\n"
    "\nDC (Volts) 0.0, 0.05, 0.15, 0.5, 1.0, 3.8, 5.2, 12.0, 18, 28\n"
    "\nYou may print out this screen now by pressing the <Prt Sc> key NOW."
    "\nPress 0 for the VANTIKO I demo, 1 for VANTIKO Ip demo \n";

TEST(Startup, ScriptedRunPrintsTheIntroductionTakesTheModelAndEndsWithStatus0) {
    std::string dir = makeTempDir();
    ProgramRun run = runProgram({"--headless", "--virtual-clock", "--keys=1"}, dir);
    EXPECT_EQ(run.status, 0) << run.err;
    std::string expected = std::string(INTRODUCTION) + "1" + "\n Program delays for 1 seconds\n" + "\n";
    // Only the beginning is compared, so the run may print more afterwards. Output shorter than
    // expected fails the comparison, since substr from 0 just returns what there is.
    EXPECT_EQ(run.out.substr(0, expected.size()), expected);
}

TEST(Startup, TheQuitKeyEndsTheMainLoopWithStatus0) {
    std::string dir = makeTempDir();
    ProgramRun run = runProgram({"--headless", "--virtual-clock", "--keys=0<wait 500><Esc><wait 500>q"}, dir);
    EXPECT_EQ(run.status, 0) << run.err;
}

TEST(Startup, ModelKeyChoosesTheModelAndItsTitle) {
    // Model and title do not go together for other keys: 2 and Esc (27) give model 0 but the title
    // that 1 gives.
    const struct {
        int key;
        int16_t model;
        const char* title;
    } cases[] = {
        {'0', 0, "  VANTIKO I "},
        {'1', 1, "  VANTIKO 1p"},
        {'2', 0, "  VANTIKO 1p"},
        {27, 0, "  VANTIKO 1p"},
    };
    for (const auto& c : cases) {
        // The state is global, so each case starts from power-on values; otherwise a model or
        // title left by the previous case could pass for this one's. The key has to be queued
        // before chooseModel asks for it.
        resetToPowerOn(state);
        queueKey(c.key);
        chooseModel();
        EXPECT_EQ(state.modelVariant, c.model) << c.key;
        EXPECT_STREQ(state.title, c.title) << c.key;
    }
}

TEST(Startup, GraphicsThatCannotStartEndTheProgramWithStatus255) {
    std::string dir = makeTempDir();
    // The 1 answers the model prompt and the space after it is the key that the halt message waits
    // for.
    ProgramRun run = runProgram({"--headless", "--virtual-clock", "--adapter=none", "--keys=1 "}, dir);
    EXPECT_EQ(run.status, 255);
    EXPECT_NE(run.out.find("Graphics error: "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Press any key to halt:"), std::string::npos) << run.out;
}

TEST(Startup, WithoutADisplayTheWindowRunTakesTheGraphicsErrorPath) {
    std::string saved[3];
    // With these unset SDL finds neither an X nor a Wayland display, nor a driver named in the
    // environment that could do without one.
    const char* names[3] = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    bool had[3];
    for (int i = 0; i < 3; i++) {
        const char* value = std::getenv(names[i]);
        // Kept apart from the value, so that a variable set to an empty string is restored as such
        // and an unset one stays unset.
        had[i] = value != nullptr;
        if (had[i]) saved[i] = value;
        unsetenv(names[i]);
    }
    ProgramRun run = runProgram({"--virtual-clock", "--keys=1 "}, makeTempDir());
    // The environment belongs to the whole test process, so it is put back before the results are
    // checked.
    for (int i = 0; i < 3; i++)
        if (had[i]) setenv(names[i], saved[i].c_str(), 1);
    EXPECT_EQ(run.status, 255);
    EXPECT_NE(run.out.find("This Demo Program"), std::string::npos);
    EXPECT_NE(run.out.find("Graphics error: "), std::string::npos) << run.out;
}

TEST(Startup, HelpAndVersionAnswerBeforeTheIntroduction) {
    ProgramRun help = runProgram({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("-Bn"), std::string::npos);
    EXPECT_EQ(help.out.find("This Demo Program"), std::string::npos);
    ProgramRun version = runProgram({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("vantiko ", 0), 0u);
}

TEST(Startup, AnUnknownLongOptionIsRefusedWithStatus2) {
    ProgramRun run = runProgram({"--frobnicate"});
    EXPECT_EQ(run.status, 2);
    EXPECT_FALSE(run.err.empty());
    EXPECT_EQ(run.out.find("This Demo Program"), std::string::npos);
}

TEST(Startup, AMalformedKeyScriptIsRefusedWithStatus2) {
    ProgramRun run = runProgram({"--headless", "--keys=1<Bogus>"});
    EXPECT_EQ(run.status, 2);
    // The 1 is the first character of the script, so the bad key name begins at the second.
    EXPECT_NE(run.err.find("2"), std::string::npos) << run.err;  // names the position of the fault
}

}  // namespace

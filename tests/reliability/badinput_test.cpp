// Bad input where it enters: configurations and logs whose values lie outside every range, loaded and then
// used by sweeps, spectra and the log view; the command shell given a line full of the shell's and the
// formatter's own characters; key-script waits without their number.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "core/instrument_fixture.h"
#include "files/config.h"
#include "files/logwriter.h"
#include "platform/keyscript.h"
#include "ui/configload.h"

namespace {

// The configuration record of the initial settings with some of its lines replaced.
std::string doctoredConfiguration(const std::vector<std::pair<std::string, std::string>>& changes) {
    std::string text = readFile(std::string(VANTIKO_SOURCE_DIR) + "/tests/files/golden/config_initial.cfg");
    for (const auto& [from, to] : changes) {
        size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
    }
    return text;
}

class HostileSettings : public InstrumentTest {
protected:
    void SetUp() override { startInstrument(MODEL_IP); }

    void writeFile(const std::string& name, const std::string& bytes) {
        std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
    }

    // Every setting that indexes a table or a buffer is within its range.
    void expectSettingsInRange() {
        EXPECT_GE(state.timeScale, 0);
        EXPECT_LE(state.timeScale, state.maxTimeScale);
        EXPECT_GE(state.voltScale, 0);
        EXPECT_LT(state.voltScale, VOLT_SCALE_COUNT);
        EXPECT_GE(state.triggerMode, TRIGGER_OFF);
        EXPECT_LE(state.triggerMode, TRIGGER_EXTERNAL_FALLING);
        EXPECT_GE(state.sweepDivisions, 10);
        EXPECT_LE(state.sweepDivisions, state.maxDivisions);
        EXPECT_GE(state.sweepSamples, 1);
        EXPECT_LE(state.sweepSamples, state.bufferSize);
        EXPECT_GE(state.probeFactor, 1);
        EXPECT_GE(state.vertOffset, -137);
        EXPECT_LE(state.vertOffset, 136);
    }

    // Runs n more sweeps; the limit (a millisecond of program time a pass) only keeps a stall from hanging.
    void expectSweeps(uint32_t n) {
        const uint32_t target = runStats.completedSweeps + n;
        runSweeps(target, 6000000);
        EXPECT_EQ(runStats.completedSweeps, target) << "the sweeps stalled";
    }
};

// Each configuration holds values that the instrument's ranges refuse; once loaded they are brought into
// range, and sweeps of both views run on them.
TEST_F(HostileSettings, ConfigurationsOutsideEveryRangeLoadAndRun) {
    const std::vector<std::pair<std::string, std::string>> cases[] = {
        // The shortest sweep over the most divisions, on the fastest time base.
        {{"   500, # samples in sweep ", "     1, # samples in sweep "},
         {"    10, # divisions in sweep ", " 32000, # divisions in sweep "},
         {"     9, time scale #", "    99, time scale #"}},
        // The longest sweep there is room for, triggered on the rising edge, after the longest delay.
        {{"   500, # samples in sweep ", " 32767, # samples in sweep "},
         {"     9, time scale #", "    15, time scale #"},
         {"     0, trigger mode #", "     1, trigger mode #"},
         {"     0, delay time in ms ", " 32767, delay time in ms "}},
        // Every number below its range.
        {{"     0, trigger mode #", "    -3, trigger mode #"},
         {"     0, trigger level ", "-32768, trigger level "},
         {"     9, time scale #", "    17, time scale #"},
         {"     0, volt scale #", "    -2, volt scale #"},
         {"     0, ac/dc mode #", "    -1, ac/dc mode #"},
         {"    10, # divisions in sweep ", "    -7, # divisions in sweep "},
         {"   500, # samples in sweep ", "  -500, # samples in sweep "},
         {"     0, delay time in ms ", "-32768, delay time in ms "},
         {"   1, Probe X", "  -5, Probe X"},
         {"    0.000, Offset Voltage Setting", "-1e39, Offset Voltage Setting"},
         {"   0, Vert. Offset", "-30000, Vert. Offset"}},
        // A slow time base with the largest probe, range, offsets and DC coupling.
        {{"     9, time scale #", "     4, time scale #"},
         {"     0, volt scale #", "     7, volt scale #"},
         {"     0, ac/dc mode #", "     1, ac/dc mode #"},
         {"   1, Probe X", "32767, Probe X"},
         {"    0.000, Offset Voltage Setting", "  1e38, Offset Voltage Setting"},
         {"   0, Vert. Offset", " 30000, Vert. Offset"}},
        // Numbers that are not numbers.
        {{"     9, time scale #", "  nan, time scale #"},
         {"   500, # samples in sweep ", "0x7fff, # samples in sweep "},
         {"     0, delay time in ms ", "  inf, delay time in ms "},
         {"    0.000, Offset Voltage Setting", "  nan, Offset Voltage Setting"}},
    };
    const std::string initial = doctoredConfiguration({});
    for (size_t i = 0; i < std::size(cases); i++) {
        SCOPED_TRACE(i);
        writeFile("HOSTILE.CFG", doctoredConfiguration(cases[i]));
        ASSERT_EQ(loadConfiguration("HOSTILE"), 0);
        expectSettingsInRange();
        EXPECT_TRUE(std::isfinite(state.offsetVoltage));
        expectSweeps(2);
        press('F');
        expectSweeps(2);
        EXPECT_EQ(state.spectrumMode, 1);
        press('F');
        expectSweeps(1);
        EXPECT_EQ(state.spectrumMode, 0);
        writeFile("INITIAL.CFG", initial);
        ASSERT_EQ(loadConfiguration("INITIAL"), 0);
    }
}

// A log of records with such values, written as the files of another program might be, shown in log view
// mode record by record, both ways; after it the instrument sweeps on its own settings again.
TEST_F(HostileSettings, RecordsOutsideEveryRangeAreShownAndLeaveTheSettingsAsTheyWere) {
    const std::string record = readFile(std::string(VANTIKO_SOURCE_DIR) + "/tests/files/golden/signal_initial.rec");
    auto doctored = [&record](const std::vector<std::pair<std::string, std::string>>& changes) {
        std::string text = record;
        for (const auto& [from, to] : changes) {
            size_t at = text.find(from);
            EXPECT_NE(at, std::string::npos) << from;
            if (at != std::string::npos) text.replace(at, from.size(), to);
        }
        return text;
    };
    writeFile("WILD.LOG",
              doctored({{"   500, # samples in sweep ", " 32767, # samples in sweep "},
                        {"     0, volt scale #", "    77, volt scale #"}}) +
                  doctored({{"size= 500, 0000010000", "size= 500, 0000000000"},   // zero volts a division
                            {"     9, time scale #", "  -999, time scale #"},
                            {"   0, Vert. Offset", "-30000, Vert. Offset"}}) +
                  doctored({{"   500, # samples in sweep ", "    -1, # samples in sweep "},
                            {"    10, # divisions in sweep ", "  9999, # divisions in sweep "},
                            {"   1, Probe X", "   0, Probe X"}}) +
                  doctored({{"SO, 00001", "SS, 00004"}}));   // a spectrum record of 500 sample lines
    std::strcpy(state.viewFileName, "WILD.LOG");
    const int16_t timeScale = state.timeScale, voltScale = state.voltScale, divisions = state.sweepDivisions;
    press('V');
    ASSERT_EQ(state.viewCount, 4);
    expectSettingsInRange();
    for (int i = 0; i < 3; i++) {
        press('+');
        expectSettingsInRange();
    }
    EXPECT_EQ(state.viewIndex, 3);
    for (int i = 0; i < 3; i++) {
        press('-');
        expectSettingsInRange();
    }
    press('V');
    EXPECT_EQ(state.timeScale, timeScale);
    EXPECT_EQ(state.voltScale, voltScale);
    EXPECT_EQ(state.sweepDivisions, divisions);
    press(' ');
    expectSweeps(2);
}

// The command shell runs the line as typed: quotes, expansions, globs, escapes and the formatter's percent
// signs reach the system's shell exactly, so the program's shell does what the system's shell does with it.
TEST(CommandShell, RunsExactlyTheLineTyped) {
    const std::string line = R"line(printf '[%s]' "%s%n%d" '%%' "$((6*7))" 'a  b' \\x *.none "$(echo sub)" > shell.out)line";
    std::string script = "1<wait 1500>M9";
    for (char c : line) script += c == '<' ? std::string("<lt>") : std::string(1, c);
    script += "<Enter>EXIT<Enter>0<Esc>";
    const std::string viaProgram = makeTempDir();
    ProgramRun run = runProgram({"--headless", "--virtual-clock", "--keys=" + script}, viaProgram);
    ASSERT_EQ(run.status, 0) << run.err;

    const std::string viaShell = makeTempDir();
    const std::string direct = "cd '" + viaShell + "' && " + line;
    ASSERT_EQ(std::system(direct.c_str()), 0);
    const std::string expected = readFile(viaShell + "/shell.out");
    ASSERT_EQ(expected, "[%s%n%d][%%][42][a  b][\\x][*.none][sub]");
    EXPECT_EQ(readFile(viaProgram + "/shell.out"), expected);
    std::filesystem::remove_all(viaProgram);
    std::filesystem::remove_all(viaShell);
}

// A wait names its milliseconds after exactly one blank; without them it is refused, not taken as no wait.
TEST(KeyScriptWaits, AWaitWithoutItsNumberIsRefused) {
    const struct {
        const char* text;
        int result;
    } cases[] = {{"<wait >", -1}, {"<wait 5 >", -1}, {"<wait 0>", 0}, {"<WAIT 7>", 0}};
    for (const auto& c : cases) {
        KeyScript script;
        KeyScriptError error;
        EXPECT_EQ(parseKeyScript(c.text, std::strlen(c.text), false, &script, &error), c.result) << c.text;
        EXPECT_EQ(script.steps.size(), c.result == 0 ? 1u : 0u) << c.text;
    }
}

}  // namespace

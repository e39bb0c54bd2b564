// Configuration files: the ".CFG" name, the SS and SO kinds, the settings that come back and those that
// stay, refused and missing files, and values out of range.
#include <cstring>

#include "display/readouts.h"
#include "files/config.h"
#include "files/files_fixture.h"
#include "platform/textfile.h"
#include "support/scratch_nodes.h"
#include "ui/configload.h"
#include "ui/recordview.h"

namespace {

// Most tests save a configuration or write a doctored one, change the state, load the file and
// compare. Settings gathers what a load may change, so one comparison covers it all; the readouts
// and device fields are checked one by one.
class ConfigTest : public ScreenFilesTest {
protected:
    // The settings a configuration restores, in one comparable record.
    struct Settings {
        // settings() fills these by position. Most share one type, so a field moved here but not
        // there would compile and compare the wrong values.
        int16_t spectrumMode, triggerMode, triggerLevel, timeScale, voltScale, couplingMode, sweepDivisions,
            sweepSamples;
        uint16_t triggerDelay;
        int16_t probeFactor, vertOffset;
        float offsetVoltage;
        // Compares the float exactly, so an expected value must first be rounded the way the file
        // rounds it.
        bool operator==(const Settings&) const = default;
    };
    static Settings settings() {
        return {state.spectrumMode, state.triggerMode, state.triggerLevel, state.timeScale, state.voltScale,
                state.couplingMode, state.sweepDivisions, state.sweepSamples, state.triggerDelay,
                state.probeFactor, state.vertOffset, state.offsetVoltage};
    }

    // The golden configuration with one line's text replaced.
    static std::string doctored(std::initializer_list<std::pair<const char*, const char*>> changes) {
        std::string text = golden("config_initial.cfg");
        // The changes apply in turn to the text as already changed, each to the first match only.
        // A text that is not found fails the test and leaves the file as it was.
        for (const auto& [from, to] : changes) {
            size_t at = text.find(from);
            EXPECT_NE(at, std::string::npos) << from;
            if (at != std::string::npos) text.replace(at, strlen(from), to);
        }
        return text;
    }
};

TEST_F(ConfigTest, SavedNamesAlwaysTakeTheCfgExtension) {
    // Saving does not create directories, so the one for DATA/BENCH.A has to exist.
    std::filesystem::create_directory("DATA");
    struct Case {
        const char* name;
        const char* saved;
    };
    // What follows the dot is replaced, even when it is empty as in "run.", and the case of the
    // name is kept.
    const Case cases[] = {{"SETUP", "SETUP.CFG"}, {"SETUP.TXT", "SETUP.CFG"}, {"run.", "run.CFG"}, {"DATA/BENCH.A", "DATA/BENCH.CFG"}};
    for (const Case& c : cases) {
        EXPECT_EQ(saveConfiguration(c.name), 0) << c.name;
        EXPECT_STREQ(configFiles.saveName, c.saved);
        expectGolden(c.saved, "config_initial.cfg");
    }
    // Only the top level is listed, so BENCH.CFG shows up as its directory DATA.
    EXPECT_EQ(filesHere(), (std::vector<std::string>{"DATA", "SETUP.CFG", "run.CFG"}));
    // The name offered for the next save is the one rebuilt; saving under it again is the same file.
    EXPECT_EQ(saveConfiguration(configFiles.saveName), 0);
    EXPECT_STREQ(configFiles.saveName, "DATA/BENCH.CFG");
    EXPECT_STREQ(configFiles.loadName, "VNTKCFG");   // loading and saving keep names of their own
}

TEST_F(ConfigTest, KindFollowsTheViewOnSavingAndSetsItOnLoading) {
    state.spectrumMode = 1;
    ASSERT_EQ(saveConfiguration("SPEC"), 0);
    state.spectrumMode = 0;
    ASSERT_EQ(saveConfiguration("SIG"), 0);
    // The second line of the file opens with the kind: SS when saved from the spectrum view, SO
    // from the signal view.
    EXPECT_EQ(readLines("SPEC.CFG")[1].substr(0, 9), "SS, 00000");
    EXPECT_EQ(readLines("SIG.CFG")[1].substr(0, 9), "SO, 00000");

    // The view is 0 here and 1 before the next load, so each load has to change it to pass.
    ASSERT_EQ(loadConfiguration("SPEC"), 0);
    EXPECT_EQ(state.spectrumMode, 1);
    EXPECT_STREQ(configFiles.loadName, "SPEC.CFG");
    ASSERT_EQ(loadConfiguration("SIG.CFG"), 0);
    EXPECT_EQ(state.spectrumMode, 0);
}

TEST_F(ConfigTest, LoadingRestoresTheSettingsAndLeavesTheRest) {
    state.timeScale = 15;
    state.voltScale = 6;
    state.triggerMode = TRIGGER_EXTERNAL_RISING;
    state.triggerLevel = -40;
    state.couplingMode = COUPLING_DC;
    state.sweepDivisions = 20;
    state.sweepSamples = 1000;
    state.triggerDelay = 250;
    state.probeFactor = 10;
    state.offsetVoltage = 1.23456f;
    state.vertOffset = -37;
    ASSERT_EQ(saveConfiguration("BENCH"), 0);
    Settings saved = settings();
    // 1.23456 is written as 1.235, and the exact comparison below needs the value that was read
    // back.
    saved.offsetVoltage = 1.235f;   // three decimals are written

    // Wipes the saved settings so that what returns can only come from the file. The reset also
    // clears the model and the sample buffer, which are put back by hand.
    resetToPowerOn(state);
    state.modelVariant = MODEL_IP;
    state.sampleBufferPtr = samples.data();
    // From here to the title, values a load must leave alone, except viewLocation, which it
    // returns to 0.
    state.viewLocation = 4;
    state.holdTimeMs = 500;
    state.dspMode = DSP_X4;
    state.vRms = 9.0f;
    strcpy(state.title, "  OTHER");
    ASSERT_EQ(loadConfiguration("BENCH"), 0);
    EXPECT_TRUE(settings() == saved);
    EXPECT_FLOAT_EQ(state.offsetVoltage, 1.235f);
    EXPECT_EQ(state.vertOffset, -37);
    EXPECT_EQ(state.viewLocation, 0);
    EXPECT_EQ(state.holdTimeMs, 500);
    EXPECT_EQ(state.dspMode, DSP_X4);
    EXPECT_FLOAT_EQ(state.vRms, 9.0f);
    EXPECT_STREQ(state.title, "  OTHER");
    // Shown and handed to the device.
    EXPECT_STREQ(readoutBand.text[READOUT_VOLTS], " 100");
    EXPECT_STREQ(readoutBand.labels[READOUT_VOLTS].text, "mV/Div");
    EXPECT_STREQ(readoutBand.text[READOUT_TRIGGER_LEVEL], " -40");
    EXPECT_STREQ(readoutBand.labels[READOUT_TRIGGER_MODE].text, "Ext. Trigger + ");
    // The hold time, like the sweep mode below, is not restored from the file; its readout shows
    // the value the state kept.
    EXPECT_STREQ(readoutBand.text[READOUT_HOLD_TIME], " 500");
    EXPECT_STREQ(readoutBand.text[READOUT_VERT_POSITION], " -37");
    EXPECT_STREQ(readoutBand.labels[READOUT_COUPLING].text, "DC");
    EXPECT_STREQ(readoutBand.labels[READOUT_SWEEP_MODE].text, "DSP   X4");
    // These last three are not among the Settings; they follow from applying the loaded values.
    EXPECT_EQ(state.dcOffsetOn, 1);
    EXPECT_EQ(state.deviceTriggerMode, TRIGGER_EXTERNAL_RISING);
    EXPECT_EQ(state.timeDivisor, 4);
}

TEST_F(ConfigTest, DelaysBeyondSignedSixteenBitsComeBackFromAConfigurationAndALog) {
    const struct {
        // The delay is unsigned but printed as a signed 16-bit number: 40000 - 65536 = -25536 and
        // 65000 - 65536 = -536. Reading has to undo this.
        uint16_t delay;
        const char* line;   // as the format prints it
    } cases[] = {{40000, "-25536, delay time in ms "}, {65000, " -536, delay time in ms "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delay);
        state.triggerDelay = c.delay;
        ASSERT_EQ(saveConfiguration("DELAY"), 0);
        EXPECT_EQ(readLines("DELAY.CFG")[10], std::string(" ") + c.line);
        ASSERT_EQ(setLogFileName("DELAY.LOG"), 0);
        countLogRecords();
        ASSERT_EQ(openLogFile(), 0);
        ASSERT_EQ(writeSignalRecord(), 0);
        closeLogFile();

        // Zeroed before each read so that a delay left over from the save cannot pass for a loaded
        // one.
        state.triggerDelay = 0;
        ASSERT_EQ(loadConfiguration("DELAY"), 0);
        EXPECT_EQ(state.triggerDelay, c.delay);

        state.triggerDelay = 0;
        ASSERT_EQ(setViewFileName("DELAY.LOG"), 0);
        // Both cases use the same log name, so the record just written is the last one, and
        // records are numbered from 0 here.
        const int16_t last = static_cast<int16_t>(countViewRecords() - 1);
        ASSERT_EQ(openViewFile(last), 0);
        ASSERT_EQ(readViewRecord(last, samples.data()), 0);
        EXPECT_EQ(state.triggerDelay, c.delay);
        closeViewFile();
    }
}

TEST_F(ConfigTest, AMissingFileChangesNothing) {
    // Compares the state byte by byte, so a change to a field that Settings does not cover shows
    // as well.
    std::string before(reinterpret_cast<const char*>(&state), sizeof state);
    EXPECT_EQ(loadConfiguration("NOWHERE"), -1);
    EXPECT_TRUE(std::string(reinterpret_cast<const char*>(&state), sizeof state) == before);
    // The name is taken over, extension included, even though the load failed.
    EXPECT_STREQ(configFiles.loadName, "NOWHERE.CFG");
    EXPECT_EQ(loadConfiguration(std::string(80, 'C').c_str()), -1);
    EXPECT_EQ(loadConfiguration(""), -1);   // ".CFG" names no file
}

TEST_F(ConfigTest, AHeaderOfAnotherKindOrCutShortChangesNoSetting) {
    // An unknown kind, text that is no header, a file cut after 200 bytes and an empty file. The
    // doctored time scale 12 would show up if a load went on past a bad header.
    const std::string files[] = {
        doctored({{"SO, 00000", "SX, 00000"}, {"     9, time scale #", "    12, time scale #"}}),
        "no header here\r\n     3\r\n",
        doctored({{"     9, time scale #", "    12, time scale #"}}).substr(0, 200),
        "",
    };
    state.timeScale = 14;
    state.triggerLevel = 5;
    Settings before = settings();
    for (const std::string& file : files) {
        writeBytes("ODD.CFG", file);
        // Zero although nothing was taken from the file: these files could be opened, and -1
        // answers a missing file or an unusable name.
        EXPECT_EQ(loadConfiguration("ODD"), 0);
        EXPECT_TRUE(settings() == before);
        EXPECT_STREQ(readoutBand.text[READOUT_TRIGGER_LEVEL], "   5");   // the current settings are applied again
    }
}

TEST_F(ConfigTest, LoadedValuesAreKeptWithinTheirRanges) {
    // The upper limits for time scale and divisions come from the state, so they are set before
    // the load: 40 becomes 17 and 5000 becomes 340.
    state.maxTimeScale = 17;
    state.maxDivisions = 340;
    writeBytes("WILD.CFG", doctored({{"     0, trigger mode #", "    77, trigger mode #"},
                                     {"     0, trigger level ", "  -999, trigger level "},
                                     {"     9, time scale #", "    40, time scale #"},
                                     {"     0, volt scale #", "    -2, volt scale #"},
                                     {"     0, ac/dc mode #", "     9, ac/dc mode #"},
                                     {"    10, # divisions in sweep ", "  5000, # divisions in sweep "},
                                     {"   500, # samples in sweep ", " 30000, # samples in sweep "},
                                     {"   1, Probe X", "   0, Probe X"},
                                     {"   0, Vert. Offset", "-9000, Vert. Offset"}}));
    ASSERT_EQ(loadConfiguration("WILD"), 0);
    EXPECT_EQ(state.triggerMode, TRIGGER_EXTERNAL_FALLING);
    EXPECT_EQ(state.triggerLevel, -100);
    EXPECT_EQ(state.timeScale, 17);
    EXPECT_EQ(state.voltScale, 0);
    EXPECT_EQ(state.couplingMode, COUPLING_DC);
    EXPECT_EQ(state.sweepDivisions, 340);
    // 30000 is cut to 50 samples for each of the 340 divisions: 340 * 50 = 17000.
    EXPECT_EQ(state.sweepSamples, 17000);
    // A probe factor of 0 is raised to 1, the lowest allowed.
    EXPECT_EQ(state.probeFactor, 1);
    EXPECT_EQ(state.vertOffset, -137);
}

TEST_F(ConfigTest, SavingReportsNamesAndFilesThatCannotBeUsed) {
    EXPECT_EQ(saveConfiguration(""), -1);
    EXPECT_EQ(saveConfiguration(std::string(80, 'S').c_str()), -1);
    EXPECT_EQ(saveConfiguration("NODIR/SETUP"), -1);   // cannot be created: a failure, not a save
    EXPECT_EQ(saveConfiguration("SET*"), -1);
    // The refused saves leave nothing behind, not even a temporary or empty file.
    EXPECT_TRUE(filesHere().empty());
}

TEST_F(ConfigTest, OnlyTheFirstRecordOfALogLoads) {
    // The log gets a .CFG name because loadConfiguration puts that extension on whatever name it
    // is given.
    ASSERT_EQ(setLogFileName("RUN.CFG"), 0);
    ASSERT_EQ(openLogFile(), 0);
    state.timeScale = 12;
    ASSERT_EQ(writeSignalRecord(), 0);
    state.timeScale = 16;
    ASSERT_EQ(writeSignalRecord(), 0);
    closeLogFile();
    // Three different values tell the outcomes apart: 12 for the first record, 16 for the last and
    // 9 for nothing loaded.
    state.timeScale = 9;
    ASSERT_EQ(loadConfiguration("RUN"), 0);
    EXPECT_EQ(state.timeScale, 12);
    EXPECT_EQ(configFiles.header.recordNumber, 1);
}

TEST_F(ConfigTest, AConfigurationCopiedInLowerCaseIsFoundAndReplaced) {
    state.timeScale = 13;
    writeBytes("setup.cfg", "");
    ASSERT_EQ(saveConfiguration("SETUP"), 0);
    // The save found the lower-case file despite the case of the name and kept its spelling
    // instead of adding a SETUP.CFG beside it.
    EXPECT_EQ(filesHere(), (std::vector<std::string>{"setup.cfg"}));
    state.timeScale = 9;
    ASSERT_EQ(loadConfiguration("Setup"), 0);
    EXPECT_EQ(state.timeScale, 13);
}

// A save goes to a new file that takes the old one's place only when complete: a full disk keeps the old
// configuration, and a link, a directory or a device under the name is never written through or replaced.
TEST_F(ConfigTest, ASaveThatFailsKeepsTheOldFileAndNothingButAFileIsReplaced) {
    state.timeScale = 13;
    ASSERT_EQ(saveConfiguration("SETUP"), 0);
    const std::string old = readBytes("SETUP.CFG");
    // Differs from the saved 13, so a save that got through would change the bytes compared below.
    state.timeScale = 9;
    setTextFileWriteFault(200);
    EXPECT_EQ(saveConfiguration("SETUP"), -1);
    // The fault must be off again before the saves below, or they would fail because of it and
    // prove nothing about links, directories and devices.
    setTextFileWriteFault(-1);
    EXPECT_EQ(readBytes("SETUP.CFG"), old);
    EXPECT_EQ(filesHere(), (std::vector<std::string>{"SETUP.CFG"}));

    ASSERT_EQ(symlink("SETUP.CFG", "LINK.CFG"), 0);
    std::filesystem::create_directory("DIR.CFG");
    // Creating a device node usually needs privileges. Where it fails, the FULL case is skipped
    // and one file fewer is expected at the end.
    const bool device = makeMemoryDeviceNode("FULL.CFG", DEVICE_MINOR_FULL);
    for (const char* name : {"LINK", "DIR", "FULL"}) {
        const std::string file = std::string(name) + ".CFG";
        if (file == "FULL.CFG" && !device) continue;
        const std::string before = describeNode(file);
        EXPECT_EQ(saveConfiguration(name), -1) << before;
        // The node itself must be unchanged, so a link replaced by a regular file would be noticed
        // too.
        EXPECT_EQ(describeNode(file), before);
    }
    EXPECT_EQ(readBytes("SETUP.CFG"), old) << "the link's target is not written";
    // SETUP.CFG, LINK.CFG and DIR.CFG make three, and the device node, if it was made, a fourth.
    EXPECT_EQ(filesHere().size(), device ? 4u : 3u) << "no temporary file is left";
}

}  // namespace

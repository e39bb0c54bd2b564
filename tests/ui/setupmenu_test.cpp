// The setup menu driven by typed keys: the line editor, every item's limits, file names, configurations and
// the command shell.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "display/cursors.h"
#include "display/panel.h"
#include "display/readoutarea.h"
#include "display/screen.h"
#include "display/text.h"
#include "files/config.h"
#include "files/logviewer.h"
#include "files/logwriter.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/options.h"
#include "platform/textscreen.h"
#include "state/state.h"
#include "support/headless.h"
#include "support/run_program.h"
#include "ui/setupmenu.h"

namespace {

namespace fs = std::filesystem;

// A model 1 screen on the VGA adapter, headless, set up as start-up sets it up; tests that touch files work
// in a directory of their own.
class SetupMenuTest : public ::testing::Test {
protected:
    PlatformOptions savedOptions = platformOptions;
    fs::path savedDirectory = fs::current_path();

    void SetUp() override {
        resetKeyboard();
        openDisplay("vga", MODEL_IP);
        setupCursorPanel();
        setupReadoutArea();
        initSetupMenu();
        setupParameterPanel();
    }

    void TearDown() override {
        resetKeyboard();
        closeGraphics();
        fs::current_path(savedDirectory);
        platformOptions = savedOptions;
    }

    static void enterTempDirectory() {
        fs::current_path(makeTempDir());
    }

    // Runs the menu on a key script, which must end with the key 0 that leaves it.
    static void runMenu(const char* keys) {
        ASSERT_EQ(playKeys(keys), 0) << keys;
        runSetupMenu();
    }

    static std::string repeated(char c, size_t count) {
        return std::string(count, c);
    }
};

// Every item's editor, filled to one below its limit and typed past it, then left with Esc: the edited copy
// holds the longest text the item takes, and the setting keeps its old value.
TEST_F(SetupMenuTest, EachItemTakesTextsUpToItsLengthAndEscKeepsTheOldValue) {
    const struct {
        char key;
        char* text;
        size_t size;
        size_t longest;
        bool reformatted;   // a panel text, formatted anew from its setting when the menu closes
    } cases[] = {
        {'1', state.title, sizeof state.title, 17, false},
        {'2', state.footer, sizeof state.footer, 132, false},
        {'3', state.logFileName, sizeof state.logFileName, 14, false},
        {'4', state.viewFileName, sizeof state.viewFileName, 14, false},
        {'5', parameterPanel.text[0], sizeof parameterPanel.text[0], 11, true},
        {'6', parameterPanel.text[1], sizeof parameterPanel.text[1], 11, true},
        {'7', parameterPanel.delayText, sizeof parameterPanel.delayText, 11, true},
        {'8', parameterPanel.text[4], sizeof parameterPanel.text[4], 11, true},
        {'L', configFiles.loadName, sizeof configFiles.loadName, 14, false},
        {'s', configFiles.saveName, sizeof configFiles.saveName, 14, false},
    };
    for (const auto& c : cases) {
        std::string old = repeated('x', c.longest - 1);
        std::snprintf(c.text, c.size, "%s", old.c_str());
        std::string keys = std::string(1, c.key) + "ABC<Esc>0";
        runMenu(keys.c_str());
        EXPECT_EQ(std::string(setupMenu.editBuffer), old + "A") << c.key;
        if (!c.reformatted) {
            EXPECT_EQ(std::string(c.text), old) << c.key;
        }
    }
    EXPECT_EQ(state.sweepDivisions, 10);
    EXPECT_EQ(state.triggerDelay, 0);
    EXPECT_EQ(state.offsetVoltage, 0.0f);
}

TEST_F(SetupMenuTest, TheLineEditorTypesAndRubsOutAtTheEnd) {
    const std::string sixteen = repeated('t', 16);
    const struct {
        const char* start;
        const char* keys;
        const char* title;
    } cases[] = {
        {"", "1<Bksp>A<Enter>0", "A"},                      // Backspace on an empty line does nothing
        {"AB", "1<Bksp><Bksp><Bksp>C<Enter>0", "C"},        // and stops at the start
        {"Scope", "1<Bksp>e 2<Enter>0", "Scope 2"},
        {"Scope", "1<Left><Home><Del>!<Enter>0", "Scope!"},  // extended keys do nothing in the editor
        {"Scope", "1\x7f\t<Enter>0", "Scope"},               // nor do Delete and control codes
        {"Scope", "1<Bksp>XYZ<Esc>0", "Scope"},
        {sixteen.c_str(), "1YZ<Enter>0", nullptr},  // the 17th is taken, the 18th refused
    };
    for (const auto& c : cases) {
        std::snprintf(state.title, sizeof state.title, "%s", c.start);
        std::string expected = c.title != nullptr ? c.title : std::string(c.start) + "Y";
        runMenu(c.keys);
        EXPECT_EQ(std::string(state.title), expected) << c.keys;
    }
}

TEST_F(SetupMenuTest, ExtendedKeysOnThePageAreIgnored) {
    std::snprintf(state.title, sizeof state.title, "Scope");
    // Up is 0 and 72: the 72 must not be taken as a key of the page, nor Right's 77 ('M').
    runMenu("<Up><Right><F1>1!<Enter><Down>0");
    EXPECT_STREQ(state.title, "Scope!");
}

TEST_F(SetupMenuTest, DivisionsWithinTenToTheBufferAndTheLocationFollows) {
    ASSERT_EQ(state.maxDivisions, 340);
    const struct {
        int16_t divisions, location;
        const char* text;
        int16_t newDivisions, newLocation, newSamples;
    } cases[] = {
        {10, 0, "9", 10, 0, 500},      {20, 3, "10", 10, 0, 500},    {10, 0, "340", 340, 0, 17000},
        {10, 0, "341", 10, 0, 500},    {30, 5, "12", 12, 2, 600},    {30, 1, "12", 12, 1, 600},
        {20, 0, "abc", 20, 0, 1000},   {20, 0, "65546", 10, 0, 500},  // 65546 is 10 in 16 bits
    };
    for (const auto& c : cases) {
        state.sweepDivisions = c.divisions;
        state.sweepSamples = static_cast<int16_t>(c.divisions * 50);
        state.viewLocation = c.location;
        parameterPanel.text[0][0] = 0;
        std::string keys = std::string("5") + c.text + "<Enter>0";
        runMenu(keys.c_str());
        EXPECT_EQ(state.sweepDivisions, c.newDivisions) << c.text;
        EXPECT_EQ(state.viewLocation, c.newLocation) << c.text;
        EXPECT_EQ(state.sweepSamples, c.newSamples) << c.text;
    }
}

TEST_F(SetupMenuTest, LocationWithinTheSweep) {
    const struct {
        const char* text;
        int16_t location;
    } cases[] = {{"-1", 4}, {"10", 10}, {"11", 4}, {"0", 0}, {"x", 4}};
    for (const auto& c : cases) {
        state.sweepDivisions = 20;
        state.viewLocation = 4;
        parameterPanel.text[1][0] = 0;
        std::string keys = std::string("6") + c.text + "<Enter>0";
        runMenu(keys.c_str());
        EXPECT_EQ(state.viewLocation, c.location) << c.text;
    }
}

TEST_F(SetupMenuTest, DelayInSecondsBecomesSamplesOfTheSinglePrecisionInterval) {
    const struct {
        int16_t timeScale;
        const char* text;
        uint16_t delay;
    } cases[] = {
        {1, "10", 10},       // 50 s/div, 1 s a sample
        {9, "1", 499},       // 100 ms/div: 0.002 in single precision lies a little above, so 499.99... is cut
        {9, "0", 7},         // no delay of zero samples
        {9, "0.001", 7},     // half a sample
        {9, "131.069", 65534},
        {9, "131.07", 7},    // 65535 samples: one too many
        {9, "-1", 7},
        {9, "1e30", 7},
        {9, "nan", 7},
        {16, "0.0001", 10},  // 500 us/div, 10 us a sample
    };
    for (const auto& c : cases) {
        state.timeScale = c.timeScale;
        state.triggerDelay = 7;
        parameterPanel.delayText[0] = 0;
        std::string keys = std::string("7") + c.text + "<Enter>0";
        runMenu(keys.c_str());
        EXPECT_EQ(static_cast<uint16_t>(state.triggerDelay), c.delay) << c.timeScale << " " << c.text;
    }
}

TEST_F(SetupMenuTest, OffsetVoltageWithinAThousandVolts) {
    const struct {
        const char* text;
        float volts;
    } cases[] = {{"1000", 1000.0f}, {"-1000", -1000.0f}, {"1001", 0.25f}, {"-1001", 0.25f},
                 {"1000.1", 0.25f}, {"-0.5", -0.5f}, {"abc", 0.25f}, {"nan", 0.25f}};
    for (const auto& c : cases) {
        state.offsetVoltage = 0.25f;
        parameterPanel.text[4][0] = 0;
        std::string keys = std::string("8") + c.text + "<Enter>0";
        runMenu(keys.c_str());
        EXPECT_EQ(state.offsetVoltage, c.volts) << c.text;
    }
}

// Number fields take decimal numbers only: hexadecimal and anything that is not a number leave the setting,
// while the decimal forms users write are taken.
TEST_F(SetupMenuTest, NumberFieldsTakeDecimalNumbersOnly) {
    const struct {
        char key;
        const char* text;
        bool taken;
    } cases[] = {
        {'5', "0x20", false}, {'5', "0X14", false}, {'5', "20abc", false}, {'5', " 20 ", true},
        {'6', "0x2", false},  {'6', "", false},      {'6', "+2", true},
        {'7', "0x20", false}, {'7', "0x1p-3", false}, {'7', "inf", false}, {'7', "2.5e-1", true}, {'7', ".25", true},
        {'8', "0x20", false}, {'8', "-0x1", false},  {'8', "1e", false},  {'8', "-12.5", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.key) + " '" + c.text + "'");
        state.timeScale = 9;
        state.sweepDivisions = 30;
        state.sweepSamples = 1500;
        state.viewLocation = 4;
        state.triggerDelay = 7;
        state.offsetVoltage = 0.25f;
        // Each editor starts from the field's text; empty, it holds only what is typed.
        parameterPanel.text[0][0] = parameterPanel.text[1][0] = parameterPanel.text[4][0] = parameterPanel.delayText[0] = 0;
        const InstrumentState before = state;
        std::string keys = std::string(1, c.key) + c.text + "<Enter>0";
        runMenu(keys.c_str());
        const bool changed = state.sweepDivisions != before.sweepDivisions || state.viewLocation != before.viewLocation ||
                             state.triggerDelay != before.triggerDelay || state.offsetVoltage != before.offsetVoltage;
        EXPECT_EQ(changed, c.taken);
    }
}

TEST_F(SetupMenuTest, LeavingTheMenuShowsTheNewValuesOnARebuiltScreen) {
    state.sweepDivisions = 30;
    state.viewLocation = 5;
    parameterPanel.text[0][0] = 0;
    runMenu("512<Enter>0");
    EXPECT_STREQ(parameterPanel.text[0], "  12");
    EXPECT_STREQ(parameterPanel.text[1], "   2");
    // The frames of the main screen are back around the trace area and the cursor panel.
    ScreenImage image = currentScreen();
    const Viewport& trace = regions.viewports[TraceArea];
    const Viewport& cursors = regions.viewports[CursorPanel];
    EXPECT_EQ(image.pixels[(trace.top - 1) * image.width + trace.left + 10], screen.gridColor);
    EXPECT_EQ(image.pixels[(cursors.bottom + 1) * image.width + cursors.left + 10], screen.gridColor);
}

TEST_F(SetupMenuTest, TheLogNameAfterNumberedLoggingIsTheNextFile) {
    enterTempDirectory();
    for (const char* name : {"VNTKLOG.000", "VNTKLOG.001", "VNTKLOG.002"}) std::ofstream(name) << "x\n";
    ASSERT_EQ(setLogFileName("VNTKLOG"), 0);
    ASSERT_EQ(logWriter.kind, LOG_NUMBERED);
    runMenu("3<Esc>0");
    EXPECT_STREQ(setupMenu.editBuffer, "VNTKLOG.003");
    // Taken unchanged, the name has an extension: the log becomes that one file.
    runMenu("3<Enter>0");
    EXPECT_EQ(logWriter.kind, LOG_SINGLE);
    EXPECT_STREQ(state.logFileName, "VNTKLOG.003");
}

TEST_F(SetupMenuTest, AnEmptyLogNameIsABadFileAndStopsLogging) {
    enterTempDirectory();
    ASSERT_EQ(setLogFileName("RUN.LOG"), 0);
    runMenu("3<Bksp><Bksp><Bksp><Bksp><Bksp><Bksp><Bksp><Enter>0");
    EXPECT_STREQ(setupMenu.editBuffer, "bad file");
    EXPECT_STREQ(state.logFileName, "");
    EXPECT_EQ(logWriter.kind, LOG_NONE);
    EXPECT_EQ(writeSignalRecord(), LOG_REFUSED);
    EXPECT_FALSE(fs::exists("RUN.LOG"));
}

TEST_F(SetupMenuTest, AMissingViewFileIsNotFound) {
    enterTempDirectory();
    std::snprintf(state.viewFileName, sizeof state.viewFileName, "NONE.LOG");
    runMenu("4<Enter>0");
    EXPECT_STREQ(setupMenu.editBuffer, "file not found");
}

TEST_F(SetupMenuTest, AnEmptySaveNameIsABadFileAndStaysEmpty) {
    enterTempDirectory();
    std::snprintf(configFiles.saveName, sizeof configFiles.saveName, "AB");
    runMenu("S<Bksp><Bksp><Enter>0");
    EXPECT_STREQ(setupMenu.editBuffer, "bad file");
    EXPECT_STREQ(configFiles.saveName, "");
    EXPECT_TRUE(fs::is_empty(fs::current_path()));
}

TEST_F(SetupMenuTest, AConfigurationSavedAndLoadedAgain) {
    enterTempDirectory();
    configFiles.saveName[0] = 0;
    configFiles.loadName[0] = 0;
    state.timeScale = 5;
    state.voltScale = 2;
    state.triggerLevel = 40;
    runMenu("SBENCH<Enter>0");
    EXPECT_TRUE(fs::exists("BENCH.CFG"));
    EXPECT_STREQ(configFiles.saveName, "BENCH.CFG");

    state.timeScale = 12;
    state.voltScale = 6;
    state.triggerLevel = -20;
    runMenu("LBENCH<Enter>0");
    EXPECT_STREQ(configFiles.loadName, "BENCH.CFG");
    EXPECT_EQ(state.timeScale, 5);
    EXPECT_EQ(state.voltScale, 2);
    EXPECT_EQ(state.triggerLevel, 40);

    runMenu("L<Bksp><Bksp><Bksp><Bksp><Bksp><Bksp><Bksp><Bksp><Bksp>OTHER<Enter>0");
    EXPECT_STREQ(setupMenu.editBuffer, "file not found");
    EXPECT_EQ(state.timeScale, 5);
}

// The rows of the text console, each without its trailing blanks.
static std::vector<std::string> consoleRows() {
    const TextScreen& screen = textScreen();
    std::vector<std::string> rows;
    for (const auto& cells : screen.cells) {
        std::string row(reinterpret_cast<const char*>(cells), TEXT_COLUMNS);
        row.erase(row.find_last_not_of(' ') + 1);
        rows.push_back(row);
    }
    return rows;
}

TEST_F(SetupMenuTest, TheShellRunsTypedLinesUntilExitAndTheMenuGoesOn) {
    enterTempDirectory();
    std::snprintf(state.title, sizeof state.title, "Scope");
    // After EXIT the menu takes keys again: item 1 edits the title.
    runMenu("9echo hello shell<Enter>eXiT<Enter>1!<Enter>0");
    std::vector<std::string> rows = consoleRows();
    EXPECT_NE(std::find(rows.begin(), rows.end(), "> echo hello shell"), rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(), "hello shell"), rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(), "> eXiT"), rows.end());
    EXPECT_TRUE(graphicsOpen());
    EXPECT_STREQ(state.title, "Scope!");
}

TEST_F(SetupMenuTest, TheShellChangesDirectoryForTheLinesThatFollow) {
    enterTempDirectory();
    fs::path start = fs::current_path();
    runMenu("9mkdir sub<Enter>cd sub<Enter>echo made > made.txt<Enter><Bksp>  exit <Enter>0");
    EXPECT_TRUE(fs::exists(start / "sub" / "made.txt"));
    EXPECT_EQ(fs::current_path(), start / "sub");
}

TEST_F(SetupMenuTest, TheShellEditsTheLineBeforeRunningIt) {
    enterTempDirectory();
    // A rubbed-out word is not run, extended keys type nothing, and a line that only looks like EXIT runs.
    runMenu("9touch wrong<Bksp><Bksp><Bksp><Bksp><Bksp>right<Up><Enter>exit now<Enter>EXIT<Enter>0");
    EXPECT_TRUE(fs::exists("right"));
    EXPECT_FALSE(fs::exists("wrong"));
    EXPECT_FALSE(fs::exists("wright"));
}

// The whole program in a headless run: the shell's output goes to standard output, and after EXIT the menu
// takes its keys again (a configuration saved from it).
TEST(SetupMenuRun, AScriptedShellLineShowsItsOutputAndExitReturnsToTheMenu) {
    std::string dir = makeTempDir();
    ProgramRun run = runProgram(
        {"--headless", "--virtual-clock", "--keys=1<wait 1500>M9echo hi there<Enter>EXIT<Enter>"
         "S<Bksp><Bksp><Bksp><Bksp><Bksp><Bksp><Bksp>AFTER<Enter>0<Esc>"},
        dir);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("> echo hi there\nhi there\n> EXIT\n"), std::string::npos) << run.out;
    EXPECT_TRUE(fs::exists(fs::path(dir) / "AFTER.CFG"));
}

}  // namespace

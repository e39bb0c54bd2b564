// The instrument's command line: option letters, values glued to them, and the bounds that refuse bad values.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/startup.h"
#include "state/state.h"

namespace {

// The options point into the arguments, so these are kept until the next parse.
std::vector<std::string> arguments;

// The arguments move into the file-level vector before the pointers are taken, so names in the
// returned options stay valid after this call. Numeric options and flags go straight into the
// shared state, which is not reset here.
StartupOptions parse(std::vector<std::string> args) {
    arguments = std::move(args);
    // Fills argv[0], the program's own name by convention. It goes in before the loop takes
    // pointers, because inserting can move the strings.
    arguments.insert(arguments.begin(), "vantiko");
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    // These defaults show what an ignored option leaves behind: the log name VNTKLOG, no
    // configuration name and a buffer size of 0.
    StartupOptions opts = {"VNTKLOG", "VNTKLOG", nullptr, 0, 0};
    parseCommandLine(static_cast<int>(argv.size()), argv.data(), &opts);
    return opts;
}

// The pointer to member lets one table cover options that land in different fields. For a refused
// value, expected is the power-on setting.
struct NumberCase {
    const char* arg;
    int16_t InstrumentState::*field;
    int expected;
};

TEST(CommandLine, NumericOptionsTakeOnlyValuesInRange) {
    const NumberCase cases[] = {
        {"-I200", &InstrumentState::deviceInterrupt, 120},
        {"-I119", &InstrumentState::deviceInterrupt, 120},
        {"-I127", &InstrumentState::deviceInterrupt, 127},
        {"/i121", &InstrumentState::deviceInterrupt, 121},
        {"-R190", &InstrumentState::gainCal, 250},
        {"-R310", &InstrumentState::gainCal, 250},
        {"-R191", &InstrumentState::gainCal, 191},
        {"-r309", &InstrumentState::gainCal, 309},
        {"-P0", &InstrumentState::portAddress, 888},
        {"-P-5", &InstrumentState::portAddress, 888},
        {"-P768", &InstrumentState::portAddress, 768},
        {"-P 1", &InstrumentState::portAddress, 1},   // leading blanks are read as by the standard conversion
    };
    for (const NumberCase& c : cases) {
        // Without the reset, a refused value would show what the previous case stored instead of
        // the power-on setting.
        resetToPowerOn(state);
        parse({c.arg});
        EXPECT_EQ(state.*c.field, c.expected) << c.arg;
    }
}

TEST(CommandLine, BufferSizeIsTakenBetween1100AndTheDefault) {
    const struct {
        const char* arg;
        uint16_t expected;
    } cases[] = {
        {"-b5000", 5000}, {"/B5000", 5000}, {"-B1099", 0}, {"-B17000", 0}, {"-B1100", 1100},
        {"-B16999", 16999}, {"-B-1", 0},
        {"-B70000", 4464},  // used as a 16-bit value: 70000 - 65536
    };
    // The neighbours 1099/1100 and 16999/17000 pin both bounds. 70000 wraps to 4464 before the
    // comparison, so it falls in range and is accepted.
    for (const auto& c : cases) {
        resetToPowerOn(state);
        EXPECT_EQ(parse({c.arg}).bufferSize, c.expected) << c.arg;
    }
}

TEST(CommandLine, FlagsAndNames) {
    StartupOptions opts = parse({"-C", "-N", "/m", "-FSETUP", "-lRUN.LOG", "/vOLD"});
    EXPECT_EQ(state.connectDots, 0);
    EXPECT_EQ(state.measurementsOff, 1);
    EXPECT_EQ(opts.blackBackground, 1);
    EXPECT_STREQ(opts.configName, "SETUP");
    EXPECT_STREQ(opts.logName, "RUN.LOG");
    EXPECT_STREQ(opts.viewName, "OLD");
}

TEST(CommandLine, OtherArgumentsAndLettersAreIgnored) {
    // B5000 lacks the dash or slash, --keys=1 has a second dash where the letter belongs, and the
    // last two have no letter.
    StartupOptions opts = parse({"B5000", "-Q", "-Z9", "--keys=1", "-", "/"});
    EXPECT_EQ(opts.bufferSize, 0);
    EXPECT_EQ(opts.configName, nullptr);
    EXPECT_STREQ(opts.logName, "VNTKLOG");
    EXPECT_EQ(state.connectDots, 1);
    EXPECT_EQ(state.measurementsOff, 0);
}

TEST(CommandLine, AnOptionGivenTwiceTakesTheLastValue) {
    // The refused -B1099 does not leave the earlier 5000 standing: the size goes back to 0.
    StartupOptions opts = parse({"-R200", "-R300", "-LA.LOG", "-LB.LOG", "-B5000", "-B1099"});
    EXPECT_EQ(state.gainCal, 300);
    EXPECT_STREQ(opts.logName, "B.LOG");
    EXPECT_EQ(opts.bufferSize, 0);
}

}  // namespace

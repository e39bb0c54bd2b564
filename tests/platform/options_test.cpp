// The platform's long options: accepted values, refused ones with status 2, and a malformed key script at start.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "platform/options.h"
#include "support/run_program.h"

namespace {

// The options keep pointers into the arguments, so these live as long as the test program.
int parse(const std::vector<std::string>& args) {
    // A deque does not move its elements when it grows at the end. In a vector the strings would
    // move, and pointers into short ones, which keep their text inside the object, would dangle.
    static std::deque<std::string> kept;
    // Each parse starts from the defaults, so nothing set by an earlier call shows through.
    platformOptions = PlatformOptions{};
    std::vector<char*> argv{kept.emplace_back("vantiko").data()};
    for (const std::string& a : args) argv.push_back(kept.emplace_back(a).data());
    return parsePlatformOptions(static_cast<int>(argv.size()), argv.data());
}

// The options are global to the process, and those set here point at test arguments, so the
// defaults return after each test.
class LongOptions : public ::testing::Test {
protected:
    void TearDown() override { platformOptions = PlatformOptions{}; }
};

TEST_F(LongOptions, GoodValuesAreTakenAndOtherArgumentsLeftAlone) {
    // "-B5000", "/LDATA" and "plain" are not long options; the parser must pass over them without
    // an error.
    ASSERT_EQ(parse({"-B5000", "--headless", "/LDATA", "--keys=1<Enter>", "--virtual-clock=2024-02-29T23:59:58",
                     "--adapter=herc", "--scale=3", "--fullscreen", "--phosphor=amber", "--heap=20000", "--stats",
                     "--help", "--version", "plain"}),
              0);
    const PlatformOptions& o = platformOptions;
    EXPECT_TRUE(o.headless);
    EXPECT_STREQ(o.keyScript, "1<Enter>");
    EXPECT_TRUE(o.virtualClock);
    // Two seconds short of 1709251200, the UTC midnight at which March begins, so the leap day is
    // accepted and the local time zone plays no part.
    EXPECT_EQ(o.virtualClockStart, 1709251198);
    EXPECT_STREQ(o.adapter, "herc");
    EXPECT_EQ(o.scale, 3);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_STREQ(o.phosphor, "amber");
    EXPECT_EQ(o.heapBytes, 20000u);
    EXPECT_TRUE(o.stats && o.help && o.version);
}

TEST_F(LongOptions, DefaultsAndLastValueWins) {
    ASSERT_EQ(parse({"--virtual-clock", "--adapter=ega", "--adapter=none", "--keys-file=script.txt"}), 0);
    EXPECT_EQ(platformOptions.virtualClockStart, 946684800);  // 2000-01-01T00:00:00
    EXPECT_STREQ(platformOptions.adapter, "none");
    EXPECT_STREQ(platformOptions.keyScriptFile, "script.txt");
    EXPECT_FALSE(platformOptions.headless);
    ASSERT_EQ(parse({}), 0);
    EXPECT_STREQ(platformOptions.adapter, "vga");
    // 0 can only be the default, as "--scale=0" is refused.
    EXPECT_EQ(platformOptions.scale, 0);
}

TEST_F(LongOptions, UnknownOptionsAndBadValuesAreRefusedWithTwo) {
    // Several values sit just past a limit: 4294967296 is one more than 32 bits hold, and 2001 has
    // no 29 February. "2000-1-01T00:00:000" is as long as a well-formed time, 19 characters, so
    // checking the length alone would let it through.
    const char* refused[] = {
        "--frobnicate", "--", "--headless=1", "--keys", "--adapter=cga", "--adapter=", "--adapter=VGA",
        "--scale=0", "--scale=17", "--scale=2x", "--phosphor=blue", "--heap=0", "--heap=-5", "--heap=4294967296",
        "--heap=", "--virtual-clock=2000-01-01", "--virtual-clock=2000-13-01T00:00:00",
        "--virtual-clock=2001-02-29T00:00:00", "--virtual-clock=2000-01-01T24:00:00",
        "--virtual-clock=2000-01-01T00:60:00", "--virtual-clock=2000-1-01T00:00:000", "--virtual-clock=",
        "--keys-file=", "--help=yes", "--Headless",
    };
    for (const char* option : refused) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(parse({option}), 2) << option;
        std::string message = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(message.find(option), std::string::npos) << message;
    }
    // Each option is good alone, but two sources of keys exclude each other; the last one does not
    // win here.
    EXPECT_EQ(parse({"--keys=a", "--keys-file=b"}), 2);
}

TEST(PlatformStart, AMalformedKeyScriptEndsTheProgramWithTwoNamingThePosition) {
    ProgramRun run = runProgram({"--headless", "--virtual-clock", "--keys=01<wait 5x>"});
    EXPECT_EQ(run.status, 2);
    // The message counts from 1: the x that spoils the number has offset 9, so it is character 10.
    EXPECT_NE(run.err.find("at character 10:"), std::string::npos) << run.err;

    std::string dir = makeTempDir();
    run = runProgram({"--headless", "--keys-file=" + dir + "/missing.keys"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("missing.keys"), std::string::npos) << run.err;
}

}  // namespace

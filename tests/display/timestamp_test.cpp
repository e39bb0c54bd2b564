// Time stamps: the cascade from seconds to the date with a controlled clock, the two-digit texts, and no
// clock at all on model 0.
#include <cstring>
#include <filesystem>
#include <regex>

#include "display/readouts.h"
#include "files/files_fixture.h"
#include "display/timestamp.h"
#include "platform/clock.h"
#include "support/run_program.h"

namespace {

class TimeStampTest : public ScreenFilesTest {
protected:
    void SetUp() override {
        ScreenFilesTest::SetUp();
        useVirtualClock(localSecondsOf(2026, 7, 4, 10, 15, 30));
    }
    void TearDown() override {
        useRealClock();
        ScreenFilesTest::TearDown();
    }

    // Marks the four clock fields so that a following update shows which of them it drew.
    static void markClockFields() {
        for (int field = READOUT_HOURS; field <= READOUT_DATE; field++) strcpy(readoutBand.text[field], "--");
    }
    // The fields drawn since the mark: 'h', 'm', 's' and 'd' in that order.
    static std::string drawnFields() {
        std::string drawn;
        const char names[] = "hmsd";
        for (int field = READOUT_HOURS; field <= READOUT_DATE; field++)
            if (strcmp(readoutBand.text[field], "--") != 0) drawn += names[field - READOUT_HOURS];
        return drawn;
    }
};

// One step of the clock before an update: a time of day set on the current date, or a move forward.
struct ClockStep {
    int hours, minutes, seconds;   // -1: move on by advanceMs instead
    uint32_t advanceMs;
};

TEST_F(TimeStampTest, EachFieldIsDrawnOnlyWhenTheOneBelowItChanged) {
    struct Case {
        const char* what;
        std::vector<ClockStep> steps;   // an update after each; the drawing of the last one is checked
        const char* drawn;
        const char* time;
        const char* date;
    };
    const Case cases[] = {
        {"first reading", {{10, 15, 30, 0}}, "hmsd", "10:15:30", "07/04/2026"},
        {"same second", {{10, 15, 30, 0}, {-1, 0, 0, 400}}, "", "10:15:30", "07/04/2026"},
        {"minute on, same second", {{10, 15, 30, 0}, {10, 16, 30, 0}}, "m", "10:16:30", "07/04/2026"},
        {"second and minute", {{10, 15, 30, 0}, {10, 16, 31, 0}}, "ms", "10:16:31", "07/04/2026"},
        {"hour on, same minute", {{10, 15, 30, 0}, {11, 15, 31, 0}}, "hs", "11:15:31", "07/04/2026"},
        {"midnight", {{23, 59, 58, 0}, {-1, 0, 0, 5000}}, "hmsd", "00:00:03", "07/05/2026"},
        {"a day and an hour later", {{22, 0, 0, 0}, {-1, 0, 0, (25 * 3600 + 61) * 1000}}, "hmsd", "23:01:01", "07/05/2026"},
        {"leading zeros", {{10, 7, 7, 0}}, "hmsd", "10:07:07", "07/04/2026"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetToPowerOn(clockReadout);
        useVirtualClock(localSecondsOf(2026, 7, 4, 10, 15, 30));
        for (const ClockStep& step : c.steps) {
            if (step.hours >= 0)
                setVirtualTimeOfDay(step.hours, step.minutes, step.seconds, 0);
            else
                advanceVirtualClock(step.advanceMs);
            markClockFields();
            updateTimeStamp();
        }
        EXPECT_EQ(drawnFields(), c.drawn);
        EXPECT_STREQ(state.timeStampText, c.time);
        EXPECT_STREQ(state.dateStampText, c.date);
    }
}

TEST_F(TimeStampTest, StampsAndClockAreTrueAfterAnyPauseAndAfterTheClockIsSet) {
    struct Case {
        const char* what;
        int64_t pauseSeconds;     // the clock moves on by this much
        int64_t setTo;            // or, when not -1, is set to this local time
        const char* drawn;
        const char* time;
        const char* date;
    };
    const int64_t start = localSecondsOf(2024, 1, 1, 22, 30, 5);
    const Case cases[] = {
        {"exactly an hour", 3600, -1, "h", "23:30:05", "01/01/2024"},
        {"exactly a day", 86400, -1, "d", "22:30:05", "01/02/2024"},
        {"25 h 1 min", 25 * 3600 + 60, -1, "hmd", "23:31:05", "01/02/2024"},
        {"exactly a month", 31 * 86400, -1, "d", "22:30:05", "02/01/2024"},
        {"set forward", 0, localSecondsOf(2038, 1, 19, 3, 14, 7), "hmsd", "03:14:07", "01/19/2038"},
        {"set back, same time of day", 0, localSecondsOf(2023, 1, 1, 22, 30, 5), "d", "22:30:05", "01/01/2023"},
        {"past the last year", 0, localSecondsOf(10000, 1, 1, 0, 0, 3), "hmsd", "23:59:59", "12/31/9999"},
        {"past a 16-bit year", 0, localSecondsOf(70000, 1, 1, 0, 0, 3), "hmsd", "23:59:59", "12/31/9999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetToPowerOn(clockReadout);
        useVirtualClock(start);
        updateTimeStamp();
        if (c.setTo >= 0)
            useVirtualClock(c.setTo);
        else
            advanceVirtualClock(static_cast<uint32_t>(c.pauseSeconds * 1000));
        markClockFields();
        updateTimeStamp();
        EXPECT_EQ(drawnFields(), c.drawn);
        EXPECT_STREQ(state.timeStampText, c.time);
        EXPECT_STREQ(state.dateStampText, c.date);
        // Each field drawn on the readout band's clock shows the same, hours and minutes with their colons.
        const std::string time = c.time;
        const std::string expected[] = {time.substr(0, 3), time.substr(3, 3), time.substr(6, 2), c.date};
        for (int field = 7; field <= 10; field++) {
            if (strcmp(readoutBand.text[field], "--") == 0) continue;
            EXPECT_EQ(readoutBand.text[field], expected[field - 7]) << field;
        }
    }

    // The year the date field cannot show holds the clock at the last second it can, however far it goes.
    useVirtualClock(localSecondsOf(9999, 12, 31, 23, 59, 58));
    resetToPowerOn(clockReadout);
    updateTimeStamp();
    advanceVirtualClock(40 * 86400 * 1000u);
    updateTimeStamp();
    EXPECT_STREQ(state.timeStampText, "23:59:59");
    EXPECT_STREQ(state.dateStampText, "12/31/9999");
}

TEST_F(TimeStampTest, AfterARecordsTimeWasShownTheNextUpdateDrawsTheWholeClock) {
    updateTimeStamp();
    // A record's time in the four fields, as log view mode shows it.
    setReadoutValue(READOUT_HOURS, "01");
    setReadoutValue(READOUT_MINUTES, "02");
    setReadoutValue(READOUT_SECONDS, "03");
    setReadoutValue(READOUT_DATE, "12/21/1994");
    forgetShownTime();
    updateTimeStamp();
    EXPECT_STREQ(readoutBand.text[READOUT_HOURS], "10:");
    EXPECT_STREQ(readoutBand.text[READOUT_MINUTES], "15:");
    EXPECT_STREQ(readoutBand.text[READOUT_SECONDS], "30");
    EXPECT_STREQ(readoutBand.text[READOUT_DATE], "07/04/2026");
}

TEST_F(TimeStampTest, FieldsShowTwoDigitsWithTheColonsOfHoursAndMinutes) {
    setVirtualTimeOfDay(9, 7, 5, 0);
    updateTimeStamp();
    EXPECT_STREQ(readoutBand.text[READOUT_HOURS], "09:");
    EXPECT_STREQ(readoutBand.text[READOUT_MINUTES], "07:");
    EXPECT_STREQ(readoutBand.text[READOUT_SECONDS], "05");
    EXPECT_STREQ(readoutBand.text[READOUT_DATE], "07/04/2026");
    EXPECT_EQ(clockReadout.lastHour, 9);
    EXPECT_EQ(clockReadout.lastMinute, 7);
    EXPECT_EQ(clockReadout.lastSecond, 5);
}

TEST_F(TimeStampTest, ModelZeroHasNoClockAndKeepsTheInitialStamps) {
    state.modelVariant = MODEL_I;
    markClockFields();
    updateTimeStamp();
    EXPECT_EQ(drawnFields(), "");
    EXPECT_STREQ(state.timeStampText, "00:00:00");
    EXPECT_STREQ(state.dateStampText, "00/00/0000");
    EXPECT_EQ(clockReadout.lastSecond, 255);
}

// The program run from the last seconds of the year 9999 into the next: no record says 01/01/1000.
TEST(TimeStampRun, RecordsPastTheLastYearTheDateCanShowCarryItsLastSecond) {
    const std::string dir = makeTempDir();
    ProgramRun run = runProgram(
        {"--headless", "--virtual-clock=9999-12-31T23:59:50", "-LRUN.LOG", "--keys=1L<wait 14000>L<Esc>"}, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string log = readFile(dir + "/RUN.LOG");
    static const std::regex stamp(R"(\r\n (\d\d:\d\d:\d\d),  (\S+)   Time, Date \r\n)");
    std::vector<std::string> times;
    for (std::sregex_iterator m(log.begin(), log.end(), stamp), end; m != end; ++m) {
        EXPECT_EQ((*m)[2].str(), "12/31/9999");
        times.push_back((*m)[1].str());
    }
    ASSERT_GE(times.size(), 3u);
    EXPECT_LT(times.front(), "23:59:59") << "the first records are from before midnight";
    EXPECT_EQ(times.back(), "23:59:59");
    std::filesystem::remove_all(dir);
}

}  // namespace

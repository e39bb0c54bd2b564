// Time stamps: the cascade from seconds to the date with a controlled clock, the two-digit texts, and no
// clock at all on model 0.
#include <cstring>

#include "display/readouts.h"
#include "files/files_fixture.h"
#include "display/timestamp.h"
#include "platform/clock.h"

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
        {"minute on, same second", {{10, 15, 30, 0}, {10, 16, 30, 0}}, "", "10:15:30", "07/04/2026"},
        {"second and minute", {{10, 15, 30, 0}, {10, 16, 31, 0}}, "ms", "10:16:31", "07/04/2026"},
        {"hour on, same minute", {{10, 15, 30, 0}, {11, 15, 31, 0}}, "s", "10:15:31", "07/04/2026"},
        {"midnight", {{23, 59, 58, 0}, {-1, 0, 0, 5000}}, "hmsd", "00:00:03", "07/05/2026"},
        {"a day and an hour later", {{22, 0, 0, 0}, {-1, 0, 0, (25 * 3600 + 61) * 1000}}, "hms", "23:01:01", "07/04/2026"},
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

}  // namespace

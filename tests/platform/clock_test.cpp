// The virtual clock: start time, hundredths, the minute and day turns, delays, BCD and the date.
#include <gtest/gtest.h>

#include "platform/clock.h"

namespace {

// Each test starts from midnight on 1 January 2000 with program time at 0, so expected times can
// be written as plain offsets. The clock choice outlives a test, which is why TearDown goes back
// to the real one.
class VirtualClock : public ::testing::Test {
protected:
    void SetUp() override { useVirtualClock(localSecondsOf(2000, 1, 1, 0, 0, 0)); }
    void TearDown() override { useRealClock(); }
};

TimeOfDay now() {
    TimeOfDay t;
    readTimeOfDay(&t);
    return t;
}

TEST_F(VirtualClock, StandsStillUntilMovedAndCountsHundredthsInTenMillisecondSteps) {
    EXPECT_EQ(programTimeMs(), 0u);
    TimeOfDay t = now();
    EXPECT_EQ(t.hours, 0);
    EXPECT_EQ(t.minutes, 0);
    EXPECT_EQ(t.seconds, 0);
    EXPECT_EQ(t.hundredths, 0);
    // Reading the time of day must not itself move the clock.
    EXPECT_EQ(programTimeMs(), 0u);

    struct Step {
        uint32_t advance;
        // The advances add up: 9 ms still reads 0 hundredths, 10 ms reads 1, 29 ms is cut to 2,
        // 990 ms gives 99, 1000 ms turns the second, and 60000 ms brings the seconds back to 0
        // with the minute at 1.
        int seconds, hundredths;
    } steps[] = {{9, 0, 0}, {1, 0, 1}, {19, 0, 2}, {961, 0, 99}, {10, 1, 0}, {59000, 0, 0}};
    uint64_t total = 0;
    for (const Step& s : steps) {
        advanceVirtualClock(s.advance);
        total += s.advance;
        t = now();
        EXPECT_EQ(t.seconds, s.seconds) << total;
        EXPECT_EQ(t.hundredths, s.hundredths) << total;
    }
    EXPECT_EQ(t.minutes, 1);
    EXPECT_EQ(programTimeMs(), total);
}

TEST_F(VirtualClock, DelaysPassAtOnceAndMoveTheClock) {
    delayMs(1000);
    delayMs(250);
    EXPECT_EQ(programTimeMs(), 1250u);
    TimeOfDay t = now();
    EXPECT_EQ(t.seconds, 1);
    EXPECT_EQ(t.hundredths, 25);
}

TEST_F(VirtualClock, SetTimeOfDayTurnsTheMinuteAndTheDayWithoutMovingProgramTime) {
    // 59.95 s plus 60 ms is 60.01 s, so the minute turns to 16 and one hundredth is left over.
    setVirtualTimeOfDay(10, 15, 59, 95);
    EXPECT_EQ(programTimeMs(), 0u);
    advanceVirtualClock(60);
    TimeOfDay t = now();
    EXPECT_EQ(t.hours, 10);
    EXPECT_EQ(t.minutes, 16);
    EXPECT_EQ(t.seconds, 0);
    EXPECT_EQ(t.hundredths, 1);

    setVirtualTimeOfDay(23, 59, 59, 99);
    advanceVirtualClock(10);
    t = now();
    EXPECT_EQ(t.hours, 0);
    EXPECT_EQ(t.minutes, 0);
    EXPECT_EQ(t.seconds, 0);
    CalendarDate d;
    readDate(&d);
    EXPECT_EQ(d.day, 2);
    EXPECT_EQ(d.month, 1);
    EXPECT_EQ(d.year, 2000);
    // Only the two advances count, 60 + 10 ms; setting the time of day adds nothing.
    EXPECT_EQ(programTimeMs(), 70u);
}

TEST_F(VirtualClock, RealTimeClockIsPackedBcd) {
    struct Case {
        int h, m, s;
        // Each decimal digit fills one hex digit, so 59 reads as 0x59, not 0x3B.
        uint8_t hBcd, mBcd, sBcd;
    } cases[] = {{0, 0, 0, 0x00, 0x00, 0x00}, {9, 7, 5, 0x09, 0x07, 0x05}, {23, 59, 58, 0x23, 0x59, 0x58},
                 {10, 40, 19, 0x10, 0x40, 0x19}};
    for (const Case& c : cases) {
        setVirtualTimeOfDay(c.h, c.m, c.s, 50);
        RealTimeClock rtc;
        ASSERT_EQ(readRealTimeClock(&rtc), 0);
        EXPECT_EQ(rtc.hoursBcd, c.hBcd);
        EXPECT_EQ(rtc.minutesBcd, c.mBcd);
        EXPECT_EQ(rtc.secondsBcd, c.sBcd);
    }
}

TEST_F(VirtualClock, StartsAtTheGivenLocalDateAndTime) {
    struct Case {
        int year, month, day, h, m, s;
    } cases[] = {{1970, 1, 1, 0, 0, 0}, {2000, 2, 29, 12, 30, 45}, {2024, 12, 31, 23, 59, 59}, {2100, 3, 1, 6, 0, 0}};
    for (const Case& c : cases) {
        useVirtualClock(localSecondsOf(c.year, c.month, c.day, c.h, c.m, c.s));
        CalendarDate d;
        readDate(&d);
        TimeOfDay t = now();
        EXPECT_EQ(d.year, c.year);
        EXPECT_EQ(d.month, c.month);
        EXPECT_EQ(d.day, c.day);
        EXPECT_EQ(t.hours, c.h);
        EXPECT_EQ(t.minutes, c.m);
        EXPECT_EQ(t.seconds, c.s);
    }
    // This is the Unix time of that moment in UTC, so the result carries no time zone offset.
    EXPECT_EQ(localSecondsOf(2000, 1, 1, 0, 0, 0), 946684800);
}

TEST(RealClock, IsNotMovedByTheVirtualClockHooksAndReadsSaneValues) {
    useRealClock();
    uint64_t before = programTimeMs();
    advanceVirtualClock(100000);
    // Had the advance counted, the difference would be at least 100000; real time passing between
    // the two readings stays far below that.
    EXPECT_LT(programTimeMs() - before, 100000u);
    TimeOfDay t = now();
    EXPECT_LE(t.hours, 23);
    EXPECT_LE(t.minutes, 59);
    EXPECT_LE(t.seconds, 59);
    EXPECT_LE(t.hundredths, 99);
    CalendarDate d;
    readDate(&d);
    EXPECT_GE(d.year, 2020);
}

}  // namespace

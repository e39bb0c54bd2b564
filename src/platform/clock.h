// Time of day, delays, the real-time clock and the date: the real clock or the deterministic virtual one.
#pragma once

#include <cstdint>

struct TimeOfDay {
    uint8_t hours;       // 0..23
    uint8_t minutes;     // 0..59
    uint8_t seconds;     // 0..59
    uint8_t hundredths;  // 0..99
};

struct RealTimeClock {
    uint8_t hoursBcd;    // packed BCD, 0x00..0x23
    uint8_t minutesBcd;  // packed BCD, 0x00..0x59
    uint8_t secondsBcd;  // packed BCD, 0x00..0x59
};

struct CalendarDate {
    uint8_t day;         // 1..31
    uint8_t month;       // 1..12
    uint16_t year;       // e.g. 2026
};

// Local time of day to the hundredth of a second.
void readTimeOfDay(TimeOfDay* time);

// Waits ms milliseconds (at once under the virtual clock, which is moved on by ms).
void delayMs(unsigned ms);

// The real-time clock's time in packed BCD. Returns 0, or -1 when the clock cannot be read.
int readRealTimeClock(RealTimeClock* rtc);

// Today's local date.
void readDate(CalendarDate* date);

// --- Test hooks -----------------------------------------------------------------------------------------------

// Switches to the virtual clock, starting at the given local time (seconds since 1970 read as local time).
void useVirtualClock(int64_t startSeconds);

// True while the virtual clock is in use.
bool virtualClockActive();

// Moves the virtual clock on by ms milliseconds (no effect on the real clock).
void advanceVirtualClock(uint32_t ms);

// Sets the virtual clock to a time of day on its current date, for tests of the minute turn.
void setVirtualTimeOfDay(int hours, int minutes, int seconds, int hundredths);

// Milliseconds of program time since start (monotonic; real or virtual).
uint64_t programTimeMs();

// Time of day, delays, the real-time clock and the date: the real clock or the deterministic virtual one.
//
// The virtual clock (option --virtual-clock) stands still except where the program moves it: by 1 ms at every
// keyWaiting() call, by the delay at delayMs, and to the end of a key script's wait when readKey blocks on it.
// A run under it therefore does the same at every repetition and never waits for the wall clock.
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
    uint16_t year;       // e.g. 2026; a later year than 65535 reads as 65535
};

// Local time of day to the hundredth of a second (a 10 ms grain, as the PC clock gave it).
void readTimeOfDay(TimeOfDay* time);

// Waits ms milliseconds, keeping the window live (at once under the virtual clock, which is moved on by ms); a
// run asked to end meanwhile stops the wait.
void delayMs(unsigned ms);

// The real-time clock's time in packed BCD. Returns 0, or -1 when the clock cannot be read.
int readRealTimeClock(RealTimeClock* rtc);

// Today's local date.
void readDate(CalendarDate* date);

// Milliseconds of program time since start (monotonic; real or virtual).
uint64_t programTimeMs();

// Microseconds until the time of day moves on to its next hundredth, 1..10000 (0 under the virtual clock):
// nothing that the hundredths pace, such as the sample clock and the hold timer, can change before then.
uint32_t microsecondsToNextHundredth();

// --- Set-up and test hooks ------------------------------------------------------------------------------------

// Switches to the virtual clock, starting at the given local time (seconds since 1970 read as local time, so
// that no time zone enters). Program time starts again at 0.
void useVirtualClock(int64_t startSeconds);

// Back to the real clock (program time continues from the real start of the program).
void useRealClock();

// True while the virtual clock is in use.
bool virtualClockActive();

// Moves the virtual clock on by ms milliseconds (no effect on the real clock).
void advanceVirtualClock(uint32_t ms);

// Sets the virtual clock to a time of day on its current date, for tests of the minute turn. Program time
// does not move.
void setVirtualTimeOfDay(int hours, int minutes, int seconds, int hundredths);

// Seconds since 1970 of a local date and time read as if it were universal time, for --virtual-clock.
int64_t localSecondsOf(int year, int month, int day, int hours, int minutes, int seconds);

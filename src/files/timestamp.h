// The time and date stamps: the clock of the readout band, brought up to date after every sweep, and the
// texts every record carries.
#pragma once

#include <cstdint>

constexpr int TIME_STAMP_SIZE = 9;    // "hh:mm:ss" and its NUL
constexpr int DATE_STAMP_SIZE = 11;   // "mm/dd/yyyy" and its NUL

extern char timeStampText[TIME_STAMP_SIZE];   // latest reading; "00:00:00" until the first
extern char dateStampText[DATE_STAMP_SIZE];   // latest date reading; "00/00/0000" until the first
extern uint8_t lastSecond;                    // values shown last; 255 until the first reading
extern uint8_t lastMinute;
extern uint8_t lastHour;

// Model 1 only: reads the real-time clock and the date, and redraws each of the four clock fields whose value
// differs from the one it shows, so the stamps are true after any pause and after the clock was set. A date
// past the year 9999 reads as its last second, 23:59:59 12/31/9999. A clock that cannot be read, or reads no
// valid time, leaves the stamps as they are.
void updateTimeStamp();

// The clock fields now show something else (a record's time): the next update draws all four again.
void forgetShownTime();

// Gives the stamps their power-on values.
void resetTimeStamps();

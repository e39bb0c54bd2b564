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

// Model 1 only: reads the real-time clock and redraws only what changed, the seconds first; the minutes only
// when the seconds changed, the hours only when the minutes changed, the date only when the hour went down.
// A clock that cannot be read, or reads no valid time, leaves the stamps as they are.
void updateTimeStamp();

// Gives the stamps their power-on values.
void resetTimeStamps();

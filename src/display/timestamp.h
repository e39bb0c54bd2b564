// The clock of the readout band: the time and date stamps of the instrument record, brought up to date
// from the real-time clock after every sweep and shown as they change.
#pragma once

#include <cstdint>

// What the clock fields show.
struct ClockReadout {
    uint8_t lastSecond = 255;   // values shown last; 255 until the first reading
    uint8_t lastMinute = 255;
    uint8_t lastHour = 255;
    bool dateShown = false;     // false until the date field shows the date stamp, and again after a record's
};

extern ClockReadout clockReadout;

// Model 1 only: reads the real-time clock and the date into the record's time and date stamps, and redraws
// each of the four clock fields whose value differs from the one it shows, so the stamps are true after any
// pause and after the clock was set. A date past the year 9999 reads as its last second, 23:59:59 12/31/9999.
// A clock that cannot be read, or reads no valid time, leaves the stamps as they are.
void updateTimeStamp();

// The clock fields now show something else (a record's time): the next update draws all four again.
void forgetShownTime();

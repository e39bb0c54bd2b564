// The clock of the readout band: the time and date stamps of the instrument record, brought up to date
// from the real-time clock after every sweep and shown as they change.
#pragma once

#include <cstdint>

// The clock values shown last; 255 until the first reading.
struct ClockReadout {
    uint8_t lastSecond = 255;
    uint8_t lastMinute = 255;
    uint8_t lastHour = 255;
};

extern ClockReadout clockReadout;

// Model 1 only: reads the real-time clock into the record's time and date stamps and redraws only what
// changed, the seconds first; the minutes only when the seconds changed, the hours only when the minutes
// changed, the date only when the hour went down.
// A clock that cannot be read, or reads no valid time, leaves the stamps as they are.
void updateTimeStamp();

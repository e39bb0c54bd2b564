// The readout band's clock: the time and date stamps that every record carries, brought up to date once
// after every sweep from the real-time clock.
#include "display/timestamp.h"

#include <cstdio>
#include <cstring>

#include "display/readouts.h"
#include "platform/clock.h"
#include "state/state.h"

ClockReadout clockReadout;

// A packed BCD byte as its value, or -1 when a digit is not decimal or the value exceeds limit.
static int bcdValue(uint8_t b, int limit) {
    int tens = b >> 4, ones = b & 0x0F;
    if (tens > 9 || ones > 9 || tens * 10 + ones > limit) return -1;
    return tens * 10 + ones;
}

// Puts the two digits of value at position at of state.timeStampText and into text, followed by suffix.
static void placeDigits(char* text, int value, size_t at, const char* suffix) {
    text[0] = static_cast<char>('0' + value / 10);
    text[1] = static_cast<char>('0' + value % 10);
    snprintf(text + 2, 2, "%s", suffix);
    state.timeStampText[at] = text[0];
    state.timeStampText[at + 1] = text[1];
}

void updateTimeStamp() {
    if (state.modelVariant == MODEL_I) return;
    RealTimeClock rtc;
    if (readRealTimeClock(&rtc) != 0) return;
    int hours = bcdValue(rtc.hoursBcd, 23);
    int minutes = bcdValue(rtc.minutesBcd, 59);
    int seconds = bcdValue(rtc.secondsBcd, 59);
    // A clock that is not running gives no time: the stamps keep the last reading.
    if (hours < 0 || minutes < 0 || seconds < 0) return;

    // Each field is looked at only when the one below it changed, and the date only when the hour went down.
    char text[4];
    if (seconds == clockReadout.lastSecond) return;
    clockReadout.lastSecond = static_cast<uint8_t>(seconds);
    placeDigits(text, seconds, 6, "");
    setReadoutValue(READOUT_SECONDS, text);

    if (minutes == clockReadout.lastMinute) return;
    clockReadout.lastMinute = static_cast<uint8_t>(minutes);
    placeDigits(text, minutes, 3, ":");
    setReadoutValue(READOUT_MINUTES, text);

    if (hours == clockReadout.lastHour) return;
    bool dayTurned = clockReadout.lastHour > hours;   // also true at the first reading, when lastHour is 255
    clockReadout.lastHour = static_cast<uint8_t>(hours);
    placeDigits(text, hours, 0, ":");
    setReadoutValue(READOUT_HOURS, text);

    if (!dayTurned) return;
    CalendarDate date;
    readDate(&date);
    char formatted[32];
    snprintf(formatted, sizeof formatted, "%2.2d/%2.2d/%2.2d", date.month, date.day, date.year);
    snprintf(state.dateStampText, sizeof state.dateStampText, "%.10s", formatted);
    setReadoutValue(READOUT_DATE, state.dateStampText);
}

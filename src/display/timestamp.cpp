// The readout band's clock: the time and date stamps that every record carries, brought up to date once
// after every sweep from the real-time clock and the date.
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

// The latest year the date field shows with its four digits; the clock is held at the last second of it.
constexpr uint16_t LAST_YEAR = 9999;

static bool sameDate(const CalendarDate& a, const CalendarDate& b) {
    return a.day == b.day && a.month == b.month && a.year == b.year;
}

void updateTimeStamp() {
    if (state.modelVariant == MODEL_I) return;
    // The date is read on both sides of the time: when midnight passed between, the time is read again, so
    // that time and date always belong to the same day.
    CalendarDate date, dateAfter;
    RealTimeClock rtc;
    readDate(&date);
    if (readRealTimeClock(&rtc) != 0) return;
    readDate(&dateAfter);
    if (!sameDate(date, dateAfter)) {
        date = dateAfter;
        if (readRealTimeClock(&rtc) != 0) return;
    }
    int hours = bcdValue(rtc.hoursBcd, 23);
    int minutes = bcdValue(rtc.minutesBcd, 59);
    int seconds = bcdValue(rtc.secondsBcd, 59);
    // A clock that is not running gives no time: the stamps keep the last reading.
    if (hours < 0 || minutes < 0 || seconds < 0) return;
    if (date.year > LAST_YEAR) {
        date = {.day = 31, .month = 12, .year = LAST_YEAR};
        hours = 23;
        minutes = 59;
        seconds = 59;
    }

    // Every field is compared with the value it shows, whatever the others did: after a pause of any length,
    // or a clock set forward or back, the stamps are true. Only the fields that changed are drawn.
    char text[4];
    if (seconds != clockReadout.lastSecond) {
        clockReadout.lastSecond = static_cast<uint8_t>(seconds);
        placeDigits(text, seconds, 6, "");
        setReadoutValue(READOUT_SECONDS, text);
    }
    if (minutes != clockReadout.lastMinute) {
        clockReadout.lastMinute = static_cast<uint8_t>(minutes);
        placeDigits(text, minutes, 3, ":");
        setReadoutValue(READOUT_MINUTES, text);
    }
    if (hours != clockReadout.lastHour) {
        clockReadout.lastHour = static_cast<uint8_t>(hours);
        placeDigits(text, hours, 0, ":");
        setReadoutValue(READOUT_HOURS, text);
    }

    char formatted[32];
    snprintf(formatted, sizeof formatted, "%2.2d/%2.2d/%2.2d", date.month, date.day, date.year);
    if (clockReadout.dateShown && strcmp(formatted, state.dateStampText) == 0) return;
    snprintf(state.dateStampText, sizeof state.dateStampText, "%.10s", formatted);
    setReadoutValue(READOUT_DATE, state.dateStampText);
    clockReadout.dateShown = true;
}

void forgetShownTime() {
    clockReadout.lastSecond = clockReadout.lastMinute = clockReadout.lastHour = 255;
    clockReadout.dateShown = false;
}

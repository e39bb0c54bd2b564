// The real clock (local time from the C library) and the virtual clock that scripted runs use.
#include "platform/clock.h"

#include <ctime>

#include "platform/presenter.h"
#include "platform/process.h"

namespace {

constexpr int64_t MS_PER_DAY = 86400000;

bool virtualActive;
int64_t virtualWallMs;      // virtual local time, milliseconds since 1970 read as local time
uint64_t virtualElapsedMs;  // virtual program time

int64_t monotonicMs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

const int64_t realStartMs = monotonicMs();

// Local broken-down time and milliseconds within the second, from whichever clock is in use.
void readLocal(tm* local, int* milliseconds) {
    if (virtualActive) {
        int64_t ms = virtualWallMs;
        int64_t msOfDay = ((ms % MS_PER_DAY) + MS_PER_DAY) % MS_PER_DAY;
        time_t seconds = static_cast<time_t>((ms - msOfDay) / 1000 + msOfDay / 1000);
        gmtime_r(&seconds, local);
        *milliseconds = static_cast<int>(msOfDay % 1000);
        return;
    }
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    // The loop reads the time many times a second: the local time of a second is worked out once.
    static time_t convertedSecond = -1;
    static tm convertedLocal;
    if (now.tv_sec != convertedSecond) {
        localtime_r(&now.tv_sec, &convertedLocal);
        convertedSecond = now.tv_sec;
    }
    *local = convertedLocal;
    *milliseconds = static_cast<int>(now.tv_nsec / 1000000);
}

uint8_t toBcd(int value) {
    return static_cast<uint8_t>((value / 10) << 4 | (value % 10));
}

}  // namespace

void readTimeOfDay(TimeOfDay* time) {
    tm local;
    int ms;
    readLocal(&local, &ms);
    time->hours = static_cast<uint8_t>(local.tm_hour);
    time->minutes = static_cast<uint8_t>(local.tm_min);
    // A leap second reads as the 59th, as the PC's clock never showed a 60th.
    time->seconds = static_cast<uint8_t>(local.tm_sec > 59 ? 59 : local.tm_sec);
    time->hundredths = static_cast<uint8_t>(ms / 10);
}

void delayMs(unsigned ms) {
    if (virtualActive) {
        advanceVirtualClock(ms);
        return;
    }
    // Sleep in short steps so that the window keeps being presented during a long pause.
    int64_t end = monotonicMs() + ms;
    for (int64_t now = monotonicMs(); now < end; now = monotonicMs()) {
        servicePresenter();
        if (runEnding()) return;   // the window was closed: nothing is left to wait for
        int64_t step = end - now < 10 ? end - now : 10;
        waitForPresenter(static_cast<uint32_t>(step) * 1000);
    }
}

int readRealTimeClock(RealTimeClock* rtc) {
    TimeOfDay time;
    readTimeOfDay(&time);
    rtc->hoursBcd = toBcd(time.hours);
    rtc->minutesBcd = toBcd(time.minutes);
    rtc->secondsBcd = toBcd(time.seconds);
    return 0;
}

void readDate(CalendarDate* date) {
    tm local;
    int ms;
    readLocal(&local, &ms);
    date->day = static_cast<uint8_t>(local.tm_mday);
    date->month = static_cast<uint8_t>(local.tm_mon + 1);
    // A year beyond the field's 16 bits is held at its top rather than wrapped to a year that looks real.
    const int year = local.tm_year + 1900;
    date->year = static_cast<uint16_t>(year > UINT16_MAX ? UINT16_MAX : year);
}

uint64_t programTimeMs() {
    if (virtualActive) return virtualElapsedMs;
    return static_cast<uint64_t>(monotonicMs() - realStartMs);
}

uint32_t microsecondsToNextHundredth() {
    if (virtualActive) return 0;
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    constexpr long NS_PER_HUNDREDTH = 10000000;
    return static_cast<uint32_t>((NS_PER_HUNDREDTH - now.tv_nsec % NS_PER_HUNDREDTH + 999) / 1000);
}

void useVirtualClock(int64_t startSeconds) {
    virtualActive = true;
    virtualWallMs = startSeconds * 1000;
    virtualElapsedMs = 0;
}

void useRealClock() {
    virtualActive = false;
}

bool virtualClockActive() {
    return virtualActive;
}

void advanceVirtualClock(uint32_t ms) {
    if (!virtualActive) return;
    virtualWallMs += ms;
    virtualElapsedMs += ms;
}

void setVirtualTimeOfDay(int hours, int minutes, int seconds, int hundredths) {
    int64_t msOfDay = ((virtualWallMs % MS_PER_DAY) + MS_PER_DAY) % MS_PER_DAY;
    virtualWallMs += -msOfDay + ((hours * 60 + minutes) * 60 + seconds) * int64_t{1000} + hundredths * 10;
}

int64_t localSecondsOf(int year, int month, int day, int hours, int minutes, int seconds) {
    // Days from 1970-01-01 in the proleptic Gregorian calendar, counted from March so that the leap day
    // falls at the end of the year.
    int y = month <= 2 ? year - 1 : year;
    int era = (y >= 0 ? y : y - 399) / 400;
    int yearOfEra = y - era * 400;
    int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    int64_t days = int64_t{era} * 146097 + dayOfEra - 719468;
    return ((days * 24 + hours) * 60 + minutes) * 60 + seconds;
}

// The instrument's 8-bit converter and trigger comparator: every signal source turns its volts into counts and
// watches for its trigger through these, so that all of them read alike.
#pragma once

#include <cmath>
#include <cstdint>

constexpr double COUNTS_PER_DIVISION = 42.66;  // converter counts in one vertical division
constexpr int16_t COUNT_LIMIT = 127;           // the converter's swing either side of 128
constexpr uint8_t ZERO_VOLTS = 128;
constexpr int16_t ARMING_MARGIN = 4;           // counts beyond the threshold a signal must reach to arm the trigger

// The sample the converter reads for a voltage at the probe tip, 1..255 with 128 at zero volts: 42.66 counts a
// division of scaleVolts, truncated toward zero as the converter's integer conversion did. The limit applies to
// the full value, so a large voltage pins to the top or bottom and never wraps; NaN reads as zero volts.
inline uint8_t convertVolts(double volts, double scaleVolts) {
    double c = COUNTS_PER_DIVISION * volts / scaleVolts;
    int16_t counts;
    if (std::isnan(c)) counts = 0;
    else if (c >= COUNT_LIMIT) counts = COUNT_LIMIT;
    else if (c <= -COUNT_LIMIT) counts = -COUNT_LIMIT;
    else counts = (int16_t)c;
    return (uint8_t)(counts + ZERO_VOLTS);
}

// Fixes the input range at a sweep start: scaleVolts = probe x volts per division / 1000. A probe factor below 1
// (from a damaged configuration or log file) would make the range zero or negative and every conversion a
// division by it; such a probe is taken as a plain 1:1 probe. Returns the probe factor used.
int32_t fixInputRange();

// The comparator's threshold for deviceTriggerLevel: level x 127 / 100 + 128 in integers, 1..255.
int16_t triggerThreshold();

// The edge the trigger mode the device last recorded waits for: rising for slope + and external +, falling for
// slope - and external - (there is no external input, so the external modes watch the signal), none for off
// and any other mode.
enum TriggerEdge : int16_t { EDGE_NONE, EDGE_RISING, EDGE_FALLING };
TriggerEdge triggerEdge();

// The comparator watching one sweep start's samples.
struct TriggerWatch {
    bool rising;
    int16_t threshold;
    bool armed;     // the signal has been beyond the threshold by the arming margin on the far side
};

// Feeds sample s to the comparator: true when it fires the trigger (armed and past the threshold).
inline bool triggerFires(TriggerWatch* watch, int16_t s) {
    if (watch->armed) return watch->rising ? s > watch->threshold : s < watch->threshold;
    if (watch->rising ? s < watch->threshold - ARMING_MARGIN : s > watch->threshold + ARMING_MARGIN) watch->armed = true;
    return false;
}

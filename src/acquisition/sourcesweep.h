// The instrument's samples taken from a real source as the simulator makes its own: at the time base's sample
// instants, between the two frames around each, through the same converter and trigger comparator.
#pragma once

#include <cstdint>

// Starts a sweep if one is pending (input range fixed, trigger waited for, delay skipped), then stores count
// samples at buffer[0..count-1] continuing the sweep, waiting for frames that have not come yet. Returns count,
// or 0 with nothing stored when the source is lost meanwhile (the sweep then starts afresh once it is back).
uint16_t sampleSourceSweep(uint8_t* buffer, uint16_t count);

// Moves the sweep's next sample instant on by count sample intervals that the sample clock let go by unread.
void skipSourceSamples(uint32_t count);

// Forgets the sweep before: the first sweep of a source just opened starts afresh.
void resetSourceSweep();

// The converter's input range and the trigger comparator's settings, taken from the device's recorded state.
#include "acquisition/converter.h"

#include "core/state.h"

int32_t fixInputRange() {
    int32_t probe = state.probeFactor < 1 ? 1 : state.probeFactor;
    state.scaleVolts = (float)((probe * voltsPerDivision[state.voltScale]) / 1000.0);
    return probe;
}

int16_t triggerThreshold() {
    return (int16_t)(state.deviceTriggerLevel * 127 / 100 + 128);
}

TriggerEdge triggerEdge() {
    switch (state.deviceTriggerMode) {
    case 1:
    case 3: return TRIGGER_RISING;
    case 2:
    case 4: return TRIGGER_FALLING;
    default: return TRIGGER_NONE;
    }
}

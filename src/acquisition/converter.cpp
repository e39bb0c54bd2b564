// The converter's input range and the trigger comparator's settings, taken from the device's recorded state.
#include "acquisition/converter.h"

#include "state/state.h"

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
    case TRIGGER_RISING:
    case TRIGGER_EXTERNAL_RISING: return EDGE_RISING;
    case TRIGGER_FALLING:
    case TRIGGER_EXTERNAL_FALLING: return EDGE_FALLING;
    default: return EDGE_NONE;
    }
}

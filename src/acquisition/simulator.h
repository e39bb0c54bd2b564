// The demonstration signal simulator: a sine, a square wave or nothing, scaled and triggered as the instrument's
// 8-bit converter and trigger would see it.
#pragma once

#include <cstdint>

#include "acquisition/converter.h"

constexpr int DEMO_TABLE_SIZE = 10;          // rows of each selection table, index 0..9 from the number keys
constexpr double ANGULAR_FACTOR = 6.283184;  // the instrument's value of two pi, for the phase and its reduction
constexpr int16_t MATH_DOMAIN_ERROR = 1;     // error type of the math library for an argument out of domain

extern const double demoFrequencies[];  // hertz, index demoFreqIndex
extern const double demoMagnitudes[];   // volts peak, index demoMagIndex
extern const double demoOffsets[];      // volts added under DC coupling, index demoOffsetIndex

// Starts a sweep if one is pending (input range fixed, trigger waited for, delay skipped), then stores count
// samples at buffer[0..count-1] continuing the signal. Returns count. The trigger wait ends when the trigger
// fires or a key is waiting; the key is left for the main loop.
uint16_t simulateSweep(uint8_t* buffer, uint16_t count);

// The next sample, 1..255 with 128 at zero volts; advances sampleIndex by one. Reads the waveform, index and
// coupling selections afresh every time.
uint8_t simulateSample();

// The reduced phase of the sine at sample number sampleIndex, 0 up to ANGULAR_FACTOR: fmod(frequency x
// (t x ANGULAR_FACTOR), ANGULAR_FACTOR) with t = sampleIndex x sampleInterval[timeScale] formed exactly and
// rounded once to double, frequency = demoFrequencies[freqIndex]. Every sample's sine is taken of it.
double samplePhase(int32_t sampleIndex, int16_t timeScale, int16_t freqIndex);

// The error record that the math library hands to its error hook.
struct MathError {
    int16_t type;       // MATH_DOMAIN_ERROR or another error code
    const char* name;   // the function that failed, e.g. "sin"
    double arg1;        // first argument
    double arg2;        // second argument
    double retval;      // the result the function will return
};

// The program's math error hook: a domain error of "sin" gets the sine of the reduced argument as its result
// and returns 1 (handled, no message); anything else returns 0 and is reported as the library does.
int16_t mathErrorHook(MathError* error);

// The sine used by the simulator: sin(x), except that an argument for which the library would report a domain
// error (non-finite) is handed to mathErrorHook, whose result is returned; never prints a message.
double simulatorSine(double x);

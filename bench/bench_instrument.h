// The instrument brought up in the benchmark's own process, headless with the virtual clock, and the signal
// every sweep benchmark measures.
#pragma once

#include <cstdint>

// Starts the whole instrument as the program does after its model prompt (model Ip, 640x480 screen), headless
// and on the virtual clock, from the power-on state. Stop it before starting it again.
void startBenchInstrument();

// Gives back what startBenchInstrument took and closes graphics.
void stopBenchInstrument();

// The signal of the sweep benchmarks: a 1210 Hz sine of 6.2 V peak at 5 V/div on 1 ms/div, trigger off, hold 0,
// so that a sweep holds twelve cycles whose steep parts need joining lines and whose measurements change.
void selectBenchSignal();

// Runs one sweep as the main loop does it at hold 0 on a fast time base: the pass that sets up, reads,
// analyses and draws the sweep, then, one tick of the hundredths clock later, the pass that shows the hold
// and ends it.
void runBenchSweep();

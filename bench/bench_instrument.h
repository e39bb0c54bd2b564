// The instrument brought up in the benchmark's own process, headless with the virtual clock, and the signal
// every sweep benchmark measures.
#pragma once

#include <cstdint>

// Starts the whole instrument as the program does after its model prompt (model Ip, 640x480 screen), headless
// and on the virtual clock, from the power-on state. Stop it before starting it again.
void startBenchInstrument();

// Gives back what startBenchInstrument took and closes graphics.
void stopBenchInstrument();

// The signal of the sweep benchmarks: the start-up settings (5.1 Hz sine of 6.2 V peak, 10 V/div, trigger
// off) on the first fast time base, 20 ms/div, with hold 0: the instrument as the update-rate runs measure it.
void selectBenchSignal();

// A busier screen: 1210 Hz at 5 V/div on 1 ms/div, twelve cycles a sweep whose steep parts need joining lines.
void selectBusySignal();

// Runs one sweep as the main loop does it at hold 0 on a fast time base: the pass that sets up, reads,
// analyses and draws the sweep, then, one tick of the hundredths clock later, the pass that shows the hold
// and ends it.
void runBenchSweep();

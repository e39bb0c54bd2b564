// The acquisition device: the operations that program and read the instrument, the sample clock, the hold timer.
//
// In the demonstration edition no instrument is attached: the programming operations do nothing or record a
// setting, and deviceRead is served by the signal simulator, or by a real signal source (the audio input, a
// sound file) when one was chosen, paced by the time of day so that slow time scales fill the screen in real
// time. Callers see only these operations, so a real instrument can be put behind them.
#pragma once

#include <cstdint>

// 0 when the acquisition driver is present (always, in this edition).
int16_t deviceCheck();

// Limits the settings to what the device can do: maxTimeScale becomes 17.
void deviceApplyLimits();

// Prepares the device for use (nothing to prepare in this edition).
void deviceInit();

// Releases the device; registered as an exit handler, so it also runs on an abnormal exit.
void deviceShutdown();

// Configures the interface mode (the callers pass 1, 2). Returns 0.
int16_t deviceConfigure(int16_t mode, int16_t option);

// Selects the input range of a channel (the simulator takes voltScale itself at each sweep start). Returns 0.
int16_t deviceSetRange(int16_t channel, int16_t voltScale);

// AC coupling: DC offsets of the signal disappear from the next sample on. Returns 0.
int16_t deviceSetAC(int16_t channel);

// DC coupling: the signal's DC offset is added from the next sample on. Returns 0.
int16_t deviceSetDC(int16_t channel);

// Selects the time base (deviceRead reads timeScale itself). Returns 0.
int16_t deviceSetTimeBase(int16_t timeScale);

// Tells the device how many samples make a sweep.
void deviceSetSweepLength(uint16_t length);

// Records the trigger mode (0 off, 1 slope +, 2 slope -, 3 external +, 4 external -) and level (-100..100);
// both take effect at the next sweep start.
void deviceSetTrigger(int16_t mode, int16_t level);

// Starts the device once at start-up: the sample clock starts now and the next read begins a sweep.
// The buffer, delay and time-base code are accepted for a real device and not used here.
void deviceStart(uint8_t* buffer, uint16_t delay, int16_t timeBaseCode);

// Begins a new sweep: the next read waits for the trigger and then discards delay samples (0..65535);
// untriggered sweeps begin 1700 samples further on in the signal than the previous one.
void deviceRestartSweep(uint16_t delay);

// Brings the sample clock up to now: whole sample intervals that went by without being read (a trigger wait,
// a read cut short at its count) are dropped and never paid out; the part of an interval already running
// stays owed, so samples keep arriving at the sample interval even when the clock steps more coarsely.
void deviceResyncClock();

// ACQ_ACQUIRING while the device is acquiring; ACQ_SOURCE_LOST while a real source has gone away, when no
// sample can be read until it is back (it is looked for again every second). Always ACQ_ACQUIRING with the
// simulator.
int16_t deviceStatus();

// Stores up to count samples at buffer and returns how many (never more than count). On a fast time scale a
// whole count is produced at once; on a slow one only the samples that the clock says are due since the last,
// the remainder of an interval being owed to the next read. The first read of a sweep may block until the
// trigger fires or a key is pressed; that key stays unread. A real source's read also waits for the frames of
// its samples to arrive, and returns 0 with nothing stored when the source is lost meanwhile.
uint16_t deviceRead(uint8_t* buffer, uint16_t count);

// Starts the elapsed-time timer.
void timerStart();

// Milliseconds since timerStart, in steps of 10 ms; measures up to a minute and reads modulo a minute beyond.
uint16_t timerElapsedMs();

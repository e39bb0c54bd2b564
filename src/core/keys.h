// Keyboard commands: the key table of the instrument, the adjustment of the selected item, log view mode.
#pragma once

#include <cstdint>

// Handles one key read without echo; a 0 announces an extended key whose scan code is read next.
void handleKey(int key);

// Adjusts the selected item by a key step: +1 Left, -1 Right, +10 Page Up, -10 Page Down.
void adjustSelectedItem(int16_t step);

// Sets samplesThisCall and samplesSoFar to 0 together.
void resetCounters();

// Writes one signal record of the frozen sweep, with the "Disk Log" indicator shown while it is written; a
// record that could not be written leaves "Log Fail" showing.
void writeSnapshotRecord();

// Shows on the disk-log indicator whether the log is really being written: "Log Fail" after a result below
// 0 from opening or writing the log, "Disk Log" again once a record goes through. LOG_NO_NUMBER also
// switches logging off: the indicator keeps showing "Log Fail".
void noteLogResult(int16_t result);

// The sweep's bookkeeping that the main loop owns and the keys ask for: its counters, a trace area cleared for
// the next sweep, and the logging of finished sweeps with the disk-log indicator.
#pragma once

#include <cstdint>

// Sets samplesThisCall and samplesSoFar to 0 together.
void resetCounters();

// Clears the trace area to the bare graticule for a sweep drawn afresh: the cursor lines are asked back
// (REDRAW_TRACE_ERASED) and the counters start again at 0.
void clearTraceForNewSweep();

// Clears the trace area for the view shown: the spectrum view's frame is drawn again with its next curve, the
// signal view's graticule at once.
void clearTraceAreaForView();

// Turns logging off: the log is closed and the disk-log indicator blanked.
void stopLogging();

// Shows on the disk-log indicator whether the log is really being written: "Log Fail" after a result below
// 0 from opening or writing the log, "Disk Log" again once a record goes through. LOG_NO_NUMBER also
// switches logging off: the indicator keeps showing "Log Fail".
void noteLogResult(int16_t result);

// Writes one signal record of the frozen sweep, with the "Disk Log" indicator shown while it is written; a
// record that could not be written leaves "Log Fail" showing.
void writeSnapshotRecord();

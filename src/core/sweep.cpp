// The sweep's bookkeeping shared by the main loop and the keys: counters, a cleared trace area and the log.
#include "core/sweep.h"

#include "display/readouts.h"
#include "display/screen.h"
#include "files/logwriter.h"
#include "state/state.h"

void resetCounters() {
    state.samplesThisCall = 0;
    state.samplesSoFar = 0;
}

void clearTraceForNewSweep() {
    drawGraticule();
    state.redrawFlags |= REDRAW_TRACE_ERASED;
    resetCounters();
}

void clearTraceAreaForView() {
    if (state.spectrumMode)
        state.spectrumFrameDirty = 1;
    else
        drawGraticule();
}

void stopLogging() {
    state.loggingOn = 0;
    closeLogFile();
    clearLogIndicator();
}

void noteLogResult(int16_t result) {
    static bool failing = false;
    // A numbered log with every number taken has nowhere left to write: logging stops, and says why.
    if (result == LOG_NO_NUMBER) stopLogging();
    if (result < 0) {
        setReadoutLabel(READOUT_DISK_LOG, "Log Fail");
        failing = true;
    } else if (failing) {
        showDiskLog();
        failing = false;
    }
}

void writeSnapshotRecord() {
    showDiskLog();
    int16_t result = logWriter.kind == LOG_SINGLE ? openLogFile() : 0;
    if (result == 0) result = writeSignalRecord();
    closeLogFile();
    if (result < 0)
        setReadoutLabel(READOUT_DISK_LOG, "Log Fail");
    else
        clearLogIndicator();
}

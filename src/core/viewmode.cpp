// Log view mode: the instrument's settings kept aside while the logged records are read back and shown one
// at a time, and given back on leaving.
#include "core/viewmode.h"

#include "core/sweep.h"
#include "display/cursors.h"
#include "display/measuredisplay.h"
#include "display/panel.h"
#include "display/readoutarea.h"
#include "display/readouts.h"
#include "display/screen.h"
#include "display/spectrumdisplay.h"
#include "display/trace.h"
#include "files/logviewer.h"
#include "files/logwriter.h"
#include "state/state.h"
#include "ui/recordview.h"

// Reads record viewIndex and shows it. Stepping with + and - asks for the redraw that entering the mode leaves
// to its own end.
static void showViewRecord(bool stepping) {
    int16_t r = readViewRecord(state.viewIndex, state.sampleBufferPtr);
    if (r > 0) {
        state.spectrumMode = 1;
        if (stepping) state.redrawFlags |= REDRAW_VIEW;
        state.spectrumFrameDirty = 1;
        drawSpectrum();
        showLogSweep(state.viewIndex);
    } else if (r == 0) {
        state.spectrumMode = 0;
        drawGraticule();
        state.windowStart = computeWindowStart();
        plotTrace(sampleWindow(), static_cast<int16_t>(state.sweepLength), 0, 0);
        showLogSweep(state.viewIndex);
        if (stepping) {
            state.redrawFlags |= REDRAW_VIEW;
            serviceRedrawFlags();
        }
    }
}

void enterViewMode() {
    state.viewMode = 1;
    showStatus(STATUS_LOG_VIEW);
    state.holdFlags |= HOLD_PAUSED;
    saveViewModeSettings();

    if (state.loggingOn == 1) stopLogging();
    if (setViewFileName(state.viewFileName) == 0) countViewRecords();
    openViewFile(state.viewIndex);
    state.settingsChanged = 1;
    showViewRecord(false);
    resetCounters();
    serviceRedrawFlags();
}

void leaveViewMode() {
    state.viewMode = 0;
    restoreViewModeSettings();

    closeViewFile();
    closeLogFile();
    clearLogIndicator();

    showTriggerMode(state.triggerMode);
    showTriggerLevel(state.triggerLevel);
    showTimePerDiv(state.timeScale);
    state.redrawFlags |= REDRAW_TRACE_ERASED;
    showVoltsPerDiv(state.voltScale);
    showCoupling(state.couplingMode);
    redrawReadoutArea();
    if (state.measurementsOff == 0) showMeasurements();

    clearTraceAreaForView();
    // The display stays paused on leaving until space is pressed.
    showStatus(STATUS_PAUSE);
    redrawParameterPanel();
}

void stepViewRecord(int16_t delta) {
    state.viewIndex = static_cast<int16_t>(state.viewIndex + delta);
    showViewRecord(true);
}

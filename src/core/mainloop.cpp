// The main acquisition-display loop: sweep set-up, reads, drawing, analysis, logging and the hold between sweeps.
//
// The loop polls and never sleeps. On a fast time base each pass reads, processes and draws a whole sweep; on a
// slow one it draws only the samples the clock has made due, so the trace grows from left to right.
#include "core/mainloop.h"

#include "acquisition/device.h"
#include "analysis/dsp.h"
#include "analysis/measure.h"
#include "analysis/spectrum.h"
#include "core/keys.h"
#include "core/runstats.h"
#include "core/sourcestatus.h"
#include "core/sweep.h"
#include "display/cursors.h"
#include "display/measuredisplay.h"
#include "display/notice.h"
#include "display/panel.h"
#include "display/readouts.h"
#include "display/screen.h"
#include "display/spectrumdisplay.h"
#include "display/trace.h"
#include "files/logwriter.h"
#include "display/timestamp.h"
#include "platform/keyboard.h"
#include "platform/process.h"
#include "state/state.h"

MainLoop mainLoop;

namespace {

void redrawWholeTrace(uint16_t count) {
    eraseTrace(500, 0);
    plotTrace(sampleWindow(), static_cast<int16_t>(count), 0, 0);
}

void computeAndDrawSpectrum() {
    showStatus(STATUS_CALC);
    computeSpectrum();
    drawSpectrum();
}

// Going back to the signal view takes the signal sweep length again and a fresh graticule.
void enterSignalView() {
    state.pendingSweepLength = state.signalSweepLength;
    state.sweepLength = static_cast<uint16_t>(state.signalSweepLength);
    deviceSetSweepLength(state.sweepLength);
    stopAverage();
    drawScreenFrame(DRAW_GRATICULE_AND_STYLES);
}

void toggleView() {
    state.redrawFlags |= REDRAW_VIEW;
    mainLoop.spectrumTogglePending = 0;
    state.spectrumMode = state.spectrumMode ? 0 : 1;
}

void setUpSweep() {
    state.windowStart = computeWindowStart();
    if (state.signalSweepLength != state.sweepSamples) {
        state.signalSweepLength = state.sweepSamples;
        state.pendingSweepLength = state.sweepSamples;
    }
    if (state.sweepLength != static_cast<uint16_t>(state.pendingSweepLength)) {
        if (!state.spectrumMode) {
            drawGraticule();
            state.redrawFlags |= REDRAW_TRACE_ERASED;
        }
        state.sweepLength = static_cast<uint16_t>(state.pendingSweepLength);
        deviceSetSweepLength(state.sweepLength);
    }
    state.settingsChanged = 0;
    if (!isFastTimeScale()) {
        eraseTrace(500, 0);
        resetCounters();
    }
    showStatus(state.triggerMode != TRIGGER_OFF ? STATUS_WAIT_TRIG : STATUS_SWEEP);
    deviceRestartSweep(state.triggerDelay);
}

void readFastSweep() {
    timerStart();
    uint16_t n = deviceRead(state.sampleBufferPtr, state.sweepLength);
    // A run that was asked to end while the read waited for its trigger goes no further with the sweep; a real
    // source lost during the read delivers nothing, and the trace stays as it is until the device is back.
    if (runEnding() || n == 0) return;
    state.samplesThisCall = n;
    if (state.spectrumMode) {
        computeAndDrawSpectrum();
        if (!state.measurementsOff) measureSweep();
        if (state.loggingOn) noteLogResult(writeSpectrumRecord());
    } else {
        // Measurements see the samples as acquired, before any interpolation stretches the window.
        if (!state.measurementsOff) measureSweep();
        if (state.dspMode >= DSP_X2 && state.dspMode <= DSP_X16) {
            holdSweepTail(sampleWindow(), state.samplesThisCall - state.windowStart, state.dspMode);
            applyDspMode(sampleWindow(), state.dspMode);
        }
        redrawWholeTrace(state.samplesThisCall);
        state.samplesSoFar += state.samplesThisCall;
        if (!state.measurementsOff) {
            showStatus(STATUS_CALC);
            showMeasurements();
        }
    }
    state.acqState = ACQ_COMPLETE;
    updateTimeStamp();
}

void readSlowSweep() {
    uint16_t n = deviceRead(state.sampleBufferPtr + state.samplesSoFar, state.sweepLength - state.samplesSoFar);
    if (runEnding()) return;
    state.samplesThisCall = n;
    state.samplesToPlot = static_cast<int16_t>(n);
    int32_t end = state.samplesSoFar + n;
    // Samples before the window are stored but not drawn; the first drawn read may start inside its samples.
    if (end > state.windowStart) {
        if (state.samplesSoFar < state.windowStart) {
            state.samplesToPlot = static_cast<int16_t>(end - state.windowStart);
            state.samplesSoFar = static_cast<uint16_t>(state.windowStart);
        }
        plotTrace(sampleWindow(), state.samplesToPlot, static_cast<int16_t>(state.samplesSoFar - state.windowStart), 0);
    }
    state.samplesSoFar += state.samplesToPlot;
    if (state.samplesSoFar < state.sweepLength) return;

    state.acqState = ACQ_COMPLETE;
    timerStart();  // the hold counts from the end of a slow sweep
    if (!state.measurementsOff) {
        showStatus(STATUS_CALC);
        measureSweep();
        showMeasurements();
    }
    updateTimeStamp();
    if (state.spectrumMode) {
        computeAndDrawSpectrum();
        if (state.loggingOn) noteLogResult(writeSpectrumRecord());
    }
}

void endHold() {
    state.acqState = ACQ_MAY_RESTART;
    state.settingsChanged = 1;
    state.singleStepPending = 0;
    if (state.holdFlags != 0) showStatus(STATUS_PAUSE);
    if (mainLoop.spectrumTogglePending) {
        toggleView();
        if (state.spectrumMode)
            state.pendingSweepLength = state.spectrumSweepLength;
        else
            enterSignalView();
    }
    if (state.redrawFlags != 0) serviceRedrawFlags();
}

// Works on the frozen sweep while the display is paused.
void runPausedBranch() {
    if (state.pendingLogRequests != 0 && !state.spectrumMode) {
        writeSnapshotRecord();
        state.pendingLogRequests = 0;
    }
    // The spectrum needs a sweep of its own length; a shorter frozen sweep keeps the toggle pending.
    if (mainLoop.spectrumTogglePending && state.sweepLength >= static_cast<uint16_t>(state.spectrumSweepLength)) {
        toggleView();
        serviceRedrawFlags();
        if (state.spectrumMode) {
            state.pendingSweepLength = state.spectrumSweepLength;
            computeAndDrawSpectrum();
        } else {
            enterSignalView();
            redrawWholeTrace(state.samplesThisCall);
        }
    }
}

void runAcquisitionPart() {
    if (state.acqState < ACQ_ACQUIRING) showStatus(STATUS_HOLD);
    if (state.acqState == ACQ_MAY_RESTART && state.holdFlags != state.singleStepPending) {
        runPausedBranch();
        return;
    }
    if (state.settingsChanged) setUpSweep();
    if (state.acqState >= ACQ_ACQUIRING) state.acqState = deviceStatus();
    if (state.acqState == ACQ_ACQUIRING) showStatus(STATUS_SWEEP);
    if (state.acqState == ACQ_ACQUIRING) {
        if (isFastTimeScale())
            readFastSweep();
        else
            readSlowSweep();
    }
    if (state.acqState == ACQ_COMPLETE) {
        runStats.completedSweeps++;
        if (state.loggingOn && !state.spectrumMode) noteLogResult(writeSignalRecord());
        state.acqState = ACQ_HOLDING;
    }
    uint16_t elapsed = timerElapsedMs();
    if (state.acqState == ACQ_HOLDING && elapsed > state.holdTimeMs) endHold();
}

}  // namespace

void runLoopPass() {
    updateSourceNotice();
    if ((state.holdFlags & HOLD_NO_DEVICE) == 0 && state.viewMode == 0) runAcquisitionPart();
    serviceNotice();
    while (keyWaiting()) handleKey(readKey());
}

void runMainLoop() {
    mainLoop = MainLoop{};
    while (mainLoop.running && !runEnding()) runLoopPass();
}

void requestQuit() {
    mainLoop.running = 0;
}

void requestViewToggle() {
    mainLoop.spectrumTogglePending = 1;
}

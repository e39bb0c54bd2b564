// Keyboard commands: letters give commands, number keys choose the simulated signal, the arrow and page keys
// select and adjust a setting. What a key asks of the main loop, it asks through the loop's verbs.
//
// Index: ordinary keys, extended keys, adjusting items 0..5.
#include "core/keys.h"

#include <cctype>

#include "acquisition/device.h"
#include "analysis/spectrum.h"
#include "core/mainloop.h"
#include "core/mouse.h"
#include "core/roll.h"
#include "core/sourcestatus.h"
#include "core/sweep.h"
#include "core/sweepexport.h"
#include "core/viewmode.h"
#include "display/cursors.h"
#include "display/panel.h"
#include "display/readouts.h"
#include "display/trace.h"
#include "files/logviewer.h"
#include "files/logwriter.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/pointer.h"
#include "state/state.h"
#include "ui/helppage.h"
#include "ui/setupmenu.h"

namespace {

// The highest time scale the tables hold, whatever limit the device left in maxTimeScale.
constexpr int16_t LAST_TIME_SCALE = TIME_SCALE_COUNT - 1;

bool model1() {
    return state.modelVariant == MODEL_IP;
}

// While this holds, runLoopPass skips the acquisition part, so a request left for the loop waits
// until view mode ends.
bool viewing() {
    return state.viewMode == 1;
}

// The bounds are applied in 32 bits before narrowing, so a step past an end stops at it: time
// scale 4 with a Page Up step of 10 gives -6, stored as 0.
int16_t clamp16(int32_t v, int32_t lo, int32_t hi) {
    return static_cast<int16_t>(v < lo ? lo : (v > hi ? hi : v));
}

// ---------------------------------------------------------------------------------------------------------
// Ordinary keys
// ---------------------------------------------------------------------------------------------------------

void pressSpace() {
    // Only the pause bit flips; a missing-device hold in the same flags survives, so the display
    // can stay held after the pause is lifted.
    state.holdFlags ^= HOLD_PAUSED;
    if (state.holdFlags & HOLD_PAUSED) {
        showStatus(STATUS_PAUSE);
    } else if (!state.spectrumMode) {
        clearTraceForNewSweep();
    }
}

void pressLog() {
    // Several presses before the next pass still give one record, because the loop zeroes the
    // count after writing. With logging already on, the key falls through and turns it off, paused
    // or not.
    if (state.holdFlags != 0 && state.loggingOn == 0) {
        state.pendingLogRequests++;  // the paused loop writes one record of the frozen sweep
        return;
    }
    state.loggingOn = state.loggingOn ? 0 : 1;
    if (state.loggingOn) {
        showDiskLog();
        // Only the single-file kind is opened here, and the result of the open goes to
        // noteLogResult.
        if (logWriter.kind == LOG_SINGLE) noteLogResult(openLogFile());
    } else {
        closeLogFile();
        clearLogIndicator();
    }
}

void pressMenu() {
    showStatus(STATUS_SETUP);
    if (state.loggingOn == 1) stopLogging();
    // The loop's next sweep set-up clears this flag and restarts the sweep with whatever the menu
    // changed.
    state.settingsChanged = 1;
    if (state.spectrumMode) {
        state.spectrumFrameDirty = 1;
        resetCounters();
    } else {
        clearTraceForNewSweep();
    }
    runSetupMenu();
    showStatus(STATUS_PAUSE);
}

void pressDspMode() {
    if (isFastTimeScale()) {
        int16_t from = state.dspMode;
        // Each press moves one mode up; from DSP_X16 or above it wraps to SWEEP_X1. On a slow time
        // scale the mode stays and only the time readout is refreshed.
        state.dspMode = from >= DSP_X16 ? SWEEP_X1 : static_cast<int16_t>(from + 1);
        // An expanded sweep has fewer samples per division, so leaving it restores 50 of them (10
        // divisions give 500). Arriving from DSP_X16 needs no such change, as stepping through the
        // DSP modes leaves the length alone.
        if (state.dspMode == SWEEP_X1 && (from == SWEEP_X5 || from == SWEEP_X2))
            state.sweepSamples = static_cast<int16_t>(state.sweepDivisions * 50);
        showDspMode(state.dspMode);
    }
    showTimePerDiv(state.timeScale);
    state.redrawFlags |= REDRAW_TIME;
}

// Cycles SWEEP_X1, SWEEP_X2, SWEEP_X5 and back, with 50, 26 and 11 samples per division: 500, 260
// and 110 for 10 divisions. setUpSweep sees that sweepSamples differs from signalSweepLength and
// passes the new length to the device.
void pressExpand() {
    if (state.dspMode == SWEEP_X1) {
        state.dspMode = SWEEP_X2;
        state.sweepSamples = static_cast<int16_t>(state.sweepDivisions * 26);
    } else if (state.dspMode == SWEEP_X5) {
        state.dspMode = SWEEP_X1;
        state.sweepSamples = static_cast<int16_t>(state.sweepDivisions * 50);
    } else {
        // The DSP modes land here as well as SWEEP_X2, so this key takes them straight to
        // SWEEP_X5.
        state.dspMode = SWEEP_X5;
        state.sweepSamples = static_cast<int16_t>(state.sweepDivisions * 11);
    }
    showDspMode(state.dspMode);
    showTimePerDiv(state.timeScale);
    clearTraceForNewSweep();
    state.settingsChanged = 1;
}

void pressRoll() {
    showStatus(STATUS_ROLL);
    clearTraceForNewSweep();
    rollCapture();
    // In this state, with the pause set below, the loop takes its paused branch instead of
    // starting a sweep that would overwrite the captured samples.
    state.acqState = ACQ_MAY_RESTART;
    serviceRedrawFlags();
    // This is a toggle, so it pauses only because the R key is accepted with no hold flag set.
    pressSpace();  // pauses the display on the captured sweep
}

void pressSingleStep() {
    // runAcquisitionPart lets a sweep start when holdFlags equals singleStepPending. endHold
    // clears singleStepPending after that sweep, and the pause holds again.
    state.holdFlags |= HOLD_PAUSED;
    state.singleStepPending = 1;
    // The loop measures the hold between sweeps with this same timer, so a step pressed during a
    // hold starts that count again.
    timerStart();
    while (timerElapsedMs() < 200) delayMs(1);
}

void handleOrdinaryKey(int key) {
    switch (key) {
    case 27: requestQuit(); break;
    case ' ': if (!viewing()) pressSpace(); break;
    case '0': state.demoWaveform = DEMO_DC; break;
    // The index runs 0 to 9 and then starts over at 0, as do the two below.
    case '5': state.demoFreqIndex = static_cast<int16_t>((state.demoFreqIndex + 1) % 10); break;
    case '6': state.demoMagIndex = static_cast<int16_t>((state.demoMagIndex + 1) % 10); break;
    case '7': state.demoOffsetIndex = static_cast<int16_t>((state.demoOffsetIndex + 1) % 10); break;
    case '8': state.demoWaveform = DEMO_SINE; break;
    case '9': state.demoWaveform = DEMO_SQUARE; break;
    case 'A':
        deviceSetAC(state.inputChannel);
        state.couplingMode = COUPLING_AC;
        showCoupling(state.couplingMode);
        break;
    case 'B':
        if (viewing()) break;
        // From the signal view the spectrum is requested first; in the spectrum view the key only
        // starts the average afresh. The sums are cleared at once, while the view changes later,
        // in endHold or the paused branch.
        if (!state.spectrumMode) requestViewToggle();
        startAverage();
        break;
    case 'C':
        state.connectDots = state.connectDots ? 0 : 1;
        clearTraceForNewSweep();
        state.settingsChanged = 1;
        break;
    case 'D':
        if (viewing()) break;
        deviceSetDC(state.inputChannel);
        state.couplingMode = COUPLING_DC;
        showCoupling(state.couplingMode);
        break;
    case 'E':
        if (state.spectrumMode) break;
        clearTraceForNewSweep();
        state.settingsChanged = 1;
        break;
    // The request is a flag set to 1, not flipped, so pressing twice before the loop acts still
    // changes the view once.
    case 'F': requestViewToggle(); break;
    case 'H':
        if (viewing()) break;
        state.selectedItem = ITEM_TIME;
        showSelectionMarker(state.selectedItem);
        break;
    case 'L': if (!viewing()) pressLog(); break;
    case 'M': if (model1() && !viewing()) pressMenu(); break;
    case 'P': if (!viewing()) pressDspMode(); break;
    case 'R':
        // Roll needs a slow time scale, the signal view and a display that is not held; otherwise
        // the key does nothing.
        if (model1() && !viewing() && state.holdFlags == 0 && !isFastTimeScale() && !state.spectrumMode) pressRoll();
        break;
    case 'S': if (model1() && !viewing()) pressSingleStep(); break;
    case 'T':
        if (viewing()) break;
        state.selectedItem = ITEM_VOLTS;
        showSelectionMarker(state.selectedItem);
        break;
    case 'V':
        if (!model1()) break;
        if (viewing())
            leaveViewMode();
        else
            enterViewMode();
        break;
    case 'X': if (!viewing()) pressExpand(); break;
    // Stepping stops at the last record and, for the minus key, at index 0, without wrapping.
    case '+': if (model1() && viewing() && state.viewIndex < lastViewIndex()) stepViewRecord(1); break;
    case '-': if (model1() && viewing() && state.viewIndex > 0) stepViewRecord(-1); break;
    default: break;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Extended keys
// ---------------------------------------------------------------------------------------------------------

void handleExtendedKey(int scan) {
    switch (scan) {
    case SCAN_UP:
        if (state.selectedItem > ITEM_VOLTS) selectItem(static_cast<int16_t>(state.selectedItem - 1));
        break;
    case SCAN_DOWN:
        // Model 1 has further items, up to ITEM_OFFSET; the other models stop at
        // ITEM_VERT_POSITION. Neither end wraps.
        if (state.selectedItem < (model1() ? ITEM_OFFSET : ITEM_VERT_POSITION))
            selectItem(static_cast<int16_t>(state.selectedItem + 1));
        break;
    // Left is positive because the readout adjusters subtract the step: Left and Page Up lower a
    // value, Right and Page Down raise it.
    case SCAN_LEFT: adjustSelectedItem(1); break;
    case SCAN_RIGHT: adjustSelectedItem(-1); break;
    case SCAN_PGUP: adjustSelectedItem(10); break;
    case SCAN_PGDN: adjustSelectedItem(-10); break;
    case SCAN_F1: showKeyHelp(); break;
    case SCAN_F2: saveScreenSweep(); break;
    // Mouse events arrive through the key queue, so they act in order with the keys, and
    // handlePointerEvent calls back into selectItem and adjustSelectedItem.
    case SCAN_POINTER: handlePointerEvent(currentPointerEvent()); break;
    default: break;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Adjusting items 0..5
// ---------------------------------------------------------------------------------------------------------

void adjustTimeScale(int16_t d) {
    // The device may allow fewer scales than the tables hold; the smaller limit wins, so the index
    // stays inside the tables.
    int16_t limit = state.maxTimeScale < LAST_TIME_SCALE ? state.maxTimeScale : LAST_TIME_SCALE;
    state.timeScale = clamp16(state.timeScale - d, 0, limit);
    showTimePerDiv(state.timeScale);
    state.redrawFlags |= REDRAW_TRACE_ERASED;
    state.settingsChanged = 1;
    deviceSetTimeBase(state.timeScale);
    updatePanelValues();
    clearTraceAreaForView();
    // A bin's frequency depends on the sample rate, so powers summed on the old time base cannot
    // be averaged with new ones. With averaging off this does nothing.
    restartAverage();
    resetCounters();
}

void adjustHoldTime(int16_t d) {
    // One key step is 10 ms and a page step 100 ms, kept within 0 to 9990. The 32-bit sum may go
    // below zero before it is limited: 50 with Page Up gives -50, stored as 0; 9950 with Page Down
    // gives 10050, stored as 9990.
    int32_t e = -d;
    int32_t hold = state.holdTimeMs;
    if (e < 0) {
        hold = hold <= 10 ? 0 : hold + 10 * e;
        if (hold < 0) hold = 0;
    } else {
        hold += 10 * e;
        if (hold > 9990) hold = 9990;
    }
    state.holdTimeMs = static_cast<uint16_t>(hold);
    showHoldTime(state.holdTimeMs);
}

void adjustVertPosition(int16_t d) {
    // No clamp: the position may run a step past the limits it is tested against.
    int16_t e = static_cast<int16_t>(-d);
    // The test looks at the position before the step: 120 with Page Down becomes 130, and further
    // upward steps are then refused while downward ones still work.
    if ((e < 0 && state.vertOffset > -128) || (e > 0 && state.vertOffset < 127))
        state.vertOffset = static_cast<int16_t>(state.vertOffset + e);
    showVertPosition(state.vertOffset);
    showTriggerLevel(state.triggerLevel);
    state.redrawFlags |= REDRAW_VERTICAL;
    serviceRedrawFlags();
    buildSampleToY(0);
}

void adjustReadoutItem(int16_t item, int16_t d) {
    switch (item) {
    case ITEM_VOLTS:
        state.voltScale = clamp16(state.voltScale - d, 0, VOLT_SCALE_COUNT - 1);
        showVoltsPerDiv(state.voltScale);
        state.redrawFlags |= REDRAW_VERTICAL;
        deviceSetRange(state.inputChannel, state.voltScale);
        break;
    case ITEM_TIME: adjustTimeScale(d); break;
    case ITEM_TRIGGER_LEVEL:
        state.triggerLevel = clamp16(state.triggerLevel - d, -100, 100);
        showTriggerLevel(state.triggerLevel);
        deviceSetTrigger(state.triggerMode, state.triggerLevel);
        break;
    case ITEM_TRIGGER_MODE: {
        int32_t mode = state.triggerMode - d;
        // Passing either end lands on the opposite end however far the step overshoots, so Right
        // from TRIGGER_EXTERNAL_FALLING gives TRIGGER_OFF.
        state.triggerMode = static_cast<int16_t>(mode < TRIGGER_OFF ? TRIGGER_EXTERNAL_FALLING : (mode > TRIGGER_EXTERNAL_FALLING ? TRIGGER_OFF : mode));
        showTriggerMode(state.triggerMode);
        deviceSetTrigger(state.triggerMode, state.triggerLevel);
        break;
    }
    case ITEM_HOLD_TIME: adjustHoldTime(d); break;
    default: break;
    }
}

}  // namespace

void selectItem(int16_t item) {
    state.selectedItem = item;
    showSelectionMarker(state.selectedItem);
    if (model1()) {
        highlightCursorItem(state.selectedItem);
        highlightPanelItem(state.selectedItem);
    }
}

void adjustSelectedItem(int16_t step) {
    // A mouse drag passes on whatever step cursorStepTo gives, and a zero step must not cause a
    // redraw.
    if (step == 0) return;
    int16_t item = state.selectedItem;
    // Cursor, panel and vertical position items are handled before the view mode test at the end,
    // so they can also be adjusted on a logged record; the remaining readout items cannot.
    if (model1() && item >= ITEM_CURSOR_VOLTS1 && item <= ITEM_CURSOR_TIME2) {
        adjustCursor(item, step);
        return;
    }
    if (model1() && item >= ITEM_DIVISIONS && item <= ITEM_OFFSET) {
        adjustPanelParameter(item, step);
        // While the display is held no new sweep will show the changed parameter, so the frozen
        // samples are erased and plotted again from a recomputed window start.
        if (state.holdFlags != 0) {
            eraseTrace(500, 0);
            state.windowStart = computeWindowStart();
            // The 500 screen positions are divided by timeDivisor to get the sample count: a
            // divisor of 2 plots 250. It must not be zero.
            plotTrace(sampleWindow(), static_cast<int16_t>(500 / state.timeDivisor), 0, 0);
        }
        return;
    }
    if (item == ITEM_VERT_POSITION) {
        adjustVertPosition(step);
        return;
    }
    if (!viewing()) adjustReadoutItem(item, step);
}

void handleKey(int key) {
    if (key == 0) {
        // The scan code has to be taken right away, or the loop would read it next as an ordinary
        // key.
        handleExtendedKey(readKey());
        return;
    }
    // std::toupper is defined only for unsigned char values and EOF, so the range is checked
    // before the call.
    if (key < 0 || key > 255) return;
    int upper = std::toupper(key);
    // Only codes from Esc up to X are commands.
    if (upper - 27 < 0 || upper - 27 > 61) return;
    // The simulator is told of each code in the range, in upper case, even when the switch has no
    // case for it.
    noteSimulatorKey(upper);
    handleOrdinaryKey(upper);
}

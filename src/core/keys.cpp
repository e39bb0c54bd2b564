// Keyboard commands: letters give commands, number keys choose the simulated signal, the arrow and page keys
// select and adjust a setting; log view mode is entered and left here.
//
// Index: ordinary keys, extended keys, adjusting items 0..5, log view mode.
#include "core/keys.h"

#include <cctype>
#include <cstring>

#include "acquisition/device.h"
#include "acquisition/roll.h"
#include "analysis/spectrum.h"
#include "core/mainloop.h"
#include "core/sourcestatus.h"
#include "core/state.h"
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
#include "files/setupmenu.h"
#include "platform/clock.h"
#include "platform/keyboard.h"

namespace {

// The highest time scale the tables hold, whatever limit the device left in maxTimeScale.
constexpr int16_t LAST_TIME_SCALE = TIME_SCALE_COUNT - 1;

bool model1() {
    return state.modelVariant == 1;
}

bool viewing() {
    return state.viewMode == 1;
}

uint8_t* sampleWindow() {
    return state.sampleBufferPtr + state.windowStart;
}

int16_t clamp16(int32_t v, int32_t lo, int32_t hi) {
    return static_cast<int16_t>(v < lo ? lo : (v > hi ? hi : v));
}

void clearTraceArea() {
    drawGraticule();
}

void stopLogging() {
    state.loggingOn = 0;
    closeLogFile();
    clearLogIndicator();
}

// ---------------------------------------------------------------------------------------------------------
// Log view mode
// ---------------------------------------------------------------------------------------------------------

// Reads record viewIndex and shows it. Stepping with + and - asks for the redraw that entering the mode leaves
// to its own end.
void showViewRecord(bool stepping) {
    int16_t r = readViewRecord(state.viewIndex, state.sampleBufferPtr);
    if (r > 0) {
        state.spectrumMode = 1;
        if (stepping) state.redrawFlags |= 4;
        state.spectrumFrameDirty = 1;
        drawSpectrum();
        showLogSweep(state.viewIndex);
    } else if (r == 0) {
        state.spectrumMode = 0;
        clearTraceArea();
        state.windowStart = computeWindowStart();
        plotTrace(sampleWindow(), static_cast<int16_t>(state.sweepLength), 0, 0);
        showLogSweep(state.viewIndex);
        if (stepping) {
            state.redrawFlags |= 4;
            serviceRedrawFlags();
        }
    }
}

void enterViewMode() {
    state.viewMode = 1;
    showStatus(STATUS_LOG_VIEW);
    state.holdFlags |= 1;

    ViewModeSave& save = state.viewModeSave;
    save.timeScale = state.timeScale;
    save.voltScale = state.voltScale;
    save.triggerDelay = state.triggerDelay;
    save.sweepDivisions = state.sweepDivisions;
    save.vertOffset = state.vertOffset;
    save.probeFactor = state.probeFactor;
    save.offsetVoltage = state.offsetVoltage;
    std::memcpy(save.title, state.title, sizeof save.title);
    std::memcpy(save.footer, state.footer, sizeof save.footer);
    save.vMedian = state.vMedian;
    save.vRms = state.vRms;
    save.vPeak = state.vPeak;
    save.vMin = state.vMin;
    save.frequency = state.frequency;
    save.period = state.period;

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
    const ViewModeSave& save = state.viewModeSave;
    state.timeScale = save.timeScale;
    state.voltScale = save.voltScale;
    state.triggerDelay = save.triggerDelay;
    state.sweepDivisions = save.sweepDivisions;
    state.vertOffset = save.vertOffset;
    state.probeFactor = save.probeFactor;
    state.offsetVoltage = save.offsetVoltage;
    std::memcpy(state.title, save.title, sizeof state.title);
    std::memcpy(state.footer, save.footer, sizeof state.footer);
    state.vMedian = save.vMedian;
    state.vRms = save.vRms;
    state.vPeak = save.vPeak;
    state.vMin = save.vMin;
    state.frequency = save.frequency;
    state.period = save.period;

    closeViewFile();
    closeLogFile();
    clearLogIndicator();

    showTriggerMode(state.triggerMode);
    showTriggerLevel(state.triggerLevel);
    showTimePerDiv(state.timeScale);
    state.redrawFlags |= 8;
    showVoltsPerDiv(state.voltScale);
    showCoupling(state.couplingMode);
    redrawReadoutArea();
    if (state.measurementsOff == 0) showMeasurements();

    if (state.spectrumMode)
        state.spectrumFrameDirty = 1;
    else
        clearTraceArea();
    // The display stays paused on leaving until space is pressed.
    showStatus(STATUS_PAUSE);
    redrawParameterPanel();
}

// ---------------------------------------------------------------------------------------------------------
// Ordinary keys
// ---------------------------------------------------------------------------------------------------------

void pressSpace() {
    state.holdFlags ^= 1;
    if (state.holdFlags & 1) {
        showStatus(STATUS_PAUSE);
    } else if (!state.spectrumMode) {
        clearTraceArea();
        state.redrawFlags |= 8;
        resetCounters();
    }
}

void pressLog() {
    if (state.holdFlags != 0 && state.loggingOn == 0) {
        state.pendingLogRequests++;  // the paused loop writes one record of the frozen sweep
        return;
    }
    state.loggingOn = state.loggingOn ? 0 : 1;
    if (state.loggingOn) {
        showDiskLog();
        if (logFileKind == LOG_SINGLE) noteLogResult(openLogFile());
    } else {
        closeLogFile();
        clearLogIndicator();
    }
}

void pressMenu() {
    showStatus(STATUS_SETUP);
    if (state.loggingOn == 1) stopLogging();
    state.settingsChanged = 1;
    if (state.spectrumMode) {
        state.spectrumFrameDirty = 1;
    } else {
        clearTraceArea();
        state.redrawFlags |= 8;
    }
    resetCounters();
    runSetupMenu();
    showStatus(STATUS_PAUSE);
}

void pressDspMode() {
    if (isFastTimeScale()) {
        int16_t from = state.dspMode;
        state.dspMode = from >= 4 ? 0 : static_cast<int16_t>(from + 1);
        if (state.dspMode == 0 && (from == 5 || from == 6))
            state.sweepSamples = static_cast<int16_t>(state.sweepDivisions * 50);
        showDspMode(state.dspMode);
    }
    showTimePerDiv(state.timeScale);
    state.redrawFlags |= 2;
}

void pressExpand() {
    if (state.dspMode == 0) {
        state.dspMode = 6;
        state.sweepSamples = static_cast<int16_t>(state.sweepDivisions * 26);
    } else if (state.dspMode == 5) {
        state.dspMode = 0;
        state.sweepSamples = static_cast<int16_t>(state.sweepDivisions * 50);
    } else {
        state.dspMode = 5;
        state.sweepSamples = static_cast<int16_t>(state.sweepDivisions * 11);
    }
    showDspMode(state.dspMode);
    showTimePerDiv(state.timeScale);
    clearTraceArea();
    resetCounters();
    state.settingsChanged = 1;
    state.redrawFlags |= 8;
}

void pressRoll() {
    showStatus(STATUS_ROLL);
    clearTraceArea();
    resetCounters();
    rollCapture();
    state.acqState = 2;
    state.redrawFlags |= 8;
    serviceRedrawFlags();
    pressSpace();  // pauses the display on the captured sweep
}

void pressSingleStep() {
    state.holdFlags |= 1;
    state.singleStepPending = 1;
    timerStart();
    while (timerElapsedMs() < 200) delayMs(1);
}

void stepViewRecord(int16_t delta) {
    state.viewIndex = static_cast<int16_t>(state.viewIndex + delta);
    showViewRecord(true);
}

void handleOrdinaryKey(int key) {
    switch (key) {
    case 27: running = 0; break;
    case ' ': if (!viewing()) pressSpace(); break;
    case '0': state.demoWaveform = 0; break;
    case '5': state.demoFreqIndex = static_cast<int16_t>((state.demoFreqIndex + 1) % 10); break;
    case '6': state.demoMagIndex = static_cast<int16_t>((state.demoMagIndex + 1) % 10); break;
    case '7': state.demoOffsetIndex = static_cast<int16_t>((state.demoOffsetIndex + 1) % 10); break;
    case '8': state.demoWaveform = 1; break;
    case '9': state.demoWaveform = 2; break;
    case 'A':
        deviceSetAC(state.inputChannel);
        state.couplingMode = 0;
        showCoupling(state.couplingMode);
        break;
    case 'B':
        if (viewing()) break;
        if (!state.spectrumMode) spectrumTogglePending = 1;
        startAverage();
        break;
    case 'C':
        state.connectDots = state.connectDots ? 0 : 1;
        clearTraceArea();
        state.redrawFlags |= 8;
        resetCounters();
        state.settingsChanged = 1;
        break;
    case 'D':
        if (viewing()) break;
        deviceSetDC(state.inputChannel);
        state.couplingMode = 1;
        showCoupling(state.couplingMode);
        break;
    case 'E':
        if (state.spectrumMode) break;
        clearTraceArea();
        state.redrawFlags |= 8;
        state.settingsChanged = 1;
        resetCounters();
        break;
    case 'F': spectrumTogglePending = 1; break;
    case 'H':
        if (viewing()) break;
        state.selectedItem = 1;
        showSelectionMarker(state.selectedItem);
        break;
    case 'L': if (!viewing()) pressLog(); break;
    case 'M': if (model1() && !viewing()) pressMenu(); break;
    case 'P': if (!viewing()) pressDspMode(); break;
    case 'R':
        if (model1() && !viewing() && state.holdFlags == 0 && !isFastTimeScale() && !state.spectrumMode) pressRoll();
        break;
    case 'S': if (model1() && !viewing()) pressSingleStep(); break;
    case 'T':
        if (viewing()) break;
        state.selectedItem = 0;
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
    case '+': if (model1() && viewing() && state.viewIndex < lastViewIndex()) stepViewRecord(1); break;
    case '-': if (model1() && viewing() && state.viewIndex > 0) stepViewRecord(-1); break;
    default: break;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Extended keys
// ---------------------------------------------------------------------------------------------------------

void markSelection() {
    showSelectionMarker(state.selectedItem);
    if (model1()) {
        highlightCursorItem(state.selectedItem);
        highlightPanelItem(state.selectedItem);
    }
}

void handleExtendedKey(int scan) {
    switch (scan) {
    case SCAN_UP:
        if (state.selectedItem > 0) {
            state.selectedItem--;
            markSelection();
        }
        break;
    case SCAN_DOWN:
        if (state.selectedItem < (model1() ? 14 : 5)) {
            state.selectedItem++;
            markSelection();
        }
        break;
    case SCAN_LEFT: adjustSelectedItem(1); break;
    case SCAN_RIGHT: adjustSelectedItem(-1); break;
    case SCAN_PGUP: adjustSelectedItem(10); break;
    case SCAN_PGDN: adjustSelectedItem(-10); break;
    default: break;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Adjusting items 0..5
// ---------------------------------------------------------------------------------------------------------

void adjustTimeScale(int16_t d) {
    int16_t limit = state.maxTimeScale < LAST_TIME_SCALE ? state.maxTimeScale : LAST_TIME_SCALE;
    state.timeScale = clamp16(state.timeScale - d, 0, limit);
    showTimePerDiv(state.timeScale);
    state.redrawFlags |= 8;
    state.settingsChanged = 1;
    deviceSetTimeBase(state.timeScale);
    updatePanelValues();
    if (state.spectrumMode)
        state.spectrumFrameDirty = 1;
    else
        clearTraceArea();
    restartAverage();
    resetCounters();
}

void adjustHoldTime(int16_t d) {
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
    if ((e < 0 && state.vertOffset > -128) || (e > 0 && state.vertOffset < 127))
        state.vertOffset = static_cast<int16_t>(state.vertOffset + e);
    showVertPosition(state.vertOffset);
    showTriggerLevel(state.triggerLevel);
    state.redrawFlags |= 1;
    serviceRedrawFlags();
    buildSampleToY(0);
}

void adjustReadoutItem(int16_t item, int16_t d) {
    switch (item) {
    case 0:
        state.voltScale = clamp16(state.voltScale - d, 0, VOLT_SCALE_COUNT - 1);
        showVoltsPerDiv(state.voltScale);
        state.redrawFlags |= 1;
        deviceSetRange(state.inputChannel, state.voltScale);
        break;
    case 1: adjustTimeScale(d); break;
    case 2:
        state.triggerLevel = clamp16(state.triggerLevel - d, -100, 100);
        showTriggerLevel(state.triggerLevel);
        deviceSetTrigger(state.triggerMode, state.triggerLevel);
        break;
    case 3: {
        int32_t mode = state.triggerMode - d;
        state.triggerMode = static_cast<int16_t>(mode < 0 ? 4 : (mode > 4 ? 0 : mode));
        showTriggerMode(state.triggerMode);
        deviceSetTrigger(state.triggerMode, state.triggerLevel);
        break;
    }
    case 4: adjustHoldTime(d); break;
    default: break;
    }
}

}  // namespace

void resetCounters() {
    state.samplesThisCall = 0;
    state.samplesSoFar = 0;
}

void noteLogResult(int16_t result) {
    static bool failing = false;
    // A numbered log with every number taken has nowhere left to write: logging stops, and says why.
    if (result == LOG_NO_NUMBER) stopLogging();
    if (result < 0) {
        setReadoutLabel(9, "Log Fail");
        failing = true;
    } else if (failing) {
        showDiskLog();
        failing = false;
    }
}

void writeSnapshotRecord() {
    showDiskLog();
    int16_t result = logFileKind == LOG_SINGLE ? openLogFile() : 0;
    if (result == 0) result = writeSignalRecord();
    closeLogFile();
    if (result < 0)
        setReadoutLabel(9, "Log Fail");
    else
        clearLogIndicator();
}

void adjustSelectedItem(int16_t step) {
    if (step == 0) return;
    int16_t item = state.selectedItem;
    if (model1() && item >= 6 && item <= 9) {
        adjustCursor(item, step);
        return;
    }
    if (model1() && item >= 10 && item <= 14) {
        adjustPanelParameter(item, step);
        if (state.holdFlags != 0) {
            eraseTrace(500, 0);
            state.windowStart = computeWindowStart();
            plotTrace(sampleWindow(), static_cast<int16_t>(500 / state.timeDivisor), 0, 0);
        }
        return;
    }
    if (item == 5) {
        adjustVertPosition(step);
        return;
    }
    if (!viewing()) adjustReadoutItem(item, step);
}

void handleKey(int key) {
    if (key == 0) {
        handleExtendedKey(readKey());
        return;
    }
    if (key < 0 || key > 255) return;
    int upper = std::toupper(key);
    // Only codes from Esc up to X are commands.
    if (upper - 27 < 0 || upper - 27 > 61) return;
    noteSimulatorKey(upper);
    handleOrdinaryKey(upper);
}

// The instrument's one global record of settings and run-time state, the scale tables and the sample buffer.
#pragma once

#include <cstdint>
#include <iterator>
#include <memory>

// ---------------------------------------------------------------------------------------------
// Scale tables: each sized by its rows and held to the count that the settings index it by
// ---------------------------------------------------------------------------------------------

constexpr int TIME_SCALE_COUNT = 19;
constexpr int VOLT_SCALE_COUNT = 8;
constexpr int SWEEP_MODE_COUNT = 7;

// Microseconds per division, index = timeScale. Index 18 lies above the device's maxTimeScale.
inline constexpr int32_t timePerDivision[] = {
    100000000, 50000000, 20000000, 10000000, 5000000, 2000000, 1000000,  // 100 s .. 1 s
    500000, 200000, 100000, 50000, 20000, 10000, 5000,                    // 500 ms .. 5 ms
    2000, 1000, 500, 250, 200,                                            // 2 ms .. 200 us
};
static_assert(std::size(timePerDivision) == TIME_SCALE_COUNT, "a time per division for every time scale");

// Millivolts per division, index = voltScale.
inline constexpr int32_t voltsPerDivision[] = {10000, 5000, 2000, 1000, 500, 200, 100, 50};
static_assert(std::size(voltsPerDivision) == VOLT_SCALE_COUNT, "a volts per division for every volt scale");

// Seconds per sample, one fiftieth of a division, held in single precision: the simulator, the sample
// clock, the delay readout and the setup menu all compute with these rounded values.
inline constexpr float sampleInterval[] = {
    2.0f, 1.0f, 0.4f, 0.2f, 0.1f, 0.04f, 0.02f, 0.01f, 0.004f, 0.002f,
    0.001f, 0.0004f, 0.0002f, 0.0001f, 0.00004f, 0.00002f, 0.00001f, 0.000005f, 0.000004f,
};
static_assert(std::size(sampleInterval) == TIME_SCALE_COUNT, "a sample interval for every time scale");

// dspMode values, the rows of sweepModes: plain sweeps and the DSP interpolations of the fast time scales.
constexpr int16_t SWEEP_X1 = 0;
constexpr int16_t DSP_X2 = 1;
constexpr int16_t DSP_X4 = 2;
constexpr int16_t DSP_X8 = 3;
constexpr int16_t DSP_X16 = 4;
constexpr int16_t SWEEP_X5 = 5;
constexpr int16_t SWEEP_X2 = 6;

// One row of the sweep and DSP mode table, index = dspMode.
struct SweepMode {
    const char* label;          // readout text, shown exactly as it stands
    int16_t timeDivisor;        // divisor of the time per division shown
    int16_t samplesPerDivision; // samples acquired per division in this mode
    int16_t pixelsPerSample;    // horizontal distance of adjacent trace points
};
extern const SweepMode sweepModes[];   // SWEEP_MODE_COUNT rows

constexpr int TITLE_SIZE = 31;       // title text with its NUL
constexpr int FOOTER_SIZE = 133;     // footer text with its NUL
constexpr int FILE_NAME_SIZE = 80;   // log and view file names with their NUL
constexpr int TIME_STAMP_SIZE = 9;   // "hh:mm:ss" and its NUL
constexpr int DATE_STAMP_SIZE = 11;  // "mm/dd/yyyy" and its NUL

// ---------------------------------------------------------------------------------------------
// Codes and bits of the record's fields, in the order of the fields; stored files carry the same values
// ---------------------------------------------------------------------------------------------

// triggerMode (and deviceTriggerMode) values.
constexpr int16_t TRIGGER_OFF = 0;
constexpr int16_t TRIGGER_RISING = 1;            // slope +
constexpr int16_t TRIGGER_FALLING = 2;           // slope -
constexpr int16_t TRIGGER_EXTERNAL_RISING = 3;   // external +
constexpr int16_t TRIGGER_EXTERNAL_FALLING = 4;  // external -
constexpr int16_t TRIGGER_MODE_COUNT = 5;

// couplingMode values.
constexpr int16_t COUPLING_AC = 0;
constexpr int16_t COUPLING_DC = 1;

// modelVariant values.
constexpr int16_t MODEL_I = 0;    // the basic model
constexpr int16_t MODEL_IP = 1;   // the model with parameter panel, cursors and menus

// acqState values.
constexpr int16_t ACQ_HOLDING = -1;      // a finished sweep stays on screen for holdTimeMs
constexpr int16_t ACQ_ACQUIRING = 0;     // the sweep is being read
constexpr int16_t ACQ_COMPLETE = 1;      // the sweep is finished; it is counted and logged next
constexpr int16_t ACQ_MAY_RESTART = 2;   // the hold is over: the next sweep may be set up
constexpr int16_t ACQ_SOURCE_LOST = 3;   // the device says a real source has gone away: nothing is read

// holdFlags bits; holdFlags 0 means running.
constexpr int16_t HOLD_PAUSED = 1;       // bit 0: the display is paused (space, single step, log view)
constexpr int16_t HOLD_NO_DEVICE = 128;  // bit 7: no device, existing logs can only be viewed

// selectedItem values: the readouts 0..5, on model Ip also the cursors 6..9 and the panel parameters 10..14.
constexpr int16_t ITEM_VOLTS = 0;
constexpr int16_t ITEM_TIME = 1;
constexpr int16_t ITEM_TRIGGER_LEVEL = 2;
constexpr int16_t ITEM_TRIGGER_MODE = 3;
constexpr int16_t ITEM_HOLD_TIME = 4;
constexpr int16_t ITEM_VERT_POSITION = 5;
constexpr int16_t ITEM_CURSOR_VOLTS1 = 6;      // dB 1 in the spectrum view
constexpr int16_t ITEM_CURSOR_TIME1 = 7;       // Hz 1
constexpr int16_t ITEM_CURSOR_VOLTS2 = 8;      // dB 2
constexpr int16_t ITEM_CURSOR_TIME2 = 9;       // Hz 2
constexpr int16_t ITEM_DIVISIONS = 10;
constexpr int16_t ITEM_LOCATION = 11;
constexpr int16_t ITEM_DELAY = 12;
constexpr int16_t ITEM_PROBE = 13;
constexpr int16_t ITEM_OFFSET = 14;

// redrawFlags bits: what the cursor panel's redraw service must do after a change.
constexpr int16_t REDRAW_VERTICAL = 1;       // the vertical scale or position changed
constexpr int16_t REDRAW_TIME = 2;           // the interpretation of the time axis changed
constexpr int16_t REDRAW_VIEW = 4;           // the view or the record shown changed: the whole panel again
constexpr int16_t REDRAW_TRACE_ERASED = 8;   // the trace area was cleared: the cursor lines again

// demoWaveform values.
constexpr int16_t DEMO_DC = 0;       // DC only
constexpr int16_t DEMO_SINE = 1;
constexpr int16_t DEMO_SQUARE = 2;

// ---------------------------------------------------------------------------------------------
// The global record
// ---------------------------------------------------------------------------------------------

// Settings that log view mode overwrites and gives back when it is left.
struct ViewModeSave {
    int16_t timeScale = 0;
    int16_t voltScale = 0;
    uint16_t triggerDelay = 0;
    int16_t sweepDivisions = 0;
    int16_t vertOffset = 0;
    int16_t probeFactor = 0;
    float offsetVoltage = 0.0f;
    char title[TITLE_SIZE] = {};
    char footer[FOOTER_SIZE] = {};
    // The live measurements, shown again on leaving in place of the last record's.
    float vMedian = 0.0f;
    float vRms = 0.0f;
    float vPeak = 0.0f;
    float vMin = 0.0f;
    float frequency = 0.0f;
    float period = 0.0f;
};

// Keeps the settings that log view mode overwrites in state.viewModeSave, and gives them back on leaving it.
void saveViewModeSettings();
void restoreViewModeSettings();

struct InstrumentState {
    // --- Acquisition settings: carried in sweep records and configuration files
    int16_t timeScale = 9;          // index into timePerDivision, 0..maxTimeScale; 9 is 100 ms/div
    int16_t voltScale = 0;          // index into voltsPerDivision, 0..7; 0 is 10 V/div
    int16_t triggerMode = TRIGGER_OFF;  // TRIGGER_OFF, slope or external, rising or falling
    int16_t triggerLevel = 0;       // -100..100, percent of full scale
    int16_t couplingMode = COUPLING_AC; // COUPLING_AC or COUPLING_DC
    uint16_t holdTimeMs = 30;       // 0..9990 ms a finished sweep stays on screen
    int16_t vertOffset = 0;         // sample counts added before mapping to rows; keys reach -137..136
    int16_t dspMode = SWEEP_X1;     // row of sweepModes: SWEEP_X1 .. SWEEP_X2
    int16_t sweepDivisions = 10;    // divisions in a sweep, 10..maxDivisions
    int16_t sweepSamples = 500;     // samples in a signal sweep
    int16_t viewLocation = 0;       // first displayed division, 0..sweepDivisions - 10
    uint16_t triggerDelay = 0;      // samples discarded after the trigger, 0..65535
    int16_t probeFactor = 1;        // probe attenuation, multiplies the input range
    float offsetVoltage = 0.0f;     // volts added to every converted value; setup menu and records
    int16_t connectDots = 1;        // 1: successive trace points are joined by lines

    // --- Start-up options and limits: set before the main loop
    int16_t modelVariant = MODEL_I; // MODEL_I the basic model, MODEL_IP with panel, cursors and menus
    int16_t measurementsOff = 0;    // 1: no waveform measurements (option -N)
    int16_t deviceInterrupt = 120;  // driver's software interrupt, 120..127 (option -I)
    uint16_t bufferSize = 17000;    // SampleBuffer capacity in samples (option -B, 1100..16999)
    int16_t portAddress = 888;      // interface port (option -P); unused by the simulator
    int16_t gainCal = 250;          // vertical gain trim in 1/250 about 128 (option -R, 191..309)
    int16_t maxTimeScale = 20;      // highest selectable timeScale; 17 once a device is present
    int16_t fastTimeScaleMin = 11;  // time scales from here up deliver a whole sweep per read
    int16_t maxDivisions = 0;       // bufferSize / 50, set when the parameter panel is set up
    int16_t inputChannel = 0;       // channel handed to the device operations; never changed

    // --- Sweep bookkeeping: main loop, keys, roll capture
    uint16_t sweepLength = 500;         // samples in the sweep being acquired
    int16_t pendingSweepLength = 500;   // length the next sweep set-up gives to sweepLength
    int16_t signalSweepLength = 500;    // signal-view length; follows sweepSamples at set-up
    int16_t spectrumSweepLength = 1025; // spectrum-view length
    uint16_t samplesSoFar = 0;          // samples of the current sweep stored so far
    uint16_t samplesThisCall = 0;       // samples delivered by the last read
    int16_t samplesToPlot = 0;          // samples of the last read inside the displayed window
    int16_t windowStart = 0;            // SampleBuffer index of the first displayed sample
    int16_t acqState = ACQ_ACQUIRING;   // ACQ_HOLDING, ACQ_ACQUIRING, ACQ_COMPLETE, ACQ_MAY_RESTART, ACQ_SOURCE_LOST
    uint8_t settingsChanged = 1;        // a new sweep must be set up before the next read
    int16_t timeDivisor = 1;            // divisor of the shown time per division (readouts set it)

    // --- Modes and flags
    int16_t holdFlags = 0;          // HOLD_PAUSED, HOLD_NO_DEVICE; 0 means running
    int16_t singleStepPending = 0;  // 1: single step allowed one more sweep while paused
    int16_t spectrumMode = 0;       // 1 spectrum view, 0 signal view
    int16_t viewMode = 0;           // 1 log view mode
    int16_t loggingOn = 0;          // 1: every finished sweep is written to the log
    int16_t pendingLogRequests = 0; // log presses while paused; any number gives one record
    int16_t selectedItem = ITEM_VOLTS; // item adjusted by the arrow keys, ITEM_*
    int16_t redrawFlags = 0;        // REDRAW_* bits
    int16_t spectrumFrameDirty = 0; // 1: spectrum axes and labels must be drawn again
    int16_t triggerLevelSample = 128; // triggerLevel in sample units, kept by the trigger readout
    int16_t averagingOn = 0;        // spectrum averaging on
    int16_t averageCount = 0;       // blocks averaged so far, 0..32000
    int16_t viewIndex = 0;          // record or file number shown in log view mode
    int16_t viewCount = 0;          // highest record or file number available for viewing

    // --- Texts
    char title[TITLE_SIZE] = "  VANTIKO 1p";
    char footer[FOOTER_SIZE] = "Ac, Begin average, Connect, Dc, Erase, Freq., Log, dsP, eXpand, Menu,View, UP/DWN Select, L/R Adjust";
    char logFileName[FILE_NAME_SIZE] = "VNTKLOG";
    char viewFileName[FILE_NAME_SIZE] = "VNTKLOG";

    // --- Time stamps of the latest sweep: written by the readout band's clock, carried by every record
    char timeStampText[TIME_STAMP_SIZE] = "00:00:00";
    char dateStampText[DATE_STAMP_SIZE] = "00/00/0000";

    // --- Simulator selection: number keys
    int16_t demoWaveform = DEMO_SINE; // DEMO_DC, DEMO_SINE or DEMO_SQUARE
    int16_t demoFreqIndex = 1;      // 0..9 into demoFrequencies; 5.1 Hz
    int16_t demoMagIndex = 7;       // 0..9 into demoMagnitudes; 6.2 V peak
    int16_t demoOffsetIndex = 3;    // 0..9 into demoOffsets; 0.5 V

    // --- Acquisition layer's private state: device operations and simulator
    int16_t sweepStartPending = 0;      // 1: the next simulated read begins a new sweep
    uint16_t lastSampleMs = 0;          // ms within the minute of the last delivered sample, 0..59999
    uint16_t sweepPhaseStart = 0;       // sample number each sweep starts at; +1700 per restart
    uint16_t postTriggerSkip = 0;       // samples discarded after the trigger fires
    uint16_t deviceTriggerMode = TRIGGER_OFF; // trigger mode as last set
    int8_t deviceTriggerLevel = 0;      // low 8 bits of the trigger level as last set
    int16_t dcOffsetOn = 0;             // 1 while DC coupling is selected
    int32_t sampleIndex = 0;            // running sample number of the simulator
    int16_t timerStartHundredths = 0;   // elapsed-time timer start, hundredths within the minute
    float scaleVolts = 10.0f;           // volts per division at the probe tip, fixed per sweep

    // --- Measurement results: written by the measurements and the log viewer
    float vMedian = 0.0f;   // mean value, volts
    float vRms = 0.0f;      // RMS value, volts
    float vPeak = 0.0f;     // highest value, volts
    float vMin = 0.0f;      // lowest value, volts
    float frequency = 0.0f; // hertz
    float period = 0.0f;    // seconds

    // --- Log view mode's save area
    ViewModeSave viewModeSave;

    // --- Sample buffer: bufferSize + 20 bytes taken at start-up
    uint8_t* sampleBufferPtr = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Globals
// ---------------------------------------------------------------------------------------------

extern InstrumentState state;   // the instrument's whole state; nothing else owns a copy

// Gives a module's state record (this record, or any module's) its power-on values again. The record is built
// afresh in place, so that fields pointing at the record's own texts point at them again.
template <typename Record>
void resetToPowerOn(Record& record) {
    std::destroy_at(&record);
    std::construct_at(&record);
}

// Derived values used by several subsystems.
int16_t computeWindowStart();       // (viewLocation * 50) / timeDivisor
uint8_t* sampleWindow();            // the displayed window of SampleBuffer: sampleBufferPtr + windowStart
bool isFastTimeScale();             // timeScale >= fastTimeScaleMin


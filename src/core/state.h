// The instrument's one global record of settings and run-time state, the scale tables and the sample buffer.
#pragma once

#include <cstdint>

// ---------------------------------------------------------------------------------------------
// Scale tables
// ---------------------------------------------------------------------------------------------

constexpr int TIME_SCALE_COUNT = 19;
constexpr int VOLT_SCALE_COUNT = 8;
constexpr int SWEEP_MODE_COUNT = 7;

// Microseconds per division, index = timeScale. Index 18 lies above the device's maxTimeScale.
inline constexpr int32_t timePerDivision[TIME_SCALE_COUNT] = {
    100000000, 50000000, 20000000, 10000000, 5000000, 2000000, 1000000,  // 100 s .. 1 s
    500000, 200000, 100000, 50000, 20000, 10000, 5000,                    // 500 ms .. 5 ms
    2000, 1000, 500, 250, 200,                                            // 2 ms .. 200 us
};

// Millivolts per division, index = voltScale.
inline constexpr int32_t voltsPerDivision[VOLT_SCALE_COUNT] = {10000, 5000, 2000, 1000, 500, 200, 100, 50};

// Seconds per sample, one fiftieth of a division, held in single precision: the simulator, the sample
// clock, the delay readout and the setup menu all compute with these rounded values.
inline constexpr float sampleInterval[TIME_SCALE_COUNT] = {
    2.0f, 1.0f, 0.4f, 0.2f, 0.1f, 0.04f, 0.02f, 0.01f, 0.004f, 0.002f,
    0.001f, 0.0004f, 0.0002f, 0.0001f, 0.00004f, 0.00002f, 0.00001f, 0.000005f, 0.000004f,
};

// One row of the sweep and DSP mode table, index = dspMode.
struct SweepMode {
    const char* label;          // readout text, shown exactly as it stands
    int16_t timeDivisor;        // divisor of the time per division shown
    int16_t samplesPerDivision; // samples acquired per division in this mode
    int16_t pixelsPerSample;    // horizontal distance of adjacent trace points
};
extern const SweepMode sweepModes[SWEEP_MODE_COUNT];

constexpr int TITLE_SIZE = 31;       // title text with its NUL
constexpr int FOOTER_SIZE = 133;     // footer text with its NUL
constexpr int FILE_NAME_SIZE = 80;   // log and view file names with their NUL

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

struct InstrumentState {
    // --- Acquisition settings: carried in sweep records and configuration files
    int16_t timeScale = 9;          // index into timePerDivision, 0..maxTimeScale; 9 is 100 ms/div
    int16_t voltScale = 0;          // index into voltsPerDivision, 0..7; 0 is 10 V/div
    int16_t triggerMode = 0;        // 0 off, 1 slope +, 2 slope -, 3 external +, 4 external -
    int16_t triggerLevel = 0;       // -100..100, percent of full scale
    int16_t couplingMode = 0;       // 0 AC, 1 DC
    uint16_t holdTimeMs = 30;       // 0..9990 ms a finished sweep stays on screen
    int16_t vertOffset = 0;         // sample counts added before mapping to rows; keys reach -137..136
    int16_t dspMode = 0;            // 0..6, row of sweepModes
    int16_t sweepDivisions = 10;    // divisions in a sweep, 10..maxDivisions
    int16_t sweepSamples = 500;     // samples in a signal sweep
    int16_t viewLocation = 0;       // first displayed division, 0..sweepDivisions - 10
    uint16_t triggerDelay = 0;      // samples discarded after the trigger, 0..65535
    int16_t probeFactor = 1;        // probe attenuation, multiplies the input range
    float offsetVoltage = 0.0f;     // volts added to every converted value; setup menu and records
    int16_t connectDots = 1;        // 1: successive trace points are joined by lines

    // --- Start-up options and limits: set before the main loop
    int16_t modelVariant = 0;       // 0 the basic model, 1 the model with panel, cursors and menus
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
    int16_t acqState = 0;               // -1 holding, 0 acquiring, 1 complete, 2 may restart
    uint8_t settingsChanged = 1;        // a new sweep must be set up before the next read
    int16_t timeDivisor = 1;            // divisor of the shown time per division (readouts set it)

    // --- Modes and flags
    int16_t holdFlags = 0;          // bit 0 paused, bit 7 no device (view only); 0 means running
    int16_t singleStepPending = 0;  // 1: single step allowed one more sweep while paused
    int16_t spectrumMode = 0;       // 1 spectrum view, 0 signal view
    int16_t viewMode = 0;           // 1 log view mode
    int16_t loggingOn = 0;          // 1: every finished sweep is written to the log
    int16_t pendingLogRequests = 0; // log presses while paused; any number gives one record
    int16_t selectedItem = 0;       // item adjusted by the arrow keys, 0..5 (model 1: 0..14)
    int16_t redrawFlags = 0;        // 1 vertical, 2 time interpretation, 4 view/record, 8 trace erased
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

    // --- Simulator selection: number keys
    int16_t demoWaveform = 1;       // 0 DC only, 1 sine, 2 square
    int16_t demoFreqIndex = 1;      // 0..9 into demoFrequencies; 5.1 Hz
    int16_t demoMagIndex = 7;       // 0..9 into demoMagnitudes; 6.2 V peak
    int16_t demoOffsetIndex = 3;    // 0..9 into demoOffsets; 0.5 V

    // --- Acquisition layer's private state: device operations and simulator
    int16_t sweepStartPending = 0;      // 1: the next simulated read begins a new sweep
    uint16_t lastSampleMs = 0;          // ms within the minute of the last delivered sample, 0..59999
    uint16_t sweepPhaseStart = 0;       // sample number each sweep starts at; +1700 per restart
    uint16_t postTriggerSkip = 0;       // samples discarded after the trigger fires
    uint16_t deviceTriggerMode = 0;     // trigger mode as last set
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

// Gives the record its power-on values again; tests start each case from here.
void resetInstrumentState();

// Derived values used by several subsystems.
int16_t computeWindowStart();       // (viewLocation * 50) / timeDivisor
bool isFastTimeScale();             // timeScale >= fastTimeScaleMin

// Start-up, command line and shutdown of the instrument program.
#include "core/startup.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "acquisition/device.h"
#include "acquisition/source.h"
#include "analysis/fft.h"
#include "core/mainloop.h"
#include "core/runstats.h"
#include "core/sourcestatus.h"
#include "core/usage.h"
#include "display/cursors.h"
#include "display/panel.h"
#include "display/readoutarea.h"
#include "display/readouts.h"
#include "display/screen.h"
#include "display/trace.h"
#include "files/config.h"
#include "files/logexport.h"
#include "files/logviewer.h"
#include "files/logwriter.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/heap.h"
#include "platform/keyboard.h"
#include "platform/options.h"
#include "platform/presenter.h"
#include "platform/process.h"
#include "platform/stdstreams.h"
#include "state/state.h"
#include "ui/configload.h"
#include "ui/setupmenu.h"

namespace {

// The introduction, printed one text after the other exactly as the instrument always showed it.
const char* const INTRODUCTION[] = {
    "\nThis Demo Program operates the same way as the VANTIKO I Program.\n",
    "Several sample waveforms have been programmed in to provide action.\n",
    "Number Keys 5,6,7,8,9, and 0 allow you to select the waveforms.\n",
    "Keys 8,9, and 0 select sine wave, square wave and DC.\n",
    "The 5 key cycles through 10 frequencies ranging from 0.179Hz to 38kHz\n",
    "The 6 key cycles through 10 peak magnitudes ranging from 24mV to 27.5V\n",
    "The 7 key cycles through DC offset voltages from 0 Volts to 28 Volts \n",
    "The program starts with  5.1Hz, 6.2V peak, and 0.5V DC (offset) \n",
    "\nFrequencies (Hz) 0.179, 5.1, 91, 170, 240, 680, 1210, 9638, 19105, 38420\n",
    "\nDC (Volts) 0.0, 0.05, 0.15, 0.5, 1.0, 3.8, 5.2, 12.0, 18, 28\n",
    "\nYou may print out this screen now by pressing the <Prt Sc> key NOW.",
    "\nPress 0 for the VANTIKO I demo, 1 for VANTIKO Ip demo \n",
};

// Option values are decimal text read as a long and then used as 16-bit numbers, as the instrument did.
int16_t optionNumber(const char* text) {
    // strtol stops at the first character that is not a digit, so text without a leading number
    // gives 0. The cast keeps the low 16 bits: 70000 becomes 4464, and 40000 becomes -25536.
    return static_cast<int16_t>(std::strtol(text, nullptr, 10));
}

// Tests the one bit, since holdFlags also carries the pause. The answer means something only after
// setUpInstrument has run deviceCheck.
bool devicePresent() {
    return (state.holdFlags & HOLD_NO_DEVICE) == 0;
}

}  // namespace

// A negative platformOptions.model means the model is still to be asked. With --no-intro and a
// model given, nothing is printed at all.
void printIntroduction() {
    if (!platformOptions.noIntro) {
        for (const char* text : INTRODUCTION) consolePrint(text);
    } else if (platformOptions.model < 0) {
        // Picked by position, so the prompt must stay the last entry of INTRODUCTION.
        consolePrint(INTRODUCTION[std::size(INTRODUCTION) - 1]);  // the prompt alone
    }
}

void chooseModel() {
    int key;
    if (platformOptions.model >= 0) {
        // Answered on the command line: the console shows the answer as if it had been typed.
        const char answer[2] = {static_cast<char>('0' + platformOptions.model), 0};
        if (!platformOptions.noIntro) consolePrint(answer);
        key = answer[0];
    } else {
        key = readKeyEcho();
    }
    if (key == '0') {
        state.modelVariant = MODEL_I;
        // The last two characters are overwritten in place, so the length stays the same: "
        // VANTIKO 1p" has 12 characters, and positions 10 and 11 turn "1p" into "I ". The title
        // must hold at least two characters here.
        size_t len = std::strlen(state.title);
        state.title[len - 2] = 'I';
        state.title[len - 1] = ' ';
    } else if (key == '1') {
        state.modelVariant = MODEL_IP;
    }
    showWindowTitle(state.modelVariant == MODEL_IP ? "VANTIKO Ip" : "VANTIKO I");
}

namespace {

// Takes its size from state.bufferSize, so a size asked for with -B must be in the state before
// this runs. A failed allocation ends the program with status -1, so later steps can use the
// pointer unchecked.
void allocateSampleBuffer() {
    state.sampleBufferPtr = static_cast<uint8_t*>(farAlloc(uint32_t{state.bufferSize} + 20));
    if (state.sampleBufferPtr == nullptr) {
        consolePrint("\nInsufficient Memory available for requested buffer size\n");
        consolePrintf("Memory left = %ld", static_cast<long>(farFreeBytes()));
        exitProgram(-1);
    }
}

}  // namespace

// A value must follow its letter directly, as in -B4000; in "-B 4000" the number is a separate
// word and is skipped. When an option is repeated, the later one is applied over the earlier. The
// names kept in opts point into argv and are not copied.
void parseCommandLine(int argc, char** argv, StartupOptions* opts) {
    for (int i = 0; i < argc; i++) {
        const char* arg = argv[i];
        if ((arg[0] != '-' && arg[0] != '/') || arg[1] == '\0') continue;
        // The cast to unsigned char is needed because toupper is undefined for negative values
        // other than EOF. Either case of a letter is accepted.
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(arg[1])));
        const char* value = arg + 2;
        switch (letter) {
        case 'B': {
            // Both bounds are compared as unsigned 16-bit numbers.
            uint16_t size = static_cast<uint16_t>(optionNumber(value));
            // state.bufferSize is not changed during parsing, so the upper bound is still its
            // starting value of 17000: 16999 passes, 17000 is refused and leaves 0.
            opts->bufferSize = (size >= 1100 && size < state.bufferSize) ? size : 0;
            break;
        }
        case 'C': state.connectDots = 0; break;
        case 'F': opts->configName = value; break;
        case 'I': {
            int16_t n = optionNumber(value);
            // A number out of range falls back to 120 and is not clamped to the nearer end: -I130
            // gives 120, not 127.
            state.deviceInterrupt = (n < 120 || n > 127) ? 120 : n;
            break;
        }
        case 'L': opts->logName = value; break;
        case 'M': opts->blackBackground = 1; break;
        case 'N': state.measurementsOff = 1; break;
        case 'P': {
            int16_t n = optionNumber(value);
            // Numbers from 32768 to 65535 turn negative in optionNumber and so leave the port as
            // it was.
            if (n > 0) state.portAddress = n;
            break;
        }
        case 'R': {
            int16_t n = optionNumber(value);
            // Out of range, the present trim is kept.
            if (n >= 191 && n <= 309) state.gainCal = n;
            break;
        }
        case 'V': opts->viewName = value; break;
        // Long options such as --stats arrive here too, since their second character is '-', and
        // pass without effect.
        default: break;
        }
    }
}

// The order matters: the device check decides which later steps run, the buffer size is settled
// before the buffer is allocated, and the buffer exists before deviceStart receives it.
void setUpInstrument(const StartupOptions& opts) {
    if (setLogFileName(opts.logName) == 0) countLogRecords();
    if (setViewFileName(opts.viewName) == 0) countViewRecords();

    initAnalysis();

    if (deviceCheck() != 0) {
        consolePrint("\n");
        consolePrintf("VANTIKO Driver not present at interrupt 0x%x \n", static_cast<unsigned>(state.deviceInterrupt));
        consolePrint("Program can only be used for Viewing existing Log files\n");
        // From here on devicePresent() is false, and the device calls below are skipped.
        state.holdFlags = HOLD_NO_DEVICE;
    }
    if (devicePresent()) deviceApplyLimits();
    // Must precede allocateSampleBuffer and the parameter panel, whose maxDivisions is bufferSize
    // / 50: a size of 4000 allows 80 divisions.
    if (opts.bufferSize != 0) state.bufferSize = opts.bufferSize;

    consolePrint("\n Program delays for 1 seconds\n");
    delayMs(1000);
    consolePrint("\n");

    state.sweepLength = 500;
    if (devicePresent()) deviceSetSweepLength(500);

    startGraphics(opts.blackBackground);
    // Registered as soon as graphics are up, so that an exit from a failed buffer allocation just
    // below is covered too.
    registerExitHandler(shutdownGraphics);

    allocateSampleBuffer();

    setupCursorPanel();
    setupReadoutArea();
    initSetupMenu();
    setupParameterPanel();

    state.dspMode = SWEEP_X1;
    showTimePerDiv(state.timeScale);
    showVoltsPerDiv(state.voltScale);

    // Replaces the provisional 500 set above. The current length, the pending length and the
    // device's length are set together so that they agree for the first sweep.
    state.sweepLength = static_cast<uint16_t>(state.signalSweepLength);
    state.pendingSweepLength = state.signalSweepLength;
    if (devicePresent()) deviceSetSweepLength(state.signalSweepLength);

    if (devicePresent()) {
        deviceSetRange(state.inputChannel, state.voltScale);
        deviceSetTrigger(state.triggerMode, state.triggerLevel);
        showTriggerLevel(state.triggerLevel);
        showTriggerMode(state.triggerMode);
        showHoldTime(state.holdTimeMs);
        showVertPosition(state.vertOffset);
    }
    showDspMode(state.dspMode);

    if (devicePresent()) {
        deviceInit();
        // Registered only after deviceInit, so a run without a device never registers it.
        registerExitHandler(deviceShutdown);
        deviceSetAC(state.inputChannel);
    }
    showCoupling(state.couplingMode);

    if (devicePresent()) {
        deviceConfigure(1, 2);
        deviceStart(state.sampleBufferPtr, state.triggerDelay, 1);
    }

    redrawReadoutArea();
    buildSampleToY(0);

    // A configuration that cannot be opened is passed over in silence.
    if (opts.configName != nullptr) loadConfiguration(opts.configName);
}

// Also reached when the run ended at the model prompt and setUpInstrument was skipped, so the
// pointer may still be null and initAnalysis may not have run.
void shutDownInstrument() {
    farFree(state.sampleBufferPtr);
    state.sampleBufferPtr = nullptr;
    releaseAnalysis();
}

// Requests that only print or export return before the signal source and platform are opened; a
// nonzero status from any start-up step is returned at once.
int runInstrument(int argc, char** argv) {
    // Output that cannot be written, to a pipe that was closed, must not stop the instrument or lose its logs.
    ignoreBrokenPipes();
    int status = parsePlatformOptions(argc, argv);
    if (status != 0) return status;
    if (platformOptions.help) {
        printUsage();
        return 0;
    }
    if (platformOptions.version) {
        writeStandardOutput("vantiko " VANTIKO_VERSION "\n");
        return 0;
    }
    if (platformOptions.exportFormat != nullptr) return runLogExport(argc, argv);
    if (platformOptions.listSources) return listSignalSources();
    // A source that cannot be had is refused before anything of the screen opens.
    status = openSignalSource();
    if (status != 0) return status;
    status = startPlatform();
    if (status != 0) return status;

    // Without -L or -V, the name set-up is handed the state's own name buffers as its argument.
    StartupOptions opts = {state.logFileName, state.viewFileName, nullptr, 0, 0};
    parseCommandLine(argc, argv, &opts);

    printIntroduction();
    chooseModel();

    // A run asked to end at the model prompt (its keys used up, its window closed) goes no further than this.
    if (!runEnding()) {
        setUpInstrument(opts);
        // Started after set-up, so its one-second delay does not lower the reported sweep rate.
        startRunStats();
        runMainLoop();
    }

    // SampleBuffer is given back before the exit handlers run, so a handler must not rely on it.
    shutDownInstrument();
    exitProgram(0);
}

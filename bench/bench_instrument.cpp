// The instrument brought up inside the benchmark process, and one main-loop sweep of it.
#include "bench_instrument.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "core/mainloop.h"
#include "core/poweron.h"
#include "core/startup.h"
#include "display/screen.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/options.h"
#include "state/state.h"

void startBenchInstrument() {
    resetPowerOnState();
    platformOptions.headless = true;
    platformOptions.adapter = "vga";
    useVirtualClock(0);
    resetKeyboard();
    state.modelVariant = MODEL_IP;
    StartupOptions opts = {state.logFileName, state.viewFileName, nullptr, 0, 0};
    // The start-up messages would fall between the benchmark's own lines.
    std::fflush(stdout);
    int savedOutput = dup(STDOUT_FILENO);
    int nothing = open("/dev/null", O_WRONLY);
    dup2(nothing, STDOUT_FILENO);
    close(nothing);
    setUpInstrument(opts);
    std::fflush(stdout);
    dup2(savedOutput, STDOUT_FILENO);
    close(savedOutput);
    mainLoop = MainLoop{};
}

void stopBenchInstrument() {
    shutDownInstrument();
    closeGraphics();
}

void selectBenchSignal() {
    state.timeScale = 11;
    state.triggerMode = TRIGGER_OFF;
    state.holdTimeMs = 0;
    state.settingsChanged = 1;
}

void selectBusySignal() {
    selectBenchSignal();
    state.timeScale = 15;
    state.voltScale = 1;
    state.demoFreqIndex = 6;
}

void runBenchSweep() {
    runLoopPass();
    // The hundredths clock ticks: the hold of 0 ms ends in the next pass.
    advanceVirtualClock(10);
    runLoopPass();
}

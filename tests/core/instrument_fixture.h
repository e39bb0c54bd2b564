// Brings up the whole instrument in this process, headless on the 640x480 screen with the virtual clock, in a
// fresh working directory, so that keys and loop passes can be driven one at a time.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "core/keys.h"
#include "core/mainloop.h"
#include "core/runstats.h"
#include "core/startup.h"
#include "display/screen.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/keyqueue.h"
#include "platform/options.h"
#include "state/state.h"
#include "support/headless.h"
#include "support/run_program.h"

class InstrumentTest : public ::testing::Test {
protected:
    void startInstrument(int16_t model) {
        dir = makeTempDir();
        ASSERT_EQ(chdir(dir.c_str()), 0);
        platformOptions.headless = true;
        platformOptions.adapter = "vga";
        startVirtualClockKeys();
        resetToPowerOn(screen);
        state.modelVariant = model;
        StartupOptions opts = {state.logFileName, state.viewFileName, nullptr, 0, 0};
        setUpInstrument(opts);
        mainLoop = MainLoop{};
        runStats.completedSweeps = 0;
    }
    void TearDown() override {
        shutDownInstrument();
        closeGraphics();
    }

    // Handles a key as the keyboard part of the loop does; an extended key goes as 0 and then its scan code.
    void press(int key) { handleKey(key); }
    void pressExtended(int scan) {
        queueExtendedKey(scan);
        handleKey(readKey());
    }
    void runPasses(int n) {
        for (int i = 0; i < n; i++) runLoopPass();
    }
    // Runs loop passes until the number of finished sweeps reaches n (at most limit passes).
    void runSweeps(uint32_t n, int limit = 200000) {
        for (int i = 0; i < limit && runStats.completedSweeps < n; i++) runLoopPass();
    }

    std::string dir;
};

// The set-ups that tests of the instrument share: keys on the virtual clock, and the instrument's screen opened
// headless, in memory.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "display/screen.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/options.h"
#include "platform/process.h"
#include "state/state.h"

// Keys on the virtual clock from 0: no script, no queued key and no end of the run asked for.
inline void startVirtualClockKeys() {
    resetKeyboard();
    cancelRunEnd();
    useVirtualClock(0);
}

// A fixture whose tests type their keys on the virtual clock; the real clock comes back after each.
class VirtualClockKeys : public ::testing::Test {
protected:
    void SetUp() override { startVirtualClockKeys(); }
    void TearDown() override {
        resetKeyboard();
        cancelRunEnd();
        useRealClock();
    }
};

// Graphics start-up on a headless adapter ("vga", "ega" or "herc") for model variant `model`, from the
// display's power-on colours.
inline void openDisplay(const char* adapter, int16_t model, int16_t blackBackground = 0) {
    platformOptions.headless = true;
    platformOptions.adapter = adapter;
    state.modelVariant = model;
    resetToPowerOn(screen);
    startGraphics(blackBackground);
}

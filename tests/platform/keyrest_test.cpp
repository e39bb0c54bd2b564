// The two polls of the keyboard: keyArrived, the poll of a loop that computes while it watches for a key, must
// see keys and move the virtual clock exactly as keyWaiting does; only its giving up of the processor differs.
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/keyqueue.h"
#include "support/headless.h"

namespace {

class KeyPolls : public VirtualClockKeys {};

// The polls it takes until a key is waiting, and the program time they took.
struct Watch {
    int polls;
    uint64_t ms;
};

Watch watchUntilKey(int (*poll)()) {
    uint64_t start = programTimeMs();
    for (int polls = 1; polls <= 10000; polls++)
        if (poll()) return {polls, programTimeMs() - start};
    return {-1, 0};
}

TEST_F(KeyPolls, BothPollsSeeTheScriptsKeysAfterItsWaitsAndMoveTheClockAlike) {
    for (int (*poll)() : {keyWaiting, keyArrived}) {
        resetKeyboard();
        ASSERT_EQ(playKeys("<wait 25>x<wait 7>y"), 0);
        // Each poll moves the clock on by 1 ms before it looks: a wait of N ends at the N-th poll.
        Watch first = watchUntilKey(poll);
        EXPECT_EQ(first.polls, 25);
        EXPECT_EQ(first.ms, 25u);
        EXPECT_EQ(readKey(), 'x');
        Watch second = watchUntilKey(poll);
        EXPECT_EQ(second.polls, 7);
        EXPECT_EQ(readKey(), 'y');
        EXPECT_FALSE(poll());
    }
}

TEST_F(KeyPolls, BothPollsSeeAKeyOfTheWindowsBuffer) {
    for (int (*poll)() : {keyWaiting, keyArrived}) {
        clearKeyQueue();
        EXPECT_FALSE(poll());
        queueExtendedKey(72);
        EXPECT_TRUE(poll());
        EXPECT_EQ(readKey(), 0);
        EXPECT_EQ(readKey(), 72);
    }
}

TEST_F(KeyPolls, TheNextHundredthIsNeverMoreThanOneAwayAndTheVirtualClockHasNone) {
    EXPECT_EQ(microsecondsToNextHundredth(), 0u);
    useRealClock();
    for (int i = 0; i < 1000; i++) {
        uint32_t us = microsecondsToNextHundredth();
        ASSERT_GE(us, 1u);
        ASSERT_LE(us, 10000u);
    }
}

}  // namespace

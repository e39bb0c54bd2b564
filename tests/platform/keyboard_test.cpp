// The keyboard service: script keys and extended keys, waits on the program's clock, screenshots, the keyboard
// buffer behind the script, and the end of a run whose keys are used up.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/keyqueue.h"
#include "platform/process.h"
#include "platform/textscreen.h"
#include "support/headless.h"
#include "support/run_program.h"

namespace {

// Plays key scripts and checks which codes the polls and reads hand back, in what order and at
// what program time. playKeys loads a script, keyWaiting looks for a key while moving the virtual
// clock on, and readKey takes one, jumping the clock over a wait that blocks it. Keys put in the
// keyboard buffer come after the script's. startKeyboard makes a used-up script ask for the end of
// the run, so the cases that need this call it before their first read.
class Keyboard : public VirtualClockKeys {};

// Polls as the main loop does until a key is waiting; the number of polls it took.
int pollsUntilKey(int limit = 100000) {
    // Counting from 1 includes the poll that finds the key: under a wait of 5, four polls fail and
    // the result is 5. The limit turns a key that never comes into -1 instead of a hang.
    for (int polls = 1; polls <= limit; polls++)
        if (keyWaiting()) return polls;
    return -1;
}

TEST_F(Keyboard, ScriptKeysArriveInOrderWithExtendedKeysAsZeroAndScanCode) {
    ASSERT_EQ(playKeys("a<Up>1<Esc><F10> "), 0);
    // An extended key takes two reads, so the script's six keys give eight codes.
    const int expected[] = {'a', 0, SCAN_UP, '1', 27, 0, SCAN_F1 + 9, ' '};
    for (int code : expected) {
        ASSERT_TRUE(keyWaiting());
        EXPECT_EQ(readKey(), code);
    }
    EXPECT_FALSE(keyWaiting());
}

TEST_F(Keyboard, AMalformedScriptIsNotPlayed) {
    ASSERT_EQ(playKeys("ab"), 0);
    // The refused script leaves the earlier one in place, and even its good first key x is not
    // played.
    EXPECT_EQ(playKeys("x<Nope>"), -1);
    EXPECT_EQ(readKey(), 'a');
}

TEST_F(Keyboard, AWaitHoldsTheNextKeyBackForItsMillisecondsOfPolling) {
    ASSERT_EQ(playKeys("<wait 5>a<wait 40>b"), 0);
    EXPECT_EQ(pollsUntilKey(), 5);  // each poll moves the virtual clock on by 1 ms
    EXPECT_EQ(programTimeMs(), 5u);
    EXPECT_EQ(readKey(), 'a');
    // The second wait starts only once a is read, so the 5 ms already polled do not shorten it.
    EXPECT_EQ(pollsUntilKey(), 40);
    EXPECT_EQ(readKey(), 'b');
}

TEST_F(Keyboard, ReadKeyBlockedOnAWaitJumpsTheVirtualClockToItsEnd) {
    ASSERT_EQ(playKeys("x<wait 2000><wait 500>y"), 0);
    EXPECT_EQ(readKey(), 'x');
    advanceVirtualClock(300);   // time spent by the program after reading x counts toward the wait
    EXPECT_EQ(readKey(), 'y');
    // The 300 ms are part of the 2500, so the blocked read jumps only the remaining 2200.
    EXPECT_EQ(programTimeMs(), 2500u);
}

TEST_F(Keyboard, TheWindowsKeyboardBufferFollowsTheScriptAndHoldsFifteenKeys) {
    ASSERT_EQ(playKeys("s"), 0);
    // The first fifteen, A to O, are kept and P to T are dropped.
    for (int i = 0; i < 20; i++) queueKey('A' + i);
    queueExtendedKey(SCAN_DOWN);  // the buffer is full: dropped
    EXPECT_EQ(readKey(), 's');
    for (int i = 0; i < KEY_QUEUE_SIZE; i++) EXPECT_EQ(readKey(), 'A' + i);
    EXPECT_FALSE(keyWaiting());
    queueExtendedKey(SCAN_PGDN);
    // Neither 0 nor 300 may enter the buffer; a queued 0 would read like the start of an extended
    // key.
    queueKey(0);
    queueKey(300);
    EXPECT_EQ(readKey(), 0);
    EXPECT_TRUE(keyWaiting());
    EXPECT_EQ(readKey(), SCAN_PGDN);
    EXPECT_FALSE(keyWaiting());
}

TEST_F(Keyboard, AShotIsTakenAtThePollAfterThePreviousKey) {
    std::string dir = makeTempDir();
    std::string file = dir + "/screen.png";
    ASSERT_EQ(playKeys(("a<shot " + file + ">b").c_str()), 0);
    EXPECT_EQ(readKey(), 'a');
    EXPECT_TRUE(readFile(file).empty());
    ASSERT_TRUE(keyWaiting());
    std::string png = readFile(file);
    ASSERT_GE(png.size(), 8u);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(readKey(), 'b');
    std::remove(file.c_str());
}

TEST_F(Keyboard, EchoShowsTheKeyOnTheConsole) {
    clearTextScreen();
    ASSERT_EQ(playKeys("1<Up>"), 0);
    EXPECT_EQ(readKeyEcho(), '1');
    EXPECT_EQ(readKeyEcho(), 0);
    EXPECT_EQ(readKeyEcho(), SCAN_UP);
    EXPECT_EQ(textScreen().cells[0][0], '1');
    EXPECT_EQ(textScreen().cursorColumn, 1);
}

TEST_F(Keyboard, WithoutAStartedRunUsedUpKeysOnlyMeanNoKey) {
    ASSERT_EQ(playKeys("q"), 0);
    EXPECT_EQ(readKey(), 'q');
    for (int i = 0; i < 10; i++) EXPECT_FALSE(keyWaiting());
    // The exit happens in a child process, so the test itself goes on.
    EXPECT_EXIT(readKey(), ::testing::ExitedWithCode(1), "keys are used up");
}

TEST_F(Keyboard, AStartedRunWithoutAWindowAsksToEndWhenItsScriptIsUsedUp) {
    ASSERT_EQ(playKeys("q<wait 10>"), 0);
    startKeyboard();
    EXPECT_EQ(readKey(), 'q');
    int polls = 0;
    while (!runEnding() && polls < 1000) {
        EXPECT_FALSE(keyWaiting());
        polls++;
    }
    EXPECT_EQ(runEndReason(), RUN_KEYS_USED_UP);
    EXPECT_GE(polls, 10) << "the script's wait must be over first";
    EXPECT_FALSE(keyWaiting());
    // Once the end is asked for, a read returns at once instead of waiting or exiting the process.
    EXPECT_EQ(readKey(), KEY_NONE);
}

TEST_F(Keyboard, AReadKeyOfAStartedRunAsksToEndWhenTheKeysAreUsedUp) {
    ASSERT_EQ(playKeys("q"), 0);
    startKeyboard();
    EXPECT_EQ(readKey(), 'q');
    EXPECT_EQ(readKey(), KEY_NONE);
    EXPECT_EQ(runEndReason(), RUN_KEYS_USED_UP);
}

}  // namespace

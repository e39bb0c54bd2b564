// Exit handlers run in reverse order, once each, also when one of them exits again; open files are flushed.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>

#include "platform/process.h"
#include "platform/textfile.h"
#include "support/run_program.h"

namespace {

// Checks how a process ends through exitProgram, std::exit and the exit hook. Each scenario runs
// inside EXPECT_EXIT, in a child process whose exit status and stderr are then matched. Handlers
// write short marks to stderr, so the anchored patterns prove both their order and that none ran
// twice. Registrations, failure marks and hooks made in a child end with it and cannot leak into
// the next scenario.
void sayA() { std::fputs("a ", stderr); }
void sayB() { std::fputs("b ", stderr); }
void sayC() { std::fputs("c ", stderr); }
void exitAgain() {
    std::fputs("again ", stderr);
    exitProgram(7);
}

TEST(ExitHandlers, RunInReverseOrderAndTheStatusIsCutToEightBits) {
    auto run = [](int status) {
        registerExitHandler(sayA);
        registerExitHandler(sayB);
        registerExitHandler(sayC);
        exitProgram(status);
    };
    EXPECT_EXIT(run(3), ::testing::ExitedWithCode(3), "^c b a $");
    EXPECT_EXIT(run(-1), ::testing::ExitedWithCode(255), "^c b a $");
    // 256 + 205 is 461, and its low eight bits leave 205.
    EXPECT_EXIT(run(256 + 205), ::testing::ExitedWithCode(205), "^c b a $");
}

TEST(ExitHandlers, AHandlerThatExitsAgainLetsTheRestRunOnce) {
    auto run = [] {
        registerExitHandler(sayA);
        registerExitHandler(exitAgain);
        registerExitHandler(sayC);
        exitProgram(0);
    };
    // The nested exit continues with the handlers not yet run, so c is not repeated, and its
    // status 7 replaces the original 0.
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(7), "^c again a $");
}

TEST(ExitHandlers, ReturningFromMainRunsThemToo) {
    auto run = [] {
        registerExitHandler(sayA);
        registerExitHandler(sayB);
        // Returning from main has the effect of calling std::exit with the returned value, so this
        // call stands in for it.
        std::exit(4);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(4), "^b a $");
}

// Each N makes a distinct function, needed because registering the same handler again takes no new
// place in the table.
template <int N>
void quietHandler() {}

template <int... N>
bool registerQuietHandlers(std::integer_sequence<int, N...>) {
    // The fold stops at the first refused registration.
    return ((registerExitHandler(quietHandler<N>) == 0) && ...);
}

TEST(ExitHandlers, TheTableTakesItsLimitAndRefusesOneMore) {
    auto run = [] {
        if (!registerQuietHandlers(std::make_integer_sequence<int, EXIT_HANDLER_LIMIT>{})) exitProgram(1);
        // The statuses tell the outcomes apart: 1 for a refusal below the limit, 9 for the
        // expected refusal, 2 if the extra handler was accepted.
        exitProgram(registerExitHandler(sayB) == -1 ? 9 : 2);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(9), "");
}

TEST(ExitHandlers, AHandlerRegisteredAgainKeepsItsPlaceAndRunsOnce) {
    auto run = [] {
        registerExitHandler(sayA);
        registerExitHandler(sayB);
        registerExitHandler(sayA);
        exitProgram(0);
    };
    // Had the second registration moved sayA to the end, the output would be "a b ".
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "^b a $");
}

TEST(ExitHandlers, OpenFilesAreFlushedAndClosedAtExit) {
    std::string file = makeTempDir() + "/open.log";
    auto run = [&] {
        TextFile* f = openTextFile(file.c_str(), "w");
        if (f == nullptr) exitProgram(1);
        // The file is deliberately left open, so the record reaches the disk only if the exit
        // flushes it.
        filePuts(f, "record\n");
        exitProgram(0);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(readFile(file), "record\r\n");
    std::remove(file.c_str());
}

// A run marked failed ends with its mark where it would have ended with 0; a failure of its own keeps its status.
TEST(ExitHandlers, ARunMarkedFailedEndsWithTheFirstMarkInPlaceOfZero) {
    auto run = [](int status) {
        markRunFailed(3);
        markRunFailed(4);
        exitProgram(status);
    };
    EXPECT_EXIT(run(0), ::testing::ExitedWithCode(3), "");
    EXPECT_EXIT(run(255), ::testing::ExitedWithCode(255), "");
    // A mark of 0 clears the earlier one.
    auto cleared = [] {
        markRunFailed(3);
        markRunFailed(0);
        exitProgram(0);
    };
    EXPECT_EXIT(cleared(), ::testing::ExitedWithCode(0), "");
}

struct LeftRun {
    int status;
};

void leaveRun(int status) {
    throw LeftRun{status};
}

// The hook sees the final status before any handler runs, and a hook that throws leaves the process running,
// with its handlers still to run.
TEST(ExitHandlers, TheExitHookTakesTheEndBeforeAnyHandler) {
    auto run = [] {
        registerExitHandler(sayA);
        markRunFailed(3);
        setExitHook(leaveRun);
        int status = -1;
        try {
            exitProgram(0);
        } catch (const LeftRun& left) {
            status = left.status;
        }
        // Without this the next exitProgram would throw again, this time with nothing to catch it.
        setExitHook(nullptr);
        std::fprintf(stderr, "left with %d ", status);
        exitProgram(6);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(6), "^left with 3 a $");
}

}  // namespace

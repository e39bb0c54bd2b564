// Keys from standard input in a run without a window: a pipe's bytes and a terminal's escape sequences.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "platform/keyboard.h"
#include "platform/process.h"

namespace {

// Ends the process with status 0 once the keyboard has asked the run to end because its input is used up.
[[noreturn]] void exitWhenUsedUp() {
    while (!runEnding()) keyWaiting();
    std::exit(runEndReason() == RUN_KEYS_USED_UP ? 0 : 3);
}

// Reads keys as the program does until the input is used up, printing each code to standard error; the
// run then asks to end, as the quit key would end it.
[[noreturn]] void readKeysUntilTheEnd() {
    startKeyboard();
    while (!runEnding())
        if (keyWaiting()) std::fprintf(stderr, "%d ", readKey());
    exitWhenUsedUp();
}

TEST(StandardInput, APipesBytesAreKeysWithLineBreaksAsEnter) {
    auto run = [] {
        int ends[2];
        if (pipe(ends) != 0) std::exit(3);
        const char bytes[] = "a1\r\n\x1b[A\n";
        if (write(ends[1], bytes, sizeof bytes - 1) != sizeof bytes - 1) std::exit(3);
        close(ends[1]);
        dup2(ends[0], STDIN_FILENO);
        resetKeyboard();
        readKeysUntilTheEnd();
    };
    // CR is dropped, LF is Enter, and an escape sequence is no more than its bytes.
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "^97 49 13 27 91 65 13 $");
}

TEST(StandardInput, ATerminalsEscapeSequencesAreExtendedKeys) {
    auto run = [] {
        int master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) std::exit(3);
        int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
        if (terminal < 0) std::exit(3);
        dup2(terminal, STDIN_FILENO);
        resetKeyboard();
        startKeyboard();
        // Typed only once raw mode is on, so that the terminal passes every byte as it stands.
        const char typed[] = "x\x1b[A\x1b[5~\x1bOP\x1b[21~\x1b[1;5C\x7f\r\x1b[3~";
        if (write(master, typed, sizeof typed - 1) != sizeof typed - 1) std::exit(3);
        for (int i = 0; i < 15; i++) std::fprintf(stderr, "%d ", readKey());
        close(master);
        exitWhenUsedUp();
    };
    // x, Up, PgUp, F1, F10, Ctrl+Right as Right, Backspace, Enter, Del.
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "^120 0 72 0 73 0 59 0 68 0 77 8 13 0 83 $");
}

}  // namespace

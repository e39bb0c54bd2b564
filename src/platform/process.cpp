// The request to end a run, exit handlers and the orderly end of the process: handlers, open files, window and
// terminal.
#include "platform/process.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "platform/presenter.h"
#include "platform/stdinkeys.h"
#include "platform/textfile.h"

namespace {

void (*handlers[EXIT_HANDLER_LIMIT])();
int handlerCount;
int endReason = RUN_GOING;
bool shutdownHookInstalled;
bool inLibraryExit;     // the C library is running its own exit functions (main has returned)
int failedRunStatus;    // the status a run that otherwise ends well ends with, 0 for none
void (*exitHook)(int status);

// Runs what is left to run; a nested call (from a handler) carries on with the handlers not yet run.
void shutDown() {
    holdFinalPicture();
    while (handlerCount > 0) {
        void (*fn)() = handlers[--handlerCount];
        fn();
    }
    closeAllTextFiles();
    closePresenter();
    restoreTerminal();
    std::fflush(nullptr);
}

void shutDownAtLibraryExit() {
    inLibraryExit = true;
    shutDown();
}

}  // namespace

void requestRunEnd(int reason) {
    if (endReason != RUN_GOING) return;
    endReason = reason;
    // The run ends as it stands: what the loop and the shutdown do to the screen on their way out is not shown.
    holdFinalPicture();
}

int runEndReason() {
    return endReason;
}

void cancelRunEnd() {
    endReason = RUN_GOING;
}

int registerExitHandler(void (*fn)()) {
    if (!shutdownHookInstalled) {
        std::atexit(shutDownAtLibraryExit);
        shutdownHookInstalled = true;
    }
    // Start-up registers its handlers each time the instrument is set up; each still runs once at exit.
    for (int i = 0; i < handlerCount; i++)
        if (handlers[i] == fn) return 0;
    if (handlerCount == EXIT_HANDLER_LIMIT) return -1;
    handlers[handlerCount++] = fn;
    return 0;
}

void ignoreBrokenPipes() {
    std::signal(SIGPIPE, SIG_IGN);
}

void markRunFailed(int status) {
    if (status == 0 || failedRunStatus == 0) failedRunStatus = status;
}

void exitProgram(int status) {
    if (status == 0) status = failedRunStatus;
    if (exitHook != nullptr) exitHook(status);
    shutDown();
    // Leaving through exit() again while the library is already exiting is not allowed.
    if (inLibraryExit) _exit(status & 255);
    std::exit(status & 255);
}

void setExitHook(void (*hook)(int status)) {
    exitHook = hook;
}

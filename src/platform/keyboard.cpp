// The keyboard service: keys from the key script, the window's keyboard buffer or standard input.
#include "platform/keyboard.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/keyqueue.h"
#include "platform/pointer.h"
#include "platform/presenter.h"
#include "platform/process.h"
#include "platform/stdinkeys.h"

namespace {

constexpr int EMPTY_POLLS_BEFORE_REST = 8;

KeyScript script;
bool scriptGiven;           // a script was played, even an empty one: standard input is then not read
size_t scriptStep;          // the step the script is at
uint64_t stepStartMs;       // program time at which that step became current
int pendingScanCode = -1;   // the second half of an extended key already announced by a 0
bool runStarted;            // startKeyboard was called
bool readingStandardInput;

enum ScriptState { SCRIPT_KEY_READY, SCRIPT_WAITING, SCRIPT_DONE };

// Carries out the script's steps that are due (ended waits, screenshots) and tells what it is at.
ScriptState advanceScript() {
    while (scriptStep < script.steps.size()) {
        const KeyStep& step = script.steps[scriptStep];
        if (step.kind == KEY_STEP_KEY || step.kind == KEY_STEP_EXTENDED || step.kind == KEY_STEP_POINTER)
            return SCRIPT_KEY_READY;
        if (step.kind == KEY_STEP_WAIT) {
            uint64_t end = stepStartMs + step.value;
            if (programTimeMs() < end) return SCRIPT_WAITING;
            stepStartMs = end;  // the next step follows the wait's end exactly, however late it is seen
        } else {
            // The instrument carries on; whoever runs the script learns of the missing picture from the status.
            if (saveScreenshot(step.file.c_str()) != 0) {
                std::fprintf(stderr, "vantiko: key script: the screen could not be saved to %s (exit status %d)\n",
                             step.file.c_str(), EXIT_SHOT_FAILED);
                markRunFailed(EXIT_SHOT_FAILED);
            }
            stepStartMs = programTimeMs();
        }
        scriptStep++;
    }
    return SCRIPT_DONE;
}

// The milliseconds still to run of the wait the script is at.
uint64_t scriptWaitLeft() {
    uint64_t end = stepStartMs + script.steps[scriptStep].value;
    uint64_t now = programTimeMs();
    return end > now ? end - now : 0;
}

int takeScriptKey() {
    const KeyStep& step = script.steps[scriptStep++];
    stepStartMs = programTimeMs();
    if (step.kind == KEY_STEP_POINTER) setCurrentPointerEvent(step.pointer);
    return step.kind == KEY_STEP_KEY ? static_cast<int>(step.value) : static_cast<int>(KEY_EXTENDED | step.value);
}

// Hands out a taken key: an extended key reads as 0 now and its scan code at the next read.
int deliver(int key) {
    if (key & KEY_EXTENDED) {
        pendingScanCode = key & 0xFF;
        return 0;
    }
    return key;
}

// A key from the window's buffer; a pointer event's key brings its event along.
int deliverQueued(int key) {
    if (key == (KEY_EXTENDED | SCAN_POINTER)) adoptQueuedPointerEvent();
    return deliver(key);
}

// True when no key can come any more from any source of a run without a window.
bool inputUsedUp(ScriptState scriptState) {
    if (scriptState != SCRIPT_DONE || !keyQueueEmpty() || presenterHasDisplay()) return false;
    return !readingStandardInput || pollStandardInput(false) < 0;
}

// The keys are used up at a readKey: a run asks to end; before a run, no key can ever arrive to end the wait.
int endOfInput() {
    if (runStarted) {
        requestRunEnd(RUN_KEYS_USED_UP);
        return KEY_NONE;
    }
    std::fprintf(stderr, "readKey: the keys are used up and no other key can ever arrive\n");
    exitProgram(1);
}

// The processor is given up through the presenter, which keeps the window (or the page) live meanwhile.
void rest(long nanoseconds) {
    waitForPresenter(static_cast<uint32_t>(nanoseconds / 1000));
}

// An idle main loop polls without pause; under the real clock it gives up the processor once it has polled
// many times within one millisecond. Everything the loop waits for moves with the hundredths of the time of
// day, except keys, the script's steps and the window's frames, so the rest lasts until the next hundredth,
// a step of the script or anything of the window's, whichever comes first.
void restWhenIdle() {
    static uint64_t pollMs;
    static int emptyPolls;
    if (virtualClockActive()) return;
    uint64_t now = programTimeMs();
    if (now != pollMs) {
        pollMs = now;
        emptyPolls = 0;
    }
    if (++emptyPolls < EMPTY_POLLS_BEFORE_REST) return;
    emptyPolls = 0;
    uint64_t restUs = microsecondsToNextHundredth();
    if (scriptStep < script.steps.size() && script.steps[scriptStep].kind == KEY_STEP_WAIT)
        restUs = std::min<uint64_t>(restUs, scriptWaitLeft() * 1000);
    waitForPresenter(static_cast<uint32_t>(restUs));
}

// A loop that computes while it watches for a key has work to do between its polls: it rests only once it has
// watched this long without a key (a trigger that can never fire), and then as an idle loop does.
constexpr uint64_t BUSY_WATCH_BEFORE_REST_MS = 20;

bool busyWatch;             // the last polls came from keyArrived
uint64_t busyWatchStartMs;  // program time of the first of them

int pollKeys(bool mayRest) {
    if (runEnding()) return 0;
    servicePresenter();
    if (runEnding()) return 0;
    advanceVirtualClock(1);
    if (pendingScanCode >= 0) return 1;
    ScriptState scriptState = advanceScript();
    if (scriptState == SCRIPT_KEY_READY) return 1;
    if (scriptState == SCRIPT_DONE) {
        if (!keyQueueEmpty()) return 1;
        if (readingStandardInput && pollStandardInput(false) == 1) return 1;
    }
    if (runStarted && inputUsedUp(scriptState)) {
        requestRunEnd(RUN_KEYS_USED_UP);
        return 0;
    }
    if (mayRest) restWhenIdle();
    return 0;
}

}  // namespace

int keyWaiting() {
    busyWatch = false;
    return pollKeys(true);
}

int keyArrived() {
    if (!busyWatch) {
        busyWatch = true;
        busyWatchStartMs = programTimeMs();
    }
    return pollKeys(programTimeMs() - busyWatchStartMs >= BUSY_WATCH_BEFORE_REST_MS);
}

int readKey() {
    if (pendingScanCode >= 0) {
        int scanCode = pendingScanCode;
        pendingScanCode = -1;
        return scanCode;
    }
    for (;;) {
        if (runEnding()) return KEY_NONE;
        servicePresenter();
        if (runEnding()) return KEY_NONE;
        ScriptState scriptState = advanceScript();
        if (scriptState == SCRIPT_KEY_READY) return deliver(takeScriptKey());
        if (scriptState == SCRIPT_WAITING) {
            uint64_t left = scriptWaitLeft();
            if (virtualClockActive()) advanceVirtualClock(static_cast<uint32_t>(left));
            else rest(left < 10 ? static_cast<long>(left) * 1000000 : 10000000);
            continue;
        }
        if (!keyQueueEmpty()) return deliverQueued(takeQueuedKey());
        if (readingStandardInput) {
            if (pollStandardInput(true) == 1) return deliver(takeStandardInputKey());
            return endOfInput();
        }
        if (!presenterHasDisplay()) return endOfInput();
        // Waiting for a person at the window: time may pass, and the processor rests until the window has a
        // key or a frame to show.
        advanceVirtualClock(1);
        if (virtualClockActive()) rest(1000000);
        else waitForPresenter(10000);
    }
}

int readKeyEcho() {
    bool scanCode = pendingScanCode >= 0;
    int key = readKey();
    if (scanCode || key == 0) return key;
    if (key == 8) consolePrint("\b");
    else if (key == 13) consolePrint("\r");
    else if (key >= 32 && key <= 255 && key != 127) {
        char text[2] = {static_cast<char>(key), 0};
        consolePrint(text);
    }
    return key;
}

void playKeyScript(const KeyScript& keys) {
    script = keys;
    scriptGiven = true;
    scriptStep = 0;
    stepStartMs = programTimeMs();
}

int playKeys(const char* text) {
    KeyScript keys;
    KeyScriptError error;
    if (parseKeyScript(text, std::strlen(text), false, &keys, &error) != 0) return -1;
    playKeyScript(keys);
    return 0;
}

void startKeyboard() {
    runStarted = true;
    readingStandardInput = !presenterHasDisplay() && !scriptGiven;
    if (readingStandardInput) startStandardInput();
}

void resetKeyboard() {
    script.steps.clear();
    scriptGiven = false;
    scriptStep = 0;
    pendingScanCode = -1;
    clearKeyQueue();
    clearPointerQueue();
    runStarted = false;
    readingStandardInput = false;
}

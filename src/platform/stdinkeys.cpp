// Standard input as the keyboard of a run without a window, with terminal raw mode and escape sequences.
#include "platform/stdinkeys.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include "platform/keyboard.h"
#include "platform/keyqueue.h"

namespace {

constexpr int NO_BYTE = -1;         // nothing came within the time asked
constexpr int END_OF_INPUT = -2;
constexpr int SEQUENCE_GAP_MS = 25; // the rest of a terminal's escape sequence follows within this time

bool started;
bool terminal;
bool rawMode;
bool ended;
termios savedTerminal;
int readyKey = -1;

// One byte from standard input, waiting at most timeoutMs (-1: as long as it takes).
int nextByte(int timeoutMs) {
    if (ended) return END_OF_INPUT;
    pollfd in{.fd = STDIN_FILENO, .events = POLLIN, .revents = 0};
    int ready = poll(&in, 1, timeoutMs);
    if (ready == 0) return NO_BYTE;
    if (ready < 0) return NO_BYTE;  // interrupted by a signal: try again at the next poll
    unsigned char byte;
    ssize_t got = read(STDIN_FILENO, &byte, 1);
    if (got == 1) return byte;
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) return NO_BYTE;
    // The end of a file or pipe, or a terminal that has gone away: no key will come any more.
    ended = true;
    return END_OF_INPUT;
}

struct Sequence {
    char introducer;    // '[' or 'O'
    int number;         // the number before '~', 0 when none
    char final;
    int scanCode;
};

constexpr Sequence sequences[] = {
    {.introducer = '[', .number = 0, .final = 'A', .scanCode = SCAN_UP},
    {.introducer = '[', .number = 0, .final = 'B', .scanCode = SCAN_DOWN},
    {.introducer = '[', .number = 0, .final = 'C', .scanCode = SCAN_RIGHT},
    {.introducer = '[', .number = 0, .final = 'D', .scanCode = SCAN_LEFT},
    {.introducer = '[', .number = 0, .final = 'H', .scanCode = SCAN_HOME},
    {.introducer = '[', .number = 0, .final = 'F', .scanCode = SCAN_END},
    {.introducer = 'O', .number = 0, .final = 'A', .scanCode = SCAN_UP},
    {.introducer = 'O', .number = 0, .final = 'B', .scanCode = SCAN_DOWN},
    {.introducer = 'O', .number = 0, .final = 'C', .scanCode = SCAN_RIGHT},
    {.introducer = 'O', .number = 0, .final = 'D', .scanCode = SCAN_LEFT},
    {.introducer = 'O', .number = 0, .final = 'H', .scanCode = SCAN_HOME},
    {.introducer = 'O', .number = 0, .final = 'F', .scanCode = SCAN_END},
    {.introducer = 'O', .number = 0, .final = 'P', .scanCode = SCAN_F1},
    {.introducer = 'O', .number = 0, .final = 'Q', .scanCode = SCAN_F1 + 1},
    {.introducer = 'O', .number = 0, .final = 'R', .scanCode = SCAN_F1 + 2},
    {.introducer = 'O', .number = 0, .final = 'S', .scanCode = SCAN_F1 + 3},
    {.introducer = '[', .number = 1, .final = '~', .scanCode = SCAN_HOME},
    {.introducer = '[', .number = 2, .final = '~', .scanCode = SCAN_INS},
    {.introducer = '[', .number = 3, .final = '~', .scanCode = SCAN_DEL},
    {.introducer = '[', .number = 4, .final = '~', .scanCode = SCAN_END},
    {.introducer = '[', .number = 5, .final = '~', .scanCode = SCAN_PGUP},
    {.introducer = '[', .number = 6, .final = '~', .scanCode = SCAN_PGDN},
    {.introducer = '[', .number = 7, .final = '~', .scanCode = SCAN_HOME},
    {.introducer = '[', .number = 8, .final = '~', .scanCode = SCAN_END},
    {.introducer = '[', .number = 11, .final = '~', .scanCode = SCAN_F1},
    {.introducer = '[', .number = 12, .final = '~', .scanCode = SCAN_F1 + 1},
    {.introducer = '[', .number = 13, .final = '~', .scanCode = SCAN_F1 + 2},
    {.introducer = '[', .number = 14, .final = '~', .scanCode = SCAN_F1 + 3},
    {.introducer = '[', .number = 15, .final = '~', .scanCode = SCAN_F1 + 4},
    {.introducer = '[', .number = 17, .final = '~', .scanCode = SCAN_F1 + 5},
    {.introducer = '[', .number = 18, .final = '~', .scanCode = SCAN_F1 + 6},
    {.introducer = '[', .number = 19, .final = '~', .scanCode = SCAN_F1 + 7},
    {.introducer = '[', .number = 20, .final = '~', .scanCode = SCAN_F1 + 8},
    {.introducer = '[', .number = 21, .final = '~', .scanCode = SCAN_F1 + 9},
};

// The key of an escape sequence whose ESC has been read: an extended key, 27 for a lone Esc, or -1 for a
// sequence that means no key of the PC.
int readEscapeSequence() {
    int introducer = nextByte(SEQUENCE_GAP_MS);
    if (introducer != '[' && introducer != 'O') {
        // A lone Esc; a byte that followed it at once (Alt and a key) is dropped with it.
        return 27;
    }
    // Only the first parameter counts; modifiers after ';' (Shift, Ctrl) are read and not kept.
    int number = 0;
    bool firstParameter = true;
    int byte = nextByte(SEQUENCE_GAP_MS);
    while (byte >= 0 && ((byte >= '0' && byte <= '9') || byte == ';')) {
        if (byte == ';') firstParameter = false;
        else if (firstParameter && number < 100) number = number * 10 + (byte - '0');
        byte = nextByte(SEQUENCE_GAP_MS);
    }
    if (byte < 0) return -1;
    for (const Sequence& s : sequences) {
        if (s.introducer == introducer && s.final == byte && (s.number == number || (s.final != '~' && number <= 1)))
            return KEY_EXTENDED | s.scanCode;
    }
    return -1;
}

// The key that begins with byte, or -1 when the byte types nothing.
int decodeByte(int byte) {
    if (!terminal) {
        if (byte == '\r') return -1;
        return byte == '\n' ? 13 : byte;
    }
    if (byte == 27) return readEscapeSequence();
    if (byte == '\n' || byte == '\r') return 13;
    if (byte == 127) return 8;
    if (byte == 0) return -1;
    return byte;
}

void restoreOnSignal(int signalNumber) {
    restoreTerminal();
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

}  // namespace

void startStandardInput() {
    if (started) return;
    started = true;
    terminal = isatty(STDIN_FILENO) != 0;
    if (!terminal || tcgetattr(STDIN_FILENO, &savedTerminal) != 0) return;
    termios raw = savedTerminal;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | IXON);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) return;
    rawMode = true;
    std::atexit(restoreTerminal);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) std::signal(s, restoreOnSignal);
}

int pollStandardInput(bool wait) {
    while (readyKey < 0) {
        int byte = nextByte(wait ? -1 : 0);
        if (byte == END_OF_INPUT) return -1;
        if (byte == NO_BYTE) {
            if (!wait) return 0;
            continue;
        }
        readyKey = decodeByte(byte);
    }
    return 1;
}

int takeStandardInputKey() {
    int key = readyKey;
    readyKey = -1;
    return key;
}

void restoreTerminal() {
    if (!rawMode) return;
    tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
    rawMode = false;
}

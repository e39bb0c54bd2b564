// Parsing of key scripts into their steps: keys, extended keys, waits, screenshots and the mouse.
#include "platform/keyscript.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "platform/keyboard.h"

namespace {

// Turns the text of a key script into a list of steps in one pass from left to right. A plain
// character becomes a key step at once, while a name in angle brackets is looked up among the
// fixed keys, then as a wait or a screenshot, then as a mouse action. The functions pass one Parse
// along, which holds the text and the places for the steps and the error. The first mistake ends
// the pass with -1 and an empty list, so a script is never half accepted.
struct NamedKey {
    const char* name;
    KeyStepKind kind;
    uint32_t value;
};

constexpr NamedKey namedKeys[] = {
    {.name = "Esc", .kind = KEY_STEP_KEY, .value = 27},
    {.name = "Enter", .kind = KEY_STEP_KEY, .value = 13},
    {.name = "Bksp", .kind = KEY_STEP_KEY, .value = 8},
    {.name = "Tab", .kind = KEY_STEP_KEY, .value = 9},
    {.name = "lt", .kind = KEY_STEP_KEY, .value = '<'},
    {.name = "Up", .kind = KEY_STEP_EXTENDED, .value = SCAN_UP},
    {.name = "Down", .kind = KEY_STEP_EXTENDED, .value = SCAN_DOWN},
    {.name = "Left", .kind = KEY_STEP_EXTENDED, .value = SCAN_LEFT},
    {.name = "Right", .kind = KEY_STEP_EXTENDED, .value = SCAN_RIGHT},
    {.name = "PgUp", .kind = KEY_STEP_EXTENDED, .value = SCAN_PGUP},
    {.name = "PgDn", .kind = KEY_STEP_EXTENDED, .value = SCAN_PGDN},
    {.name = "Home", .kind = KEY_STEP_EXTENDED, .value = SCAN_HOME},
    {.name = "End", .kind = KEY_STEP_EXTENDED, .value = SCAN_END},
    {.name = "Ins", .kind = KEY_STEP_EXTENDED, .value = SCAN_INS},
    {.name = "Del", .kind = KEY_STEP_EXTENDED, .value = SCAN_DEL},
    {.name = "F1", .kind = KEY_STEP_EXTENDED, .value = SCAN_F1},
    {.name = "F2", .kind = KEY_STEP_EXTENDED, .value = SCAN_F1 + 1},
    {.name = "F3", .kind = KEY_STEP_EXTENDED, .value = SCAN_F1 + 2},
    {.name = "F4", .kind = KEY_STEP_EXTENDED, .value = SCAN_F1 + 3},
    {.name = "F5", .kind = KEY_STEP_EXTENDED, .value = SCAN_F1 + 4},
    {.name = "F6", .kind = KEY_STEP_EXTENDED, .value = SCAN_F1 + 5},
    {.name = "F7", .kind = KEY_STEP_EXTENDED, .value = SCAN_F1 + 6},
    {.name = "F8", .kind = KEY_STEP_EXTENDED, .value = SCAN_F1 + 7},
    {.name = "F9", .kind = KEY_STEP_EXTENDED, .value = SCAN_F1 + 8},
    {.name = "F10", .kind = KEY_STEP_EXTENDED, .value = SCAN_F1 + 9},
};

struct Parse {
    const char* text;
    size_t length;
    KeyScript* script;
    KeyScriptError* error;
};

// Returns -1 so that a caller can hand the failure on in one statement. The steps parsed so far
// are dropped here.
int fail(Parse* p, size_t offset, const char* message) {
    p->error->offset = offset;
    std::snprintf(p->error->message, sizeof p->error->message, "%s", message);
    p->script->steps.clear();
    return -1;
}

// True when the name of length n at name equals word followed by one blank (the argument follows it).
bool hasArgument(const char* name, size_t n, const char* word, size_t wordLength) {
    // The length test comes first, so name[wordLength] still lies within the name. "wait 5"
    // passes, "waiting" does not.
    return n > wordLength && strncasecmp(name, word, wordLength) == 0 && name[wordLength] == ' ';
}

// The mouse's names and how many numbers each takes.
struct PointerWord {
    const char* name;
    PointerKind kind;
    int numbers;
};

constexpr PointerWord pointerWords[] = {
    {.name = "click", .kind = POINTER_CLICK, .numbers = 2},
    {.name = "wheel", .kind = POINTER_WHEEL, .numbers = 3},
    {.name = "drag", .kind = POINTER_DRAG, .numbers = 4},
};

// Both limits fit int16_t, so the casts into the event lose nothing.
constexpr long MAX_COORDINATE = 32767;
constexpr long MAX_NOTCHES = 100;

// Reads " N" from text (length n) at *at: a blank, an optional '-' where allowed, digits up to a blank or the
// end, at most limit in size. Returns false when that is not what stands there.
bool readArgument(const char* text, size_t n, size_t* at, bool signedNumber, long limit, long* value) {
    size_t i = *at;
    if (i >= n || text[i] != ' ') return false;
    i++;
    bool negative = signedNumber && i < n && text[i] == '-';
    if (negative) i++;
    size_t digits = i;
    long v = 0;
    for (; i < n && text[i] >= '0' && text[i] <= '9'; i++) {
        v = v * 10 + (text[i] - '0');
        // Tested after every digit, so v stays below ten times the limit plus ten and a long row
        // of digits cannot overflow it.
        if (v > limit) return false;
    }
    // Refuses a blank or '-' without digits, and digits that run into something else, as in "12x".
    // The caller's value and position change only on success.
    if (i == digits || (i < n && text[i] != ' ')) return false;
    *value = negative ? -v : v;
    *at = i;
    return true;
}

// The arguments of a mouse name, which begin at args (length n, a blank first); adds its step.
int parsePointer(Parse* p, size_t open, const PointerWord& word, const char* args, size_t n) {
    long numbers[4] = {};
    size_t at = 0;
    for (int k = 0; k < word.numbers; k++) {
        // Only the wheel's third number may be negative, and it has its own limit.
        bool notches = word.kind == POINTER_WHEEL && k == 2;
        if (!readArgument(args, n, &at, notches, notches ? MAX_NOTCHES : MAX_COORDINATE, &numbers[k]) ||
            (notches && numbers[k] == 0))
            return fail(p, open, notches ? "<wheel X Y N> needs N from -100 to 100, not 0"
                                         : "a mouse position needs whole numbers 0..32767 after single blanks");
    }
    bool shift = false;
    // Exactly six characters must be left, so " shifted" is refused. Moving at to the end lets the
    // check below pass.
    if (word.kind == POINTER_WHEEL && n - at == 6 && strncasecmp(args + at, " shift", 6) == 0) {
        shift = true;
        at = n;
    }
    if (at != n) return fail(p, open, "too many arguments for the mouse in angle brackets");
    PointerEvent event{.kind = word.kind,
                       .x = static_cast<int16_t>(numbers[0]),
                       .y = static_cast<int16_t>(numbers[1]),
                       .x2 = 0,
                       .y2 = 0,
                       .notches = 0,
                       .shift = shift,
                       .first = word.kind == POINTER_DRAG};
    if (word.kind == POINTER_WHEEL) event.notches = static_cast<int16_t>(numbers[2]);
    if (word.kind == POINTER_DRAG) {
        event.x2 = static_cast<int16_t>(numbers[2]);
        event.y2 = static_cast<int16_t>(numbers[3]);
    }
    // The keyboard hands this step out as an extended key with this scan code, after making the
    // event the current one.
    p->script->steps.push_back({.kind = KEY_STEP_POINTER, .value = SCAN_POINTER, .file = {}, .pointer = event});
    return 0;
}

// The name between '<' at offset open and '>' at offset close; adds its step. Returns 0 or -1.
int parseName(Parse* p, size_t open, size_t close) {
    const char* name = p->text + open + 1;
    size_t n = close - open - 1;
    for (const NamedKey& key : namedKeys) {
        // The lengths are compared first because the name ends at '>' and not at a NUL; it also
        // keeps "F1" from matching "F10".
        if (std::strlen(key.name) == n && strncasecmp(name, key.name, n) == 0) {
            p->script->steps.push_back({.kind = key.kind, .value = key.value, .file = {}, .pointer = {}});
            return 0;
        }
    }
    if (hasArgument(name, n, "wait", 4) && n > 5) {
        uint64_t ms = 0;
        for (size_t i = 5; i < n; i++) {
            // The error points at the offending character: in "<wait 12x>" at the start of the
            // text, i is 7 and the offset 8.
            if (name[i] < '0' || name[i] > '9') return fail(p, open + 1 + i, "the wait is not a whole number of milliseconds");
            ms = ms * 10 + static_cast<uint64_t>(name[i] - '0');
            // Checked inside the loop, so ms cannot overflow however many digits follow.
            if (ms > KEY_SCRIPT_MAX_WAIT_MS) return fail(p, open + 1 + 5, "the wait is longer than a day");
        }
        p->script->steps.push_back({.kind = KEY_STEP_WAIT, .value = static_cast<uint32_t>(ms), .file = {}, .pointer = {}});
        return 0;
    }
    if (hasArgument(name, n, "shot", 4) && n > 5) {
        // Everything after the first blank is the file name, further blanks included.
        p->script->steps.push_back({.kind = KEY_STEP_SHOT, .value = 0, .file = std::string(name + 5, n - 5), .pointer = {}});
        return 0;
    }
    for (const PointerWord& word : pointerWords) {
        size_t length = std::strlen(word.name);
        // A bare "click" is let through as well, so that parsePointer reports its missing numbers
        // instead of an unknown name.
        if (n >= length && strncasecmp(name, word.name, length) == 0 && (n == length || name[length] == ' '))
            return parsePointer(p, open, word, name + length, n - length);
    }
    if ((n == 4 || n == 5) && (strncasecmp(name, "wait", 4) == 0 || strncasecmp(name, "shot", 4) == 0))
        return fail(p, open, "<wait> and <shot> need an argument after one blank");
    return fail(p, open, "unknown key name in angle brackets");
}

bool isLineBreak(char c) {
    return c == '\n' || c == '\r';
}

}  // namespace

int parseKeyScript(const char* text, size_t length, bool fromFile, KeyScript* script, KeyScriptError* error) {
    Parse p{.text = text, .length = length, .script = script, .error = error};
    script->steps.clear();
    for (size_t i = 0; i < length; i++) {
        char c = text[i];
        if (c == '<') {
            // The search also stops at another '<' or a line break, so a forgotten '>' is reported
            // at its own '<' and does not swallow the keys after it.
            size_t close = i + 1;
            while (close < length && text[close] != '>' && text[close] != '<' && !isLineBreak(text[close])) close++;
            if (close == length || text[close] != '>') return fail(&p, i, "'<' without its closing '>' (write <lt> for the key '<')");
            if (parseName(&p, i, close) != 0) return -1;
            // Leaves i on the '>', and the loop's own step moves past it.
            i = close;
        } else if (fromFile && isLineBreak(c)) {
            // In a file, line breaks only lay out the script; Enter has to be written as <Enter>.
            // In other text they are keys like any other character.
            continue;
        } else if (c == '\0') {
            return fail(&p, i, "a NUL character is not a key");
        } else {
            // Without the cast a character above 127 would turn into a huge value where char is
            // signed; byte 0xE4 has to give 228.
            script->steps.push_back({.kind = KEY_STEP_KEY, .value = static_cast<uint8_t>(c), .file = {}, .pointer = {}});
        }
    }
    return 0;
}

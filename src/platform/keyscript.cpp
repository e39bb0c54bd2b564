// Parsing of key scripts into their steps: keys, extended keys, waits and screenshots.
#include "platform/keyscript.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "platform/keyboard.h"

namespace {

// Turns the text of a key script into the list of steps that the keyboard service plays.
// parseKeyScript walks the text once: a plain character becomes a key step at once, while a '<'
// hands the bracketed name to parseName, which tries the table of fixed names first and then the
// two forms that take an argument. Steps go straight into the caller's script in text order, and
// every fault passes through fail, which empties that script again.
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

// What one parse works on, bundled so that parseName and fail can reach it; the pointers are the
// caller's and nothing here is owned.
struct Parse {
    const char* text;
    size_t length;
    KeyScript* script;
    KeyScriptError* error;
};

// Returns -1 so that a caller can report and leave in one statement. Clearing the steps keeps the
// part read before the fault from being played.
int fail(Parse* p, size_t offset, const char* message) {
    p->error->offset = offset;
    std::snprintf(p->error->message, sizeof p->error->message, "%s", message);
    p->script->steps.clear();
    return -1;
}

// True when the name of length n at name equals word followed by one blank (the argument follows it).
bool hasArgument(const char* name, size_t n, const char* word, size_t wordLength) {
    // The length test comes first, so name[wordLength] is still inside the brackets.
    return n > wordLength && strncasecmp(name, word, wordLength) == 0 && name[wordLength] == ' ';
}

// The name between '<' at offset open and '>' at offset close; adds its step. Returns 0 or -1.
int parseName(Parse* p, size_t open, size_t close) {
    const char* name = p->text + open + 1;
    size_t n = close - open - 1;
    for (const NamedKey& key : namedKeys) {
        // The name has no NUL at its end, so the lengths must agree before the characters are
        // compared; this also keeps F1 from matching F10.
        if (std::strlen(key.name) == n && strncasecmp(name, key.name, n) == 0) {
            p->script->steps.push_back({.kind = key.kind, .value = key.value, .file = {}});
            return 0;
        }
    }
    if (hasArgument(name, n, "wait", 4) && n > 5) {
        uint64_t ms = 0;
        // For "wait 250" n is 8 and ms becomes 2, 25, 250. A second blank before the number is
        // refused here as a non-digit.
        for (size_t i = 5; i < n; i++) {
            if (name[i] < '0' || name[i] > '9') return fail(p, open + 1 + i, "the wait is not a whole number of milliseconds");
            ms = ms * 10 + static_cast<uint64_t>(name[i] - '0');
            // Tested after each digit, so ms cannot overflow however long the number is.
            if (ms > KEY_SCRIPT_MAX_WAIT_MS) return fail(p, open + 1 + 5, "the wait is longer than a day");
        }
        p->script->steps.push_back({.kind = KEY_STEP_WAIT, .value = static_cast<uint32_t>(ms), .file = {}});
        return 0;
    }
    if (hasArgument(name, n, "shot", 4) && n > 5) {
        // Everything after the first blank belongs to the file name, further blanks included.
        p->script->steps.push_back({.kind = KEY_STEP_SHOT, .value = 0, .file = std::string(name + 5, n - 5)});
        return 0;
    }
    // Lengths 4 and 5 catch <wait> and <wait >, which would otherwise be reported as unknown
    // names.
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
            size_t close = i + 1;
            while (close < length && text[close] != '>' && text[close] != '<' && !isLineBreak(text[close])) close++;
            // The search also stops at another '<' or a line break, so in "<Up<Down>" the first
            // '<' is reported, not a strange long name.
            if (close == length || text[close] != '>') return fail(&p, i, "'<' without its closing '>' (write <lt> for the key '<')");
            if (parseName(&p, i, close) != 0) return -1;
            // The loop's own i++ then steps past the '>'.
            i = close;
        } else if (fromFile && isLineBreak(c)) {
            continue;
        } else if (c == '\0') {
            return fail(&p, i, "a NUL character is not a key");
        } else {
            // Where char is signed, code 233 would be -23 and widen to a huge value; the cast to
            // uint8_t keeps it 233.
            script->steps.push_back({.kind = KEY_STEP_KEY, .value = static_cast<uint8_t>(c), .file = {}});
        }
    }
    return 0;
}

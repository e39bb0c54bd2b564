// The translation of PC key presses to DOS character codes and PC scan codes, for every presenter.
#include "platform/keytranslate.h"

#include "platform/keyboard.h"

namespace {

constexpr int ENTER = 13;
constexpr int ESCAPE = 27;
constexpr int BACKSPACE = 8;
constexpr int TAB = 9;

struct ScanEntry {
    PcKey key;
    int pcScan;
};

// The grey cursor block and the function keys, whatever Num Lock says.
constexpr ScanEntry CURSOR_KEYS[] = {
    {PC_KEY_UP, SCAN_UP},           {PC_KEY_DOWN, SCAN_DOWN},
    {PC_KEY_LEFT, SCAN_LEFT},       {PC_KEY_RIGHT, SCAN_RIGHT},
    {PC_KEY_PAGE_UP, SCAN_PGUP},    {PC_KEY_PAGE_DOWN, SCAN_PGDN},
    {PC_KEY_HOME, SCAN_HOME},       {PC_KEY_END, SCAN_END},
    {PC_KEY_INSERT, SCAN_INS},      {PC_KEY_DELETE, SCAN_DEL},
    {PC_KEY_F1, SCAN_F1 + 0},       {PC_KEY_F2, SCAN_F1 + 1},
    {PC_KEY_F3, SCAN_F1 + 2},       {PC_KEY_F4, SCAN_F1 + 3},
    {PC_KEY_F5, SCAN_F1 + 4},       {PC_KEY_F6, SCAN_F1 + 5},
    {PC_KEY_F7, SCAN_F1 + 6},       {PC_KEY_F8, SCAN_F1 + 7},
    {PC_KEY_F9, SCAN_F1 + 8},       {PC_KEY_F10, SCAN_F1 + 9},
};

// The numeric keypad with Num Lock off, laid out as the PC keypad's second legends.
constexpr ScanEntry KEYPAD_KEYS[] = {
    {PC_KEY_KEYPAD_8, SCAN_UP},     {PC_KEY_KEYPAD_2, SCAN_DOWN},
    {PC_KEY_KEYPAD_4, SCAN_LEFT},   {PC_KEY_KEYPAD_6, SCAN_RIGHT},
    {PC_KEY_KEYPAD_9, SCAN_PGUP},   {PC_KEY_KEYPAD_3, SCAN_PGDN},
    {PC_KEY_KEYPAD_7, SCAN_HOME},   {PC_KEY_KEYPAD_1, SCAN_END},
    {PC_KEY_KEYPAD_0, SCAN_INS},    {PC_KEY_KEYPAD_POINT, SCAN_DEL},
};

template <int N>
int lookUp(const ScanEntry (&table)[N], PcKey key) {
    for (const ScanEntry& entry : table)
        if (entry.key == key) return entry.pcScan;
    return 0;
}

}  // namespace

WindowKey translatePcKey(PcKey key, char letter, unsigned modifiers) {
    bool alt = (modifiers & KEY_MOD_ALT) != 0;
    bool ctrl = (modifiers & KEY_MOD_CTRL) != 0;
    bool enter = key == PC_KEY_ENTER || key == PC_KEY_KEYPAD_ENTER;

    if (enter && alt) return {WINDOW_KEY_FULLSCREEN, 0};
    if (key == PC_KEY_PRINT_SCREEN || (ctrl && key == PC_KEY_F5))
        return {(modifiers & KEY_MOD_SHIFT) != 0 ? WINDOW_KEY_SCALED_SHOT : WINDOW_KEY_SCREENSHOT, 0};
    if (enter) return {WINDOW_KEY_ORDINARY, ENTER};
    if (key == PC_KEY_ESCAPE) return {WINDOW_KEY_ORDINARY, ESCAPE};
    if (key == PC_KEY_BACKSPACE) return {WINDOW_KEY_ORDINARY, BACKSPACE};
    if (key == PC_KEY_TAB) return {WINDOW_KEY_ORDINARY, TAB};

    int scan = lookUp(CURSOR_KEYS, key);
    if (scan == 0 && (modifiers & KEY_MOD_NUM_LOCK) == 0) scan = lookUp(KEYPAD_KEYS, key);
    if (scan != 0) return {WINDOW_KEY_EXTENDED, scan};

    // A control character types no text, so Ctrl+letter is given here; with Alt as well it may be AltGr
    // composing a character, which arrives as text input.
    if (ctrl && !alt && letter >= 'a' && letter <= 'z') return {WINDOW_KEY_ORDINARY, letter - 'a' + 1};
    return {WINDOW_KEY_NONE, 0};
}

int translateTextInput(const char* text, int* codes, int capacity) {
    int count = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; p++) {
        if (*p >= 32 && *p < 127 && count < capacity) codes[count++] = *p;
    }
    return count;
}

// The window's key translation: SDL key presses and text input to DOS character codes and PC scan codes.
#include "platform/windowkeys.h"

#include "platform/keyboard.h"

namespace {

constexpr int ENTER = 13;
constexpr int ESCAPE = 27;
constexpr int BACKSPACE = 8;
constexpr int TAB = 9;

struct ScanEntry {
    SDL_Scancode scancode;
    int pcScan;
};

// The grey cursor block and the function keys, whatever Num Lock says.
constexpr ScanEntry CURSOR_KEYS[] = {
    {SDL_SCANCODE_UP, SCAN_UP},         {SDL_SCANCODE_DOWN, SCAN_DOWN},
    {SDL_SCANCODE_LEFT, SCAN_LEFT},     {SDL_SCANCODE_RIGHT, SCAN_RIGHT},
    {SDL_SCANCODE_PAGEUP, SCAN_PGUP},   {SDL_SCANCODE_PAGEDOWN, SCAN_PGDN},
    {SDL_SCANCODE_HOME, SCAN_HOME},     {SDL_SCANCODE_END, SCAN_END},
    {SDL_SCANCODE_INSERT, SCAN_INS},    {SDL_SCANCODE_DELETE, SCAN_DEL},
    {SDL_SCANCODE_F1, SCAN_F1 + 0},     {SDL_SCANCODE_F2, SCAN_F1 + 1},
    {SDL_SCANCODE_F3, SCAN_F1 + 2},     {SDL_SCANCODE_F4, SCAN_F1 + 3},
    {SDL_SCANCODE_F5, SCAN_F1 + 4},     {SDL_SCANCODE_F6, SCAN_F1 + 5},
    {SDL_SCANCODE_F7, SCAN_F1 + 6},     {SDL_SCANCODE_F8, SCAN_F1 + 7},
    {SDL_SCANCODE_F9, SCAN_F1 + 8},     {SDL_SCANCODE_F10, SCAN_F1 + 9},
};

// The numeric keypad with Num Lock off, laid out as the PC keypad's second legends.
constexpr ScanEntry KEYPAD_KEYS[] = {
    {SDL_SCANCODE_KP_8, SCAN_UP},       {SDL_SCANCODE_KP_2, SCAN_DOWN},
    {SDL_SCANCODE_KP_4, SCAN_LEFT},     {SDL_SCANCODE_KP_6, SCAN_RIGHT},
    {SDL_SCANCODE_KP_9, SCAN_PGUP},     {SDL_SCANCODE_KP_3, SCAN_PGDN},
    {SDL_SCANCODE_KP_7, SCAN_HOME},     {SDL_SCANCODE_KP_1, SCAN_END},
    {SDL_SCANCODE_KP_0, SCAN_INS},      {SDL_SCANCODE_KP_PERIOD, SCAN_DEL},
};

int lookUp(const ScanEntry* table, int count, SDL_Scancode scancode) {
    for (int i = 0; i < count; i++) {
        if (table[i].scancode == scancode) return table[i].pcScan;
    }
    return 0;
}

}  // namespace

WindowKey translateKeyDown(SDL_Scancode scancode, SDL_Keycode key, Uint16 mod) {
    bool alt = (mod & KMOD_ALT) != 0;
    bool ctrl = (mod & KMOD_CTRL) != 0;
    bool enter = scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER;

    if (enter && alt) return {WINDOW_KEY_FULLSCREEN, 0};
    if (scancode == SDL_SCANCODE_PRINTSCREEN || (ctrl && scancode == SDL_SCANCODE_F5)) {
        return {(mod & KMOD_SHIFT) != 0 ? WINDOW_KEY_SCALED_SHOT : WINDOW_KEY_SCREENSHOT, 0};
    }
    if (enter) return {WINDOW_KEY_ORDINARY, ENTER};
    if (scancode == SDL_SCANCODE_ESCAPE) return {WINDOW_KEY_ORDINARY, ESCAPE};
    if (scancode == SDL_SCANCODE_BACKSPACE) return {WINDOW_KEY_ORDINARY, BACKSPACE};
    if (scancode == SDL_SCANCODE_TAB) return {WINDOW_KEY_ORDINARY, TAB};

    int scan = lookUp(CURSOR_KEYS, SDL_arraysize(CURSOR_KEYS), scancode);
    if (scan == 0 && (mod & KMOD_NUM) == 0) scan = lookUp(KEYPAD_KEYS, SDL_arraysize(KEYPAD_KEYS), scancode);
    if (scan != 0) return {WINDOW_KEY_EXTENDED, scan};

    // A control character types no text, so Ctrl+letter is given here; with Alt as well it may be AltGr
    // composing a character, which arrives as text input.
    if (ctrl && !alt && key >= SDLK_a && key <= SDLK_z) return {WINDOW_KEY_ORDINARY, key - SDLK_a + 1};
    return {WINDOW_KEY_NONE, 0};
}

int translateTextInput(const char* text, int* codes, int capacity) {
    int count = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; p++) {
        if (*p >= 32 && *p < 127 && count < capacity) codes[count++] = *p;
    }
    return count;
}

// The window's keys: SDL scan codes as the PC keyboard's keys, for the shared key translation.
#include "platform/windowkeys.h"

namespace {

struct KeyEntry {
    SDL_Scancode scancode;
    PcKey key;
};

// Scan codes name places on the keyboard, whatever layout is in use. Letters are left out because
// translateKeyDown passes them on separately, taken from the key code. The keypad has its own
// entries, so that its Enter and digits stay distinct from the main ones.
constexpr KeyEntry PC_KEYS[] = {
    {SDL_SCANCODE_RETURN, PC_KEY_ENTER},        {SDL_SCANCODE_KP_ENTER, PC_KEY_KEYPAD_ENTER},
    {SDL_SCANCODE_ESCAPE, PC_KEY_ESCAPE},       {SDL_SCANCODE_BACKSPACE, PC_KEY_BACKSPACE},
    {SDL_SCANCODE_TAB, PC_KEY_TAB},             {SDL_SCANCODE_PRINTSCREEN, PC_KEY_PRINT_SCREEN},
    {SDL_SCANCODE_UP, PC_KEY_UP},               {SDL_SCANCODE_DOWN, PC_KEY_DOWN},
    {SDL_SCANCODE_LEFT, PC_KEY_LEFT},           {SDL_SCANCODE_RIGHT, PC_KEY_RIGHT},
    {SDL_SCANCODE_PAGEUP, PC_KEY_PAGE_UP},      {SDL_SCANCODE_PAGEDOWN, PC_KEY_PAGE_DOWN},
    {SDL_SCANCODE_HOME, PC_KEY_HOME},           {SDL_SCANCODE_END, PC_KEY_END},
    {SDL_SCANCODE_INSERT, PC_KEY_INSERT},       {SDL_SCANCODE_DELETE, PC_KEY_DELETE},
    {SDL_SCANCODE_F1, PC_KEY_F1},               {SDL_SCANCODE_F2, PC_KEY_F2},
    {SDL_SCANCODE_F3, PC_KEY_F3},               {SDL_SCANCODE_F4, PC_KEY_F4},
    {SDL_SCANCODE_F5, PC_KEY_F5},               {SDL_SCANCODE_F6, PC_KEY_F6},
    {SDL_SCANCODE_F7, PC_KEY_F7},               {SDL_SCANCODE_F8, PC_KEY_F8},
    {SDL_SCANCODE_F9, PC_KEY_F9},               {SDL_SCANCODE_F10, PC_KEY_F10},
    {SDL_SCANCODE_KP_0, PC_KEY_KEYPAD_0},       {SDL_SCANCODE_KP_1, PC_KEY_KEYPAD_1},
    {SDL_SCANCODE_KP_2, PC_KEY_KEYPAD_2},       {SDL_SCANCODE_KP_3, PC_KEY_KEYPAD_3},
    {SDL_SCANCODE_KP_4, PC_KEY_KEYPAD_4},       {SDL_SCANCODE_KP_5, PC_KEY_KEYPAD_5},
    {SDL_SCANCODE_KP_6, PC_KEY_KEYPAD_6},       {SDL_SCANCODE_KP_7, PC_KEY_KEYPAD_7},
    {SDL_SCANCODE_KP_8, PC_KEY_KEYPAD_8},       {SDL_SCANCODE_KP_9, PC_KEY_KEYPAD_9},
    {SDL_SCANCODE_KP_PERIOD, PC_KEY_KEYPAD_POINT},
};

// Searches the table from the start; a scan code without an entry, such as F11 or a letter, gives
// PC_KEY_OTHER rather than an error.
PcKey pcKeyOf(SDL_Scancode scancode) {
    for (const KeyEntry& entry : PC_KEYS)
        if (entry.scancode == scancode) return entry.key;
    return PC_KEY_OTHER;
}

}  // namespace

// Takes the key's place from scancode but its letter from key, which follows the user's layout:
// the key right of Tab gives 'q' on a US layout and 'a' on a French one.
WindowKey translateKeyDown(SDL_Scancode scancode, SDL_Keycode key, Uint16 mod) {
    unsigned modifiers = 0;
    // SDL's mask covers the left and the right key, so a test for any of its bits accepts either.
    if ((mod & KMOD_ALT) != 0) modifiers |= KEY_MOD_ALT;
    if ((mod & KMOD_CTRL) != 0) modifiers |= KEY_MOD_CTRL;
    // Num Lock counts while it is switched on, not while its key is held.
    if ((mod & KMOD_NUM) != 0) modifiers |= KEY_MOD_NUM_LOCK;
    if ((mod & KMOD_SHIFT) != 0) modifiers |= KEY_MOD_SHIFT;
    // SDL's key codes for letters are the lower-case ones even with Shift down: SDLK_c gives 'a' +
    // 2, which is 'c'. Shift travels in modifiers alone, and 0 stands for no letter.
    char letter = key >= SDLK_a && key <= SDLK_z ? static_cast<char>('a' + (key - SDLK_a)) : 0;
    return translatePcKey(pcKeyOf(scancode), letter, modifiers);
}

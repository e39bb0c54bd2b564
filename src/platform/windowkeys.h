// How keys pressed in the window become the PC's key codes, and the window's own keys (full screen, screenshot).
#pragma once

#include <SDL.h>

enum WindowKeyAction {
    WINDOW_KEY_NONE = 0,        // not a key of its own: nothing, or a character that arrives as text input
    WINDOW_KEY_ORDINARY,        // code is a DOS character code (Enter 13, Esc 27, Ctrl+letter 1..26 ...)
    WINDOW_KEY_EXTENDED,        // code is a PC scan code, read back as 0 and then the code
    WINDOW_KEY_FULLSCREEN,      // Alt+Enter: full screen on or off
    WINDOW_KEY_SCREENSHOT,      // Print Screen or Ctrl+F5: save the screen as a picture
    WINDOW_KEY_SCALED_SHOT,     // the same with Shift: save the picture as the window shows it, at its scale
};

struct WindowKey {
    WindowKeyAction action;
    int code;
};

// What a key press means. Printable characters give WINDOW_KEY_NONE: they come as text input instead, so that
// shifted characters and keyboard layouts come out right. The keypad's cursor and page keys act as the cursor
// keys when Num Lock is off (mod lacks KMOD_NUM); with Num Lock on they type digits as text input.
WindowKey translateKeyDown(SDL_Scancode scancode, SDL_Keycode key, Uint16 mod);

// The DOS character codes of a piece of text input (UTF-8), at most capacity of them. Printable ASCII passes;
// characters outside it have no place in the instrument's 8-bit character set and are left out. Returns the
// number of codes written.
int translateTextInput(const char* text, int* codes, int capacity);

// The keys of a PC keyboard as the window or the page reports them, and what each press means to the instrument:
// a DOS character code, a PC scan code, or one of the presenter's own keys (full screen, screenshot).
#pragma once

enum PcKey {
    PC_KEY_OTHER = 0,           // a key of no meaning of its own (letters and digits come as typed text)
    PC_KEY_ENTER, PC_KEY_KEYPAD_ENTER, PC_KEY_ESCAPE, PC_KEY_BACKSPACE, PC_KEY_TAB, PC_KEY_PRINT_SCREEN,
    PC_KEY_UP, PC_KEY_DOWN, PC_KEY_LEFT, PC_KEY_RIGHT, PC_KEY_PAGE_UP, PC_KEY_PAGE_DOWN,
    PC_KEY_HOME, PC_KEY_END, PC_KEY_INSERT, PC_KEY_DELETE,
    PC_KEY_F1, PC_KEY_F2, PC_KEY_F3, PC_KEY_F4, PC_KEY_F5, PC_KEY_F6, PC_KEY_F7, PC_KEY_F8, PC_KEY_F9, PC_KEY_F10,
    PC_KEY_KEYPAD_0, PC_KEY_KEYPAD_1, PC_KEY_KEYPAD_2, PC_KEY_KEYPAD_3, PC_KEY_KEYPAD_4,
    PC_KEY_KEYPAD_5, PC_KEY_KEYPAD_6, PC_KEY_KEYPAD_7, PC_KEY_KEYPAD_8, PC_KEY_KEYPAD_9, PC_KEY_KEYPAD_POINT,
};

// Modifier bits of a key press.
constexpr unsigned KEY_MOD_ALT = 1;
constexpr unsigned KEY_MOD_CTRL = 2;
constexpr unsigned KEY_MOD_NUM_LOCK = 4;
constexpr unsigned KEY_MOD_SHIFT = 8;

enum WindowKeyAction {
    WINDOW_KEY_NONE = 0,        // not a key of its own: nothing, or a character that arrives as text input
    WINDOW_KEY_ORDINARY,        // code is a DOS character code (Enter 13, Esc 27, Ctrl+letter 1..26 ...)
    WINDOW_KEY_EXTENDED,        // code is a PC scan code, read back as 0 and then the code
    WINDOW_KEY_FULLSCREEN,      // Alt+Enter: full screen on or off
    WINDOW_KEY_SCREENSHOT,      // Print Screen or Ctrl+F5: save the screen as a picture
    WINDOW_KEY_SCALED_SHOT,     // the same with Shift: save the picture as the presenter shows it, at its scale
};

struct WindowKey {
    WindowKeyAction action;
    int code;
};

// What pressing key means, with letter the lower-case letter of a letter key ('a'..'z', else 0) and the
// KEY_MOD_ bits held. Printable characters give WINDOW_KEY_NONE: they come as text input instead, so that shifted
// characters and keyboard layouts come out right. The keypad's cursor and page keys act as the cursor keys when
// Num Lock is off; with Num Lock on they type digits as text input.
WindowKey translatePcKey(PcKey key, char letter, unsigned modifiers);

// The DOS character codes of a piece of text input (UTF-8), at most capacity of them. Printable ASCII passes;
// characters outside it have no place in the instrument's 8-bit character set and are left out. Returns the
// number of codes written.
int translateTextInput(const char* text, int* codes, int capacity);

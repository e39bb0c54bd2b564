// Keys pressed in the window as the PC's key codes, and the window's own keys.
#include <gtest/gtest.h>

#include <vector>

#include "platform/keyboard.h"
#include "platform/windowkeys.h"

namespace {

// Checks the two ways a key reaches the program as codes. A key-down goes through
// translateKeyDown, which answers with an action and a code, while typed text goes through
// translateTextInput, which fills a buffer supplied by the caller. The two must not overlap: a key
// that types a character gives WINDOW_KEY_NONE on key-down, because its character arrives as text
// and would otherwise count twice. Both tests pass their input in directly, so no window or event
// queue is involved.
struct KeyCase {
    const char* name;
    SDL_Scancode scancode;
    SDL_Keycode key;
    Uint16 mod;
    WindowKeyAction action;
    int code;
};

TEST(WindowKeys, KeyPressesGiveDosCodesScanCodesAndWindowActions) {
    // The same key can give different results by its modifiers: F5 alone is extended code 63, with
    // Ctrl a screenshot, and with Ctrl and Shift the scaled one. Function keys count up from 59,
    // so F10 is 59 + 9 = 68, and F11 falls outside the range. Ctrl with a letter gives its place
    // in the alphabet, 3 for C and 26 for Z, unless Alt is held too.
    const KeyCase cases[] = {
        {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, WINDOW_KEY_ORDINARY, 13},
        {"keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NUM, WINDOW_KEY_ORDINARY, 13},
        {"Esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, WINDOW_KEY_ORDINARY, 27},
        {"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE, WINDOW_KEY_ORDINARY, 8},
        {"Tab", SDL_SCANCODE_TAB, SDLK_TAB, KMOD_NONE, WINDOW_KEY_ORDINARY, 9},
        {"Up", SDL_SCANCODE_UP, SDLK_UP, KMOD_NONE, WINDOW_KEY_EXTENDED, SCAN_UP},
        {"Down", SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_NONE, WINDOW_KEY_EXTENDED, SCAN_DOWN},
        {"Left", SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_NONE, WINDOW_KEY_EXTENDED, SCAN_LEFT},
        {"Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_NUM, WINDOW_KEY_EXTENDED, SCAN_RIGHT},
        {"PgUp", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, KMOD_NONE, WINDOW_KEY_EXTENDED, SCAN_PGUP},
        {"PgDn", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, KMOD_NONE, WINDOW_KEY_EXTENDED, SCAN_PGDN},
        {"Home", SDL_SCANCODE_HOME, SDLK_HOME, KMOD_NONE, WINDOW_KEY_EXTENDED, SCAN_HOME},
        {"End", SDL_SCANCODE_END, SDLK_END, KMOD_NONE, WINDOW_KEY_EXTENDED, SCAN_END},
        {"Ins", SDL_SCANCODE_INSERT, SDLK_INSERT, KMOD_NONE, WINDOW_KEY_EXTENDED, SCAN_INS},
        {"Del", SDL_SCANCODE_DELETE, SDLK_DELETE, KMOD_NONE, WINDOW_KEY_EXTENDED, SCAN_DEL},
        {"F1", SDL_SCANCODE_F1, SDLK_F1, KMOD_NONE, WINDOW_KEY_EXTENDED, 59},
        {"F5", SDL_SCANCODE_F5, SDLK_F5, KMOD_NONE, WINDOW_KEY_EXTENDED, 63},
        {"F10", SDL_SCANCODE_F10, SDLK_F10, KMOD_NONE, WINDOW_KEY_EXTENDED, 68},
        {"F11 has no key", SDL_SCANCODE_F11, SDLK_F11, KMOD_NONE, WINDOW_KEY_NONE, 0},
        {"keypad 8, Num Lock off", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NONE, WINDOW_KEY_EXTENDED, SCAN_UP},
        {"keypad 8, Num Lock on", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM, WINDOW_KEY_NONE, 0},
        {"keypad 3, Num Lock off", SDL_SCANCODE_KP_3, SDLK_KP_3, KMOD_NONE, WINDOW_KEY_EXTENDED, SCAN_PGDN},
        {"keypad 9, Num Lock off", SDL_SCANCODE_KP_9, SDLK_KP_9, KMOD_NONE, WINDOW_KEY_EXTENDED, SCAN_PGUP},
        {"keypad 4, Num Lock off", SDL_SCANCODE_KP_4, SDLK_KP_4, KMOD_NONE, WINDOW_KEY_EXTENDED, SCAN_LEFT},
        {"keypad 0, Num Lock off", SDL_SCANCODE_KP_0, SDLK_KP_0, KMOD_NONE, WINDOW_KEY_EXTENDED, SCAN_INS},
        {"keypad point, Num Lock off", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_NONE, WINDOW_KEY_EXTENDED,
         SCAN_DEL},
        {"keypad 5 is no cursor key", SDL_SCANCODE_KP_5, SDLK_KP_5, KMOD_NONE, WINDOW_KEY_NONE, 0},
        {"keypad plus types text", SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, KMOD_NONE, WINDOW_KEY_NONE, 0},
        {"a letter types text", SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT, WINDOW_KEY_NONE, 0},
        {"Ctrl+C", SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL, WINDOW_KEY_ORDINARY, 3},
        {"Ctrl+Z", SDL_SCANCODE_Z, SDLK_z, KMOD_RCTRL, WINDOW_KEY_ORDINARY, 26},
        {"Ctrl+Alt+Q is AltGr's", SDL_SCANCODE_Q, SDLK_q, KMOD_LCTRL | KMOD_RALT, WINDOW_KEY_NONE, 0},
        {"Alt+Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, WINDOW_KEY_FULLSCREEN, 0},
        {"Alt+keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_RALT, WINDOW_KEY_FULLSCREEN, 0},
        {"Print Screen", SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, KMOD_NONE, WINDOW_KEY_SCREENSHOT, 0},
        {"Ctrl+F5", SDL_SCANCODE_F5, SDLK_F5, KMOD_LCTRL, WINDOW_KEY_SCREENSHOT, 0},
        {"Shift+Print Screen", SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, KMOD_RSHIFT, WINDOW_KEY_SCALED_SHOT, 0},
        {"Ctrl+Shift+F5", SDL_SCANCODE_F5, SDLK_F5, KMOD_LCTRL | KMOD_LSHIFT, WINDOW_KEY_SCALED_SHOT, 0},
    };
    for (const KeyCase& c : cases) {
        WindowKey k = translateKeyDown(c.scancode, c.key, c.mod);
        EXPECT_EQ(k.action, c.action) << c.name;
        // The code is compared for every action, so rows with no key, full screen or a screenshot
        // also require it to be 0.
        EXPECT_EQ(k.code, c.code) << c.name;
    }
}

// Runs the translation into a buffer of exactly capacity elements, then cuts the vector to the
// returned count, so a comparison checks both the codes and how many there were.
std::vector<int> textCodes(const char* text, int capacity = 32) {
    std::vector<int> codes(capacity);
    // The translation runs before resize does, so it still sees the full buffer.
    codes.resize(translateTextInput(text, codes.data(), capacity));
    return codes;
}

TEST(WindowKeys, TextInputPassesPrintableAsciiOnly) {
    EXPECT_EQ(textCodes("a"), (std::vector<int>{'a'}));
    EXPECT_EQ(textCodes("A+ -~"), (std::vector<int>{'A', '+', ' ', '-', '~'}));
    // The euro sign is three bytes in UTF-8, all above 0x7E, and each must be dropped without
    // disturbing its neighbours. The y can follow directly because it is no hex digit and so ends
    // the escape.
    EXPECT_EQ(textCodes("x\xE2\x82\xACy"), (std::vector<int>{'x', 'y'}));    // a euro sign between
    EXPECT_EQ(textCodes("\xC3\xA9"), (std::vector<int>{}));                  // e acute
    // Delete and Escape are ASCII but not printable; Escape gets its code 27 from the key-down
    // instead.
    EXPECT_EQ(textCodes("\x7F\x1B"), (std::vector<int>{}));
    // With room for two codes, the third letter is dropped and the count stays at 2.
    EXPECT_EQ(textCodes("abc", 2), (std::vector<int>{'a', 'b'}));
    EXPECT_EQ(textCodes(""), (std::vector<int>{}));
}

}  // namespace

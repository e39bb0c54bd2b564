// Keys pressed in a web page, named as the browser names them, as the PC's key codes and the page's own keys.
#include <gtest/gtest.h>

#include "platform/browserkeys.h"
#include "platform/keyboard.h"

namespace {

// One press and its expected translation: code names the place of the key, key what the press
// gives under the layout and Num Lock. The expected number is called code_ because code is already
// taken by the browser's name.
struct BrowserKeyCase {
    const char* name;
    const char* code;
    const char* key;
    unsigned modifiers;
    WindowKeyAction action;
    // Depends on the action: a character code for WINDOW_KEY_ORDINARY, such as 13 for Enter, a
    // scan code for WINDOW_KEY_EXTENDED, and 0 for the other actions.
    int code_;
};

// Ctrl with a letter goes by the typed letter, not by the place: KeyW with z gives 26, z being the
// 26th letter, where w would give 23. The key text settles the keypad too, so Numpad8 with ArrowUp
// gives SCAN_UP even when the modifiers carry KEY_MOD_NUM_LOCK.
TEST(BrowserKeys, KeyPressesGiveTheCodesTheWindowGives) {
    const BrowserKeyCase cases[] = {
        {"Enter", "Enter", "Enter", 0, WINDOW_KEY_ORDINARY, 13},
        {"keypad Enter", "NumpadEnter", "Enter", 0, WINDOW_KEY_ORDINARY, 13},
        {"Esc", "Escape", "Escape", 0, WINDOW_KEY_ORDINARY, 27},
        {"Backspace", "Backspace", "Backspace", 0, WINDOW_KEY_ORDINARY, 8},
        {"Tab", "Tab", "Tab", 0, WINDOW_KEY_ORDINARY, 9},
        {"Up", "ArrowUp", "ArrowUp", 0, WINDOW_KEY_EXTENDED, SCAN_UP},
        {"Down", "ArrowDown", "ArrowDown", 0, WINDOW_KEY_EXTENDED, SCAN_DOWN},
        {"Left", "ArrowLeft", "ArrowLeft", 0, WINDOW_KEY_EXTENDED, SCAN_LEFT},
        {"Right", "ArrowRight", "ArrowRight", 0, WINDOW_KEY_EXTENDED, SCAN_RIGHT},
        {"PgUp", "PageUp", "PageUp", 0, WINDOW_KEY_EXTENDED, SCAN_PGUP},
        {"PgDn", "PageDown", "PageDown", 0, WINDOW_KEY_EXTENDED, SCAN_PGDN},
        {"Home", "Home", "Home", 0, WINDOW_KEY_EXTENDED, SCAN_HOME},
        {"End", "End", "End", 0, WINDOW_KEY_EXTENDED, SCAN_END},
        {"Ins", "Insert", "Insert", 0, WINDOW_KEY_EXTENDED, SCAN_INS},
        {"Del", "Delete", "Delete", 0, WINDOW_KEY_EXTENDED, SCAN_DEL},
        {"F1", "F1", "F1", 0, WINDOW_KEY_EXTENDED, 59},
        {"F5", "F5", "F5", 0, WINDOW_KEY_EXTENDED, 63},
        {"F10", "F10", "F10", 0, WINDOW_KEY_EXTENDED, 68},
        {"F11 is the browser's", "F11", "F11", 0, WINDOW_KEY_NONE, 0},
        {"keypad 8 with Num Lock off types Up", "Numpad8", "ArrowUp", 0, WINDOW_KEY_EXTENDED, SCAN_UP},
        {"keypad 8 with Num Lock on types 8", "Numpad8", "8", 0, WINDOW_KEY_NONE, 0},
        {"keypad 3 with Num Lock off", "Numpad3", "PageDown", 0, WINDOW_KEY_EXTENDED, SCAN_PGDN},
        {"keypad 9 with Num Lock off", "Numpad9", "PageUp", 0, WINDOW_KEY_EXTENDED, SCAN_PGUP},
        {"keypad 0 with Num Lock off", "Numpad0", "Insert", 0, WINDOW_KEY_EXTENDED, SCAN_INS},
        {"keypad point with Num Lock off", "NumpadDecimal", "Delete", 0, WINDOW_KEY_EXTENDED, SCAN_DEL},
        {"keypad comma of a German keyboard", "NumpadDecimal", ",", 0, WINDOW_KEY_NONE, 0},
        {"keypad 5 is no cursor key", "Numpad5", "Clear", 0, WINDOW_KEY_NONE, 0},
        {"keypad plus types text", "NumpadAdd", "+", 0, WINDOW_KEY_NONE, 0},
        {"a letter types text", "KeyA", "A", 0, WINDOW_KEY_NONE, 0},
        {"Ctrl+C", "KeyC", "c", KEY_MOD_CTRL, WINDOW_KEY_ORDINARY, 3},
        {"Ctrl+Z on a French keyboard's W place", "KeyW", "z", KEY_MOD_CTRL, WINDOW_KEY_ORDINARY, 26},
        {"Ctrl+Alt+Q is AltGr's", "KeyQ", "@", KEY_MOD_CTRL | KEY_MOD_ALT, WINDOW_KEY_NONE, 0},
        {"Alt+Enter", "Enter", "Enter", KEY_MOD_ALT, WINDOW_KEY_FULLSCREEN, 0},
        {"Alt+keypad Enter", "NumpadEnter", "Enter", KEY_MOD_ALT, WINDOW_KEY_FULLSCREEN, 0},
        {"Print Screen", "PrintScreen", "PrintScreen", 0, WINDOW_KEY_SCREENSHOT, 0},
        {"Ctrl+F5", "F5", "F5", KEY_MOD_CTRL, WINDOW_KEY_SCREENSHOT, 0},
        {"Shift+Print Screen", "PrintScreen", "PrintScreen", KEY_MOD_SHIFT, WINDOW_KEY_SCALED_SHOT, 0},
        {"a Num Lock bit from the caller is not believed", "Numpad8", "ArrowUp", KEY_MOD_NUM_LOCK,
         WINDOW_KEY_EXTENDED, SCAN_UP},
    };
    for (const BrowserKeyCase& c : cases) {
        WindowKey k = translateBrowserKey(c.code, c.key, c.modifiers);
        EXPECT_EQ(k.action, c.action) << c.name;
        EXPECT_EQ(k.code, c.code_) << c.name;
    }
}

// Text is told by counting UTF-8 characters, not bytes, and by the modifiers: Ctrl alone bars a
// key, while Ctrl with Alt passes because AltGr arrives as that pair.
TEST(BrowserKeys, OnlyOneCharacterWithoutCtrlTypesText) {
    EXPECT_TRUE(browserKeyTypesText("a", 0));
    EXPECT_TRUE(browserKeyTypesText(" ", 0));
    EXPECT_TRUE(browserKeyTypesText("+", KEY_MOD_ALT));
    EXPECT_TRUE(browserKeyTypesText("\xE2\x82\xAC", KEY_MOD_CTRL | KEY_MOD_ALT));   // AltGr's euro sign
    EXPECT_TRUE(browserKeyTypesText("\xC3\xA9", 0));                                // e acute
    EXPECT_FALSE(browserKeyTypesText("a", KEY_MOD_CTRL));
    // Named keys report a word of several characters, which sets them apart from typed ones; Dead
    // is the name for an accent key that waits for the next letter.
    EXPECT_FALSE(browserKeyTypesText("Shift", 0));
    EXPECT_FALSE(browserKeyTypesText("F11", 0));
    EXPECT_FALSE(browserKeyTypesText("Dead", 0));
    EXPECT_FALSE(browserKeyTypesText("", 0));
    // C3 announces a two-byte character, so the check has to notice that the string ends where the
    // second byte should be.
    EXPECT_FALSE(browserKeyTypesText("\xC3", 0));          // a lead byte alone
    // The escape ends at A9 because x is no hexadecimal digit; a letter from a to f in its place
    // would be read as part of the escape.
    EXPECT_FALSE(browserKeyTypesText("\xC3\xA9x", 0));      // two characters
}

TEST(BrowserKeys, EveryPlaceTheWindowKnowsHasItsName) {
    EXPECT_EQ(pcKeyOfBrowserCode("Numpad0"), PC_KEY_KEYPAD_0);
    EXPECT_EQ(pcKeyOfBrowserCode("Numpad9"), PC_KEY_KEYPAD_9);
    EXPECT_EQ(pcKeyOfBrowserCode("NumpadDecimal"), PC_KEY_KEYPAD_POINT);
    EXPECT_EQ(pcKeyOfBrowserCode("F7"), PC_KEY_F7);
    // KeyA is a real browser name, yet it gives PC_KEY_OTHER, the same answer as an empty or
    // misspelt name.
    EXPECT_EQ(pcKeyOfBrowserCode("KeyA"), PC_KEY_OTHER);
    EXPECT_EQ(pcKeyOfBrowserCode(""), PC_KEY_OTHER);
    EXPECT_EQ(pcKeyOfBrowserCode("arrowup"), PC_KEY_OTHER);   // the names are exact
}

}  // namespace

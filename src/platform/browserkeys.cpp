// The page's keys: the browser's names of keyboard places as the PC keyboard's keys, for the shared translation.
#include "platform/browserkeys.h"

#include <cstring>

namespace {

// Turns a browser key event into the shared translation's terms. The code string is looked up in a
// fixed table to give the PC key, while the key string, what the press types, supplies the letter
// and the Num Lock state. Both go with the held modifiers to translatePcKey. A separate test tells
// whether a press types text.
struct KeyName {
    const char* code;
    PcKey key;
};

constexpr KeyName PC_KEYS[] = {
    {"Enter", PC_KEY_ENTER},            {"NumpadEnter", PC_KEY_KEYPAD_ENTER},
    {"Escape", PC_KEY_ESCAPE},          {"Backspace", PC_KEY_BACKSPACE},
    {"Tab", PC_KEY_TAB},                {"PrintScreen", PC_KEY_PRINT_SCREEN},
    {"ArrowUp", PC_KEY_UP},             {"ArrowDown", PC_KEY_DOWN},
    {"ArrowLeft", PC_KEY_LEFT},         {"ArrowRight", PC_KEY_RIGHT},
    {"PageUp", PC_KEY_PAGE_UP},         {"PageDown", PC_KEY_PAGE_DOWN},
    {"Home", PC_KEY_HOME},              {"End", PC_KEY_END},
    {"Insert", PC_KEY_INSERT},          {"Delete", PC_KEY_DELETE},
    {"F1", PC_KEY_F1},                  {"F2", PC_KEY_F2},
    {"F3", PC_KEY_F3},                  {"F4", PC_KEY_F4},
    {"F5", PC_KEY_F5},                  {"F6", PC_KEY_F6},
    {"F7", PC_KEY_F7},                  {"F8", PC_KEY_F8},
    {"F9", PC_KEY_F9},                  {"F10", PC_KEY_F10},
    {"Numpad0", PC_KEY_KEYPAD_0},       {"Numpad1", PC_KEY_KEYPAD_1},
    {"Numpad2", PC_KEY_KEYPAD_2},       {"Numpad3", PC_KEY_KEYPAD_3},
    {"Numpad4", PC_KEY_KEYPAD_4},       {"Numpad5", PC_KEY_KEYPAD_5},
    {"Numpad6", PC_KEY_KEYPAD_6},       {"Numpad7", PC_KEY_KEYPAD_7},
    {"Numpad8", PC_KEY_KEYPAD_8},       {"Numpad9", PC_KEY_KEYPAD_9},
    {"NumpadDecimal", PC_KEY_KEYPAD_POINT},
};

// A range test, so it holds only while PcKey keeps the keypad digits and point in one run.
bool isKeypadKey(PcKey key) {
    return key >= PC_KEY_KEYPAD_0 && key <= PC_KEY_KEYPAD_POINT;
}

// Works on UTF-8 bytes: "é" is C3 A9, whose lead byte calls for 2 bytes, so it passes; "F11"
// starts below 0xC0 and fails.
bool isOneCharacter(const char* key) {
    size_t length = std::strlen(key);
    auto byte = [&](size_t i) { return static_cast<unsigned char>(key[i]); };
    if (length == 1) return byte(0) < 0x80;
    // One character beyond ASCII: a lead byte and its continuation bytes only.
    if (length == 0 || byte(0) < 0xC0) return false;
    size_t expected = byte(0) >= 0xF0 ? 4 : byte(0) >= 0xE0 ? 3 : 2;
    if (length != expected) return false;
    for (size_t i = 1; i < length; i++)
        if ((byte(i) & 0xC0) != 0x80) return false;
    return true;
}

}  // namespace

PcKey pcKeyOfBrowserCode(const char* code) {
    // Letter places such as "KeyA" are not in the table and come out as PC_KEY_OTHER; the letter
    // travels separately.
    for (const KeyName& entry : PC_KEYS)
        if (std::strcmp(entry.code, code) == 0) return entry.key;
    return PC_KEY_OTHER;
}

WindowKey translateBrowserKey(const char* code, const char* key, unsigned modifiers) {
    PcKey pcKey = pcKeyOfBrowserCode(code);
    // Drops any Num Lock bit the caller passed, since the typed text alone decides it below.
    modifiers &= KEY_MOD_ALT | KEY_MOD_CTRL | KEY_MOD_SHIFT;
    // Numpad7 gives "7" with Num Lock on but "Home" with it off; the comma serves layouts whose
    // decimal key types one.
    bool typesNumber = std::strlen(key) == 1 && ((key[0] >= '0' && key[0] <= '9') || key[0] == '.' || key[0] == ',');
    if (isKeypadKey(pcKey) && typesNumber) modifiers |= KEY_MOD_NUM_LOCK;
    // Setting bit 0x20 lowers the case: 'A' (0x41) becomes 'a' (0x61).
    char letter = std::strlen(key) == 1 && ((key[0] >= 'a' && key[0] <= 'z') || (key[0] >= 'A' && key[0] <= 'Z'))
                      ? static_cast<char>(key[0] | 0x20)
                      : 0;
    return translatePcKey(pcKey, letter, modifiers);
}

bool browserKeyTypesText(const char* key, unsigned modifiers) {
    bool ctrl = (modifiers & KEY_MOD_CTRL) != 0, alt = (modifiers & KEY_MOD_ALT) != 0;
    return isOneCharacter(key) && (!ctrl || alt);
}

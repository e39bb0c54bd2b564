// How keys pressed in a web page become the PC's keys, from the names the browser gives them
// (KeyboardEvent.code for the key's place on the keyboard, KeyboardEvent.key for what it types).
#pragma once

#include "platform/keytranslate.h"

// The PC key at the place that code names ("ArrowUp", "Numpad8", "F5" ...); PC_KEY_OTHER for any other.
PcKey pcKeyOfBrowserCode(const char* code);

// What a key press in the page means (see translatePcKey), with KEY_MOD_ALT, KEY_MOD_CTRL and KEY_MOD_SHIFT as
// held. Num Lock is read from what the key types: a keypad key that types a digit or a decimal point has Num Lock
// on.
WindowKey translateBrowserKey(const char* code, const char* key, unsigned modifiers);

// True when a press that means nothing of its own types key as text: key is one character (a key's name, such
// as "Shift" or "F11", is longer), and Ctrl is not held unless with Alt, as AltGr reports itself.
bool browserKeyTypesText(const char* key, unsigned modifiers);

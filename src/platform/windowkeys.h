// How keys pressed in the SDL window become the PC's keys, and so the instrument's key codes.
#pragma once

#include <SDL.h>

#include "platform/keytranslate.h"

// What a key press in the window means (see translatePcKey): the SDL key's place on the PC keyboard, its letter
// and the modifiers held.
WindowKey translateKeyDown(SDL_Scancode scancode, SDL_Keycode key, Uint16 mod);

// Key scripts: the keys a scripted run types, with waits and screenshots, parsed from text.
//
// A script is read character by character. Every character except '<' is the key of that character's code
// (a blank is the space key, a Tab character the Tab key). A name in angle brackets is one step:
//   <Esc> <Enter> <Bksp> <Tab>       the keys 27, 13, 8 and 9
//   <lt>                             a literal '<'
//   <Up> <Down> <Left> <Right> <PgUp> <PgDn> <Home> <End> <Ins> <Del> <F1> .. <F10>   extended keys
//   <wait N>                         no key is waiting until N milliseconds of program time have passed
//   <shot FILE>                      the screen as it is at that moment is saved to FILE as PNG (FILE takes the
//                                    picture only once it is complete, and only when it is a regular file or new)
//   <click X Y>                      the left mouse button pressed at screen pixel (X, Y)
//   <wheel X Y N>, <wheel X Y N shift>  the wheel turned N notches (negative toward the user) at (X, Y),
//                                    with Shift held in the second form
//   <drag X1 Y1 X2 Y2>               the left button pressed at (X1, Y1) and held while the pointer moves to
//                                    (X2, Y2)
// Coordinates are whole numbers 0..32767, N a whole number -100..100 other than 0, one blank between them.
// Names are matched without regard to case; "wait", "shot", "click", "wheel" and "drag" take exactly one blank
// before their arguments.
// In a script read from a file (--keys-file) a line break (LF or CR LF, or a lone CR) is layout only and types
// nothing, so a script can be laid out on lines; <Enter> types Enter. Given on the command line (--keys) every
// character counts, line breaks included.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/pointer.h"

enum KeyStepKind : uint8_t {
    KEY_STEP_KEY,       // an ordinary key: value is its code, 1..255
    KEY_STEP_EXTENDED,  // an extended key: value is its scan code
    KEY_STEP_WAIT,      // value is the wait in milliseconds
    KEY_STEP_SHOT,      // file names the PNG file
    KEY_STEP_POINTER,   // pointer is the mouse's event, typed as the extended key SCAN_POINTER
};

struct KeyStep {
    KeyStepKind kind;
    uint32_t value;
    std::string file;       // KEY_STEP_SHOT only
    PointerEvent pointer{}; // KEY_STEP_POINTER only
};

struct KeyScript {
    std::vector<KeyStep> steps;
};

constexpr uint32_t KEY_SCRIPT_MAX_WAIT_MS = 86400000;  // one day; a longer wait is refused
constexpr size_t KEY_SCRIPT_MAX_BYTES = 1 << 20;       // 1 MiB; a longer script file is refused unread

struct KeyScriptError {
    size_t offset;          // character offset (from 0) where the fault begins
    char message[96];       // what is wrong there
};

// Parses length characters of text (NUL characters included, which are refused) into script, replacing its
// steps. fromFile selects the layout rule for line breaks. Returns 0, or -1 with error filled in and script
// emptied. Never reads outside the buffer, whatever it holds.
int parseKeyScript(const char* text, size_t length, bool fromFile, KeyScript* script, KeyScriptError* error);

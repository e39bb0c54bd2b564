// Fuzz entry of the key-script parser: a script held in memory, parsed as from a file or from the command line;
// a script that parses is written out again in its plain form and must parse to the same steps.
//
// Input: one byte of layout (bit 0 set: read as from a file), then the script's characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/keyboard.h"
#include "platform/keyscript.h"
#include "platform/pointer.h"

namespace keyscript {

// The name an extended key is written with; nullptr for a scan code no name gives.
inline const char* extendedKeyName(uint32_t scan) {
    static const char* const functionKeys[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10"};
    if (scan >= SCAN_F1 && scan < SCAN_F1 + 10u) return functionKeys[scan - SCAN_F1];
    switch (scan) {
    case SCAN_UP: return "Up";
    case SCAN_DOWN: return "Down";
    case SCAN_LEFT: return "Left";
    case SCAN_RIGHT: return "Right";
    case SCAN_PGUP: return "PgUp";
    case SCAN_PGDN: return "PgDn";
    case SCAN_HOME: return "Home";
    case SCAN_END: return "End";
    case SCAN_INS: return "Ins";
    case SCAN_DEL: return "Del";
    default: return nullptr;
    }
}

// The script's steps written as command-line text; false when a step cannot be written.
inline bool writeScript(const KeyScript& script, std::string* text) {
    for (const KeyStep& step : script.steps) {
        switch (step.kind) {
        case KEY_STEP_KEY:
            if (step.value < 1 || step.value > 255) return false;
            if (step.value == '<') *text += "<lt>";
            else *text += static_cast<char>(step.value);
            break;
        case KEY_STEP_EXTENDED: {
            const char* name = extendedKeyName(step.value);
            if (name == nullptr) return false;
            *text += std::string("<") + name + ">";
            break;
        }
        case KEY_STEP_WAIT: *text += "<wait " + std::to_string(step.value) + ">"; break;
        case KEY_STEP_SHOT: *text += "<shot " + step.file + ">"; break;
        case KEY_STEP_POINTER: {
            const PointerEvent& e = step.pointer;
            auto at = [](int x, int y) { return std::to_string(x) + " " + std::to_string(y); };
            if (e.kind == POINTER_CLICK) *text += "<click " + at(e.x, e.y) + ">";
            else if (e.kind == POINTER_WHEEL)
                *text += "<wheel " + at(e.x, e.y) + " " + std::to_string(e.notches) + (e.shift ? " shift>" : ">");
            else *text += "<drag " + at(e.x, e.y) + " " + at(e.x2, e.y2) + ">";
            break;
        }
        default: return false;
        }
    }
    return true;
}

inline bool samePointer(const PointerEvent& a, const PointerEvent& b) {
    return a.kind == b.kind && a.x == b.x && a.y == b.y && a.x2 == b.x2 && a.y2 == b.y2 && a.notches == b.notches &&
           a.shift == b.shift && a.first == b.first;
}

inline bool sameSteps(const KeyScript& a, const KeyScript& b) {
    if (a.steps.size() != b.steps.size()) return false;
    for (size_t i = 0; i < a.steps.size(); i++)
        if (a.steps[i].kind != b.steps[i].kind || a.steps[i].value != b.steps[i].value || a.steps[i].file != b.steps[i].file ||
            (a.steps[i].kind == KEY_STEP_POINTER && !samePointer(a.steps[i].pointer, b.steps[i].pointer)))
            return false;
    return true;
}

// True when a mouse step lies within what a script may give: positions 0..32767, 1..100 notches either way.
inline bool pointerInRange(const PointerEvent& e) {
    auto position = [](int v) { return v >= 0 && v <= 32767; };
    if (!position(e.x) || !position(e.y)) return false;
    if (e.kind == POINTER_WHEEL) return e.notches != 0 && e.notches >= -100 && e.notches <= 100;
    if (e.kind == POINTER_DRAG) return position(e.x2) && position(e.y2) && e.first;
    return e.kind == POINTER_CLICK;
}

}  // namespace keyscript

inline const char* fuzzKeyScript(const uint8_t* data, size_t size) {
    using namespace keyscript;
    if (size == 0) return nullptr;
    const bool fromFile = (data[0] & 1) != 0;
    const char* text = reinterpret_cast<const char*>(data + 1);
    const size_t length = size - 1;
    KeyScript script;
    KeyScriptError error;
    const int result = parseKeyScript(text, length, fromFile, &script, &error);
    if (result == -1) {
        if (!script.steps.empty()) return "a refused script kept steps";
        if (error.offset >= length) return "the fault lies outside the script";
        if (std::memchr(error.message, 0, sizeof error.message) == nullptr || error.message[0] == '\0')
            return "the fault has no message";
        return nullptr;
    }
    if (result != 0) return "result neither 0 nor -1";
    if (script.steps.size() > length) return "more steps than characters";
    for (const KeyStep& step : script.steps) {
        if (step.kind == KEY_STEP_WAIT && step.value > KEY_SCRIPT_MAX_WAIT_MS) return "a wait longer than allowed";
        if (step.kind == KEY_STEP_SHOT && step.file.empty()) return "a screenshot without a file";
        if (step.kind == KEY_STEP_POINTER && !pointerInRange(step.pointer)) return "a mouse step out of range";
        // <Enter> types 13; only a line feed can come from nothing but a line break.
        if (fromFile && step.kind == KEY_STEP_KEY && step.value == '\n') return "a line break of a script file typed a key";
    }
    std::string written;
    if (!writeScript(script, &written)) return "a step no script can give";
    KeyScript again;
    if (parseKeyScript(written.data(), written.size(), false, &again, &error) != 0) return "the written script is refused";
    if (!sameSteps(script, again)) return "the written script parses to other steps";
    return nullptr;
}

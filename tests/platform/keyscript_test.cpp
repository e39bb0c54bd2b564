// Key script parsing: characters, named keys, waits, screenshots, line layout in files, and refused scripts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/keyscript.h"

namespace {

// Parses key scripts held in memory and compares the steps, or the place of the error, with
// expected values. Tests of good scripts go through parseOk, which reports a refusal with its
// message and offset and hands back the steps. It uses EXPECT because an ASSERT cannot leave a
// function that returns a value, so callers check the number of steps before they index them. The
// tests of refused and cut scripts call parseKeyScript themselves, as they need its result and the
// error.
KeyScript parseOk(const std::string& text, bool fromFile = false) {
    KeyScript script;
    KeyScriptError error{};
    EXPECT_EQ(parseKeyScript(text.data(), text.size(), fromFile, &script, &error), 0)
        << text << ": " << error.message << " at " << error.offset;
    return script;
}

// Named keys split into two kinds: those with a character code, such as Enter as 13, and those
// known by scan code, such as F1 as 59 up to F10 as 68. The last two rows show that the case of a
// name does not matter.
TEST(KeyScript, EveryNamedKeyGivesItsCodeOrScanCode) {
    struct Case {
        const char* name;
        KeyStepKind kind;
        uint32_t value;
    } cases[] = {
        {"<Esc>", KEY_STEP_KEY, 27},          {"<Enter>", KEY_STEP_KEY, 13},       {"<Bksp>", KEY_STEP_KEY, 8},
        {"<Tab>", KEY_STEP_KEY, 9},           {"<lt>", KEY_STEP_KEY, '<'},         {"<Up>", KEY_STEP_EXTENDED, 72},
        {"<Down>", KEY_STEP_EXTENDED, 80},    {"<Left>", KEY_STEP_EXTENDED, 75},   {"<Right>", KEY_STEP_EXTENDED, 77},
        {"<PgUp>", KEY_STEP_EXTENDED, 73},    {"<PgDn>", KEY_STEP_EXTENDED, 81},   {"<Home>", KEY_STEP_EXTENDED, 71},
        {"<End>", KEY_STEP_EXTENDED, 79},     {"<Ins>", KEY_STEP_EXTENDED, 82},    {"<Del>", KEY_STEP_EXTENDED, 83},
        {"<F1>", KEY_STEP_EXTENDED, 59},      {"<F2>", KEY_STEP_EXTENDED, 60},     {"<F3>", KEY_STEP_EXTENDED, 61},
        {"<F4>", KEY_STEP_EXTENDED, 62},      {"<F5>", KEY_STEP_EXTENDED, 63},     {"<F6>", KEY_STEP_EXTENDED, 64},
        {"<F7>", KEY_STEP_EXTENDED, 65},      {"<F8>", KEY_STEP_EXTENDED, 66},     {"<F9>", KEY_STEP_EXTENDED, 67},
        {"<F10>", KEY_STEP_EXTENDED, 68},     {"<enter>", KEY_STEP_KEY, 13},       {"<PGDN>", KEY_STEP_EXTENDED, 81},
    };
    for (const Case& c : cases) {
        KeyScript script = parseOk(c.name);
        ASSERT_EQ(script.steps.size(), 1u) << c.name;
        EXPECT_EQ(script.steps[0].kind, c.kind) << c.name;
        EXPECT_EQ(script.steps[0].value, c.value) << c.name;
    }
}

TEST(KeyScript, PlainCharactersAreTheirOwnKeysInOrder) {
    // A '>' outside a name is a plain key. The byte 0xE9 must come out as 233; widened from a
    // signed char it would become 0xFFFFFFE9.
    KeyScript script = parseOk("1a Z>\t\xE9");
    const uint32_t expected[] = {'1', 'a', ' ', 'Z', '>', '\t', 0xE9};
    ASSERT_EQ(script.steps.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); i++) {
        EXPECT_EQ(script.steps[i].kind, KEY_STEP_KEY);
        EXPECT_EQ(script.steps[i].value, expected[i]) << i;
    }
}

TEST(KeyScript, WaitsAndShotsBetweenKeys) {
    KeyScript script = parseOk("1<wait 250>2<shot out/screen 1.png><wait 0><WAIT 86400000>");
    // The six steps are key, wait, key, shot, wait, wait: a wait of 0 still makes a step of its
    // own. The last wait is the longest one accepted; one millisecond more is refused further
    // down.
    ASSERT_EQ(script.steps.size(), 6u);
    EXPECT_EQ(script.steps[1].kind, KEY_STEP_WAIT);
    EXPECT_EQ(script.steps[1].value, 250u);
    EXPECT_EQ(script.steps[2].value, '2');
    EXPECT_EQ(script.steps[3].kind, KEY_STEP_SHOT);
    EXPECT_EQ(script.steps[3].file, "out/screen 1.png");
    EXPECT_EQ(script.steps[4].value, 0u);
    EXPECT_EQ(script.steps[5].value, KEY_SCRIPT_MAX_WAIT_MS);
}

TEST(KeyScript, LineBreaksAreLayoutInAFileOnly) {
    const std::string text = "1\n2\r\n<Enter>\r3";
    KeyScript fromFile = parseOk(text, true);
    ASSERT_EQ(fromFile.steps.size(), 4u);
    EXPECT_EQ(fromFile.steps[1].value, '2');
    EXPECT_EQ(fromFile.steps[2].value, 13u);
    EXPECT_EQ(fromFile.steps[3].value, '3');

    // As an argument the same text gives 8 steps: three digits, Enter and four separate line break
    // characters, with CR and LF each counting as a key.
    KeyScript fromArgument = parseOk(text, false);
    EXPECT_EQ(fromArgument.steps.size(), 8u);
    EXPECT_EQ(fromArgument.steps[1].value, '\n');
}

// The offset counts from 0. An unknown, unclosed or empty name is reported at its '<', so
// "12<Foo>" gives 2. A wait with a bad number is reported inside the number: "<wait 12x>" gives 8,
// the x, while a value that is too large gives 6, its first digit.
TEST(KeyScript, MalformedScriptsAreRefusedAtTheirPosition) {
    struct Case {
        std::string text;
        size_t offset;
    } cases[] = {
        {"12<Foo>", 2},           {"<", 0},                  {"ab<Enter", 2},        {"<Enter<Esc>", 0},
        {"x<wait>", 1},           {"<wait 12x>", 8},         {"<wait -5>", 6},       {"<wait 86400001>", 6},
        {"<wait  5>", 6},         {"<shot>", 0},             {"<shot >", 0},         {"<>", 0},
        {"<Enter >", 0},          {std::string("a\0b", 3), 1}, {"<Ent\ner>", 0},     {"<F11>", 0},
        {"<wait 99999999999999999999>", 6},
    };
    for (const Case& c : cases) {
        KeyScript script;
        // The script starts with a step in it, so that finding it empty afterwards proves that a
        // refusal clears the output.
        script.steps.push_back({.kind = KEY_STEP_KEY, .value = 1, .file = {}});
        KeyScriptError error{};
        EXPECT_EQ(parseKeyScript(c.text.data(), c.text.size(), false, &script, &error), -1) << c.text;
        EXPECT_EQ(error.offset, c.offset) << c.text;
        EXPECT_GT(std::strlen(error.message), 0u) << c.text;
        EXPECT_TRUE(script.steps.empty()) << c.text;
    }
}

TEST(KeyScript, AScriptCutAnywhereIsReadWithinItsLength) {
    // The buffer holds exactly the characters given, without a terminator, so that a read past its end shows
    // under the address sanitizer; a cut inside a name is refused, a cut between steps keeps the steps before.
    const std::string text = "<wait 10><shot a.png><F10><lt>x";
    // Each boundary is the length of the text up to the end of a step: "<wait 10>" ends at 9, the
    // 12 characters of the shot at 21, "<F10>" at 26, "<lt>" at 30 and x at 31. A new step in the
    // text needs an entry in both arrays.
    const size_t boundaries[] = {0, 9, 21, 26, 30, 31};
    const size_t stepsBefore[] = {0, 1, 2, 3, 4, 5};
    for (size_t cut = 0; cut <= text.size(); cut++) {
        std::vector<char> buffer(text.begin(), text.begin() + static_cast<long>(cut));
        KeyScript script;
        KeyScriptError error{};
        int result = parseKeyScript(buffer.data(), buffer.size(), false, &script, &error);
        // The index of the cut among the boundaries also picks the number of complete steps; a cut
        // that is not found lies inside a name.
        const size_t* at = std::find(std::begin(boundaries), std::end(boundaries), cut);
        if (at != std::end(boundaries)) {
            EXPECT_EQ(result, 0) << cut;
            EXPECT_EQ(script.steps.size(), stepsBefore[at - boundaries]) << cut;
        } else {
            EXPECT_EQ(result, -1) << cut;
            // The error must point at a character that was given. Cut 0 is a boundary, so the cut
            // is at least 1 here.
            EXPECT_LT(error.offset, cut);
        }
    }
}

}  // namespace

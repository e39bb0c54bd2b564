// The text console grid: line breaks, carriage return, backspace, tabs, wrapping and scrolling.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/console.h"
#include "platform/textscreen.h"

namespace {

// An all-blank row comes back as "": find_last_not_of then gives npos, and npos + 1 wraps to 0.
// Blanks written at the end of a row cannot be told from empty cells.
std::string row(int r) {
    const TextScreen& s = textScreen();
    std::string text(reinterpret_cast<const char*>(s.cells[r]), TEXT_COLUMNS);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

void write(const std::string& text) {
    writeTextScreen(text.data(), text.size());
}

class TextConsole : public ::testing::Test {
protected:
    void SetUp() override { clearTextScreen(); }
};

// Backspace moves without erasing: in "abc\b\bZ" the cursor goes from 3 to 1, Z replaces b and c
// stays. A tab goes on to the next multiple of 8, so from column 8 the x lands in 16.
TEST_F(TextConsole, ControlCharactersMoveTheCursorAsOnThePc) {
    struct Case {
        const char* text;
        const char* row0;
        const char* row1;
        int cursorRow, cursorColumn;
    } cases[] = {
        {"abc\ndef", "abc", "def", 1, 3},
        {"abcdef\rXY", "XYcdef", "", 0, 2},
        {"abc\b\bZ", "aZc", "", 0, 2},
        {"\b\bq", "q", "", 0, 1},
        {"a\tb", "a       b", "", 0, 9},
        {"12345678\tx", "12345678        x", "", 0, 17},
        {"bell\a!", "bell!", "", 0, 5},
    };
    for (const Case& c : cases) {
        clearTextScreen();
        write(c.text);
        EXPECT_EQ(row(0), c.row0) << c.text;
        EXPECT_EQ(row(1), c.row1) << c.text;
        EXPECT_EQ(textScreen().cursorRow, c.cursorRow) << c.text;
        EXPECT_EQ(textScreen().cursorColumn, c.cursorColumn) << c.text;
    }
}

TEST_F(TextConsole, AFullRowWrapsAtOnce) {
    // The 80th x already takes the cursor to row 1, so the newline leaves that row blank.
    write(std::string(80, 'x') + "\nnext");
    EXPECT_EQ(row(0), std::string(80, 'x'));
    EXPECT_EQ(row(1), "");
    EXPECT_EQ(row(2), "next");
    clearTextScreen();
    write(std::string(85, 'y'));
    EXPECT_EQ(row(1), "yyyyy");
    EXPECT_EQ(textScreen().cursorColumn, 5);
}

TEST_F(TextConsole, TheBottomRowScrollsTheScreenUp) {
    for (int i = 0; i < 30; i++) write("line " + std::to_string(i) + "\n");
    EXPECT_EQ(row(0), "line 6");
    EXPECT_EQ(row(23), "line 29");
    EXPECT_EQ(row(24), "");
    EXPECT_EQ(textScreen().cursorRow, 24);
    EXPECT_EQ(textScreen().cursorColumn, 0);
}

TEST_F(TextConsole, PrintingReachesTheScreenAndCountsAChange) {
    uint64_t before = textScreen().generation;
    consolePrintf("%s=%d\n", "value", 42);
    // 300 = 3 * 80 + 60: rows 1 to 3 are full and row 4 holds the rest.
    consolePrint(std::string(300, 'z').c_str());
    EXPECT_EQ(row(0), "value=42");
    EXPECT_EQ(row(1), std::string(80, 'z'));
    EXPECT_EQ(row(4), std::string(60, 'z'));
    EXPECT_GT(textScreen().generation, before);
    // Taken again so that the count from printing cannot pass for one from clearing.
    before = textScreen().generation;
    clearTextScreen();
    EXPECT_EQ(row(0), "");
    EXPECT_GT(textScreen().generation, before);
}

}  // namespace

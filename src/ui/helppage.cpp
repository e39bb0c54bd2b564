// The key help page: a table of keys and what they do for each model, laid out on the full screen and shown
// until a key.
#include "ui/helppage.h"

#include <algorithm>
#include <cstdint>

#include "acquisition/device.h"
#include "acquisition/source.h"
#include "display/readoutarea.h"
#include "display/screen.h"
#include "display/text.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "state/state.h"

namespace {

// The models a line of the page belongs to, as bits, and the sources it is shown with.
constexpr uint8_t FOR_MODEL_I = 1;
constexpr uint8_t FOR_MODEL_IP = 2;
constexpr uint8_t FOR_BOTH = FOR_MODEL_I | FOR_MODEL_IP;
constexpr uint8_t SIMULATOR_ONLY = 4;     // the simulator's own keys, which a real signal does not obey
constexpr uint8_t REAL_SOURCE_ONLY = 8;

struct HelpLine {
    const char* keys;   // the keys, or "" for a line that goes on with the text above
    const char* text;
    uint8_t models;
};

// What each key does now, the arrow keys as the user sees their effect on the item selected.
constexpr HelpLine helpLines[] = {
    {"Esc", "quit", FOR_BOTH},
    {"Space", "pause / run the display", FOR_BOTH},
    {"0  8  9", "DC only, sine wave, square wave", FOR_BOTH | SIMULATOR_ONLY},
    {"5  6  7", "next frequency, next peak magnitude, next DC offset", FOR_BOTH | SIMULATOR_ONLY},
    {"0 5-9", "the simulator's keys: no effect on a real signal", FOR_BOTH | REAL_SOURCE_ONLY},
    {"A  D", "AC / DC coupling", FOR_BOTH},
    {"C", "join the trace points on / off", FOR_BOTH},
    {"E", "erase the trace", FOR_BOTH},
    {"F", "signal / spectrum view, from the next sweep", FOR_BOTH},
    {"B", "averaged spectrum", FOR_BOTH},
    {"P", "DSP interpolation x2, x4, x8, x16 (fast time bases)", FOR_BOTH},
    {"X", "sweep expansion x2, x5", FOR_BOTH},
    {"L", "disk log on / off; while paused, one record of the sweep shown", FOR_BOTH},
    {"H  T", "select time per division, volts per division", FOR_BOTH},
    {"S", "single sweep", FOR_MODEL_IP},
    {"R", "roll capture (slow time bases)", FOR_MODEL_IP},
    {"M", "setup menu", FOR_MODEL_IP},
    {"V", "log view on / off;   +  -   next, previous record", FOR_MODEL_IP},
    {"Up  Down", "select volts/div, time/div, trigger level, trigger mode,", FOR_BOTH},
    {"", "hold time or vertical position", FOR_MODEL_I},
    {"", "hold time, vertical position, a cursor or a panel parameter", FOR_MODEL_IP},
    {"Left", "larger volts/div, slower time base, lower trigger level,", FOR_BOTH},
    {"", "previous trigger mode, 10 ms less hold, position down", FOR_BOTH},
    {"", "cursor: a level line down, a time line left; panel: less", FOR_MODEL_IP},
    {"Right", "smaller volts/div, faster time base, higher trigger level,", FOR_BOTH},
    {"", "next trigger mode, 10 ms more hold, position up", FOR_BOTH},
    {"", "cursor: a level line up, a time line right; panel: more", FOR_MODEL_IP},
    {"PgUp  PgDn", "as Left and Right, ten steps at a time", FOR_BOTH},
    {"F1   F2", "this help; save the sweep shown as vantikoNNN.csv", FOR_BOTH},
    {"Print Screen", "or Ctrl+F5: screenshot vantikoNNN.png; with Shift at the window's scale", FOR_BOTH},
    {"Alt+Enter", "full screen on / off", FOR_BOTH},
    {"Mouse", "click a readout to select it; the wheel over the selected readout", FOR_MODEL_I},
    {"", "acts as Left / Right, ten steps a notch with Shift", FOR_MODEL_I},
    {"Mouse", "click a readout, a panel or cursor item, or a cursor line to select it;", FOR_MODEL_IP},
    {"", "the wheel over the selected item acts as Left / Right (Shift: ten steps);", FOR_MODEL_IP},
    {"", "drag a cursor line in the trace area to move it", FOR_MODEL_IP},
};

constexpr const char CLOSING_LINE[] = "Press any key to go back";
constexpr int HEADING_STYLE = 0;
constexpr int16_t LINE_STYLE = 2;
constexpr int MARGIN = 12;

uint8_t modelBit() {
    return state.modelVariant == MODEL_IP ? FOR_MODEL_IP : FOR_MODEL_I;
}

bool isShown(const HelpLine& line) {
    if ((line.models & modelBit()) == 0) return false;
    const uint8_t sourceBit = sourceIsReal() ? REAL_SOURCE_ONLY : SIMULATOR_ONLY;
    return (line.models & (SIMULATOR_ONLY | REAL_SOURCE_ONLY)) == 0 || (line.models & sourceBit) != 0;
}

// How the lines lie in a text style: the width of the key column, and the count of the model's lines.
struct LineLayout {
    int keysWidth;
    int count;
};

LineLayout measureLines(int16_t style) {
    selectTextStyle(readoutColors.textColor, style);
    LineLayout layout{0, 0};
    for (const HelpLine& line : helpLines) {
        if (!isShown(line)) continue;
        layout.keysWidth = std::max(layout.keysWidth, textWidth(line.keys));
        layout.count++;
    }
    return layout;
}

// Draws the page of the model in use over the whole screen.
void drawHelpPage() {
    selectViewport(FullScreen);
    setWriteMode(COPY_PUT);
    clearViewport();
    setColor(screen.gridColor);
    setLineStyle(SOLID_LINE, 1, NORM_WIDTH);
    const int right = screen.maxX - 3, bottom = screen.maxY - 3;
    drawLine(3, 3, right, 3);
    drawLine(3, 3, 3, bottom);
    drawLine(right, 3, right, bottom);
    drawLine(3, bottom, right, bottom);

    const char* heading = state.modelVariant == MODEL_IP ? "VANTIKO Ip   keys and mouse" : "VANTIKO I   keys and mouse";
    selectTextStyle(readoutColors.textColor, HEADING_STYLE);
    drawTextAt(static_cast<int16_t>((screen.maxX + 1 - textWidth(heading)) / 2), 6, heading);
    int y = 6 + regions.textStyles[HEADING_STYLE].cellHeight + regions.textStyles[HEADING_STYLE].fillDrop + 4;

    const LineLayout layout = measureLines(LINE_STYLE);
    const int textX = MARGIN + layout.keysWidth + textWidth("  ");
    // A taller screen spreads the rows a little, up to half a row apart; the closing line takes two rows.
    const int cell = regions.textStyles[LINE_STYLE].cellHeight;
    const int rowHeight = std::clamp((bottom - y) / (layout.count + 2), cell, cell * 3 / 2);
    for (const HelpLine& line : helpLines) {
        if (!isShown(line)) continue;
        drawTextAt(MARGIN, static_cast<int16_t>(y), line.keys);
        drawTextAt(static_cast<int16_t>(textX), static_cast<int16_t>(y), line.text);
        y += rowHeight;
    }
    drawTextAt(static_cast<int16_t>((screen.maxX + 1 - textWidth(CLOSING_LINE)) / 2),
               static_cast<int16_t>(bottom - rowHeight - 3), CLOSING_LINE);
}

}  // namespace

void showKeyHelp() {
    const int16_t keptTextStyle = regions.currentTextStyle;
    keepGraphicsScreen();
    drawHelpPage();
    if (readKey() == 0) readKey();   // an extended key (or a mouse event) brings its scan code too
    restoreGraphicsScreen();
    regions.currentTextStyle = keptTextStyle;
    deviceResyncClock();
}

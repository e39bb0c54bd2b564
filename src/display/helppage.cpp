// The key help page: a table of keys and what they do for each model, laid out on the full screen.
#include "display/helppage.h"

#include <algorithm>
#include <cstdint>

#include "core/state.h"
#include "display/readoutarea.h"
#include "display/screen.h"
#include "display/text.h"
#include "platform/graphics.h"

namespace {

// Models a line of the page belongs to.
constexpr uint8_t MODEL_I = 1;
constexpr uint8_t MODEL_IP = 2;
constexpr uint8_t BOTH = MODEL_I | MODEL_IP;

struct HelpLine {
    const char* keys;   // the keys, or "" for a line that goes on with the text above
    const char* text;
    uint8_t models;
};

// What each key does now, the arrow keys as the user sees their effect on the item selected.
constexpr HelpLine helpLines[] = {
    {"Esc", "quit", BOTH},
    {"Space", "pause / run the display", BOTH},
    {"0  8  9", "DC only, sine wave, square wave", BOTH},
    {"5  6  7", "next frequency, next peak magnitude, next DC offset", BOTH},
    {"A  D", "AC / DC coupling", BOTH},
    {"C", "join the trace points on / off", BOTH},
    {"E", "erase the trace", BOTH},
    {"F", "signal / spectrum view, from the next sweep", BOTH},
    {"B", "averaged spectrum", BOTH},
    {"P", "DSP interpolation x2, x4, x8, x16 (fast time bases)", BOTH},
    {"X", "sweep expansion x2, x5", BOTH},
    {"L", "disk log on / off; while paused, one record of the sweep shown", BOTH},
    {"H  T", "select time per division, volts per division", BOTH},
    {"S", "single sweep", MODEL_IP},
    {"R", "roll capture (slow time bases)", MODEL_IP},
    {"M", "setup menu", MODEL_IP},
    {"V", "log view on / off;   +  -   next, previous record", MODEL_IP},
    {"Up  Down", "select volts/div, time/div, trigger level, trigger mode,", BOTH},
    {"", "hold time or vertical position", MODEL_I},
    {"", "hold time, vertical position, a cursor or a panel parameter", MODEL_IP},
    {"Left", "larger volts/div, slower time base, lower trigger level,", BOTH},
    {"", "previous trigger mode, 10 ms less hold, position down", BOTH},
    {"", "cursor: a level line down, a time line left; panel: less", MODEL_IP},
    {"Right", "smaller volts/div, faster time base, higher trigger level,", BOTH},
    {"", "next trigger mode, 10 ms more hold, position up", BOTH},
    {"", "cursor: a level line up, a time line right; panel: more", MODEL_IP},
    {"PgUp  PgDn", "as Left and Right, ten steps at a time", BOTH},
    {"F1   F2", "this help; save the sweep shown as vantikoNNN.csv", BOTH},
    {"Print Screen", "or Ctrl+F5: screenshot vantikoNNN.png; with Shift at the window's scale", BOTH},
    {"Alt+Enter", "full screen on / off", BOTH},
    {"Mouse", "click a readout to select it; the wheel over the selected readout", MODEL_I},
    {"", "acts as Left / Right, ten steps a notch with Shift", MODEL_I},
    {"Mouse", "click a readout, a panel or cursor item, or a cursor line to select it;", MODEL_IP},
    {"", "the wheel over the selected item acts as Left / Right (Shift: ten steps);", MODEL_IP},
    {"", "drag a cursor line in the trace area to move it", MODEL_IP},
};

constexpr const char CLOSING_LINE[] = "Press any key to go back";
constexpr int HEADING_STYLE = 0;
constexpr int16_t LINE_STYLE = 2;
constexpr int MARGIN = 12;

int16_t keptTextStyle = 0;

uint8_t modelBit() {
    return state.modelVariant == 1 ? MODEL_IP : MODEL_I;
}

// How the lines lie in a text style: the width of the key column, and the count of the model's lines.
struct LineLayout {
    int keysWidth;
    int count;
};

LineLayout measureLines(int16_t style) {
    selectTextStyle(textColor, style);
    LineLayout layout{0, 0};
    for (const HelpLine& line : helpLines) {
        if ((line.models & modelBit()) == 0) continue;
        layout.keysWidth = std::max(layout.keysWidth, textWidth(line.keys));
        layout.count++;
    }
    return layout;
}

}  // namespace

void openHelpPage() {
    keepGraphicsScreen();
    keptTextStyle = currentTextStyle;

    selectViewport(FullScreen);
    setWriteMode(COPY_PUT);
    clearViewport();
    setColor(gridColor);
    setLineStyle(SOLID_LINE, 1, NORM_WIDTH);
    const int right = screenMaxX - 3, bottom = screenMaxY - 3;
    drawLine(3, 3, right, 3);
    drawLine(3, 3, 3, bottom);
    drawLine(right, 3, right, bottom);
    drawLine(3, bottom, right, bottom);

    const char* heading = state.modelVariant == 1 ? "VANTIKO Ip   keys and mouse" : "VANTIKO I   keys and mouse";
    selectTextStyle(textColor, HEADING_STYLE);
    drawTextAt(static_cast<int16_t>((screenMaxX + 1 - textWidth(heading)) / 2), 6, heading);
    int y = 6 + textStyles[HEADING_STYLE].cellHeight + textStyles[HEADING_STYLE].fillDrop + 4;

    const LineLayout layout = measureLines(LINE_STYLE);
    const int textX = MARGIN + layout.keysWidth + textWidth("  ");
    // A taller screen spreads the rows a little, up to half a row apart; the closing line takes two rows.
    const int cell = textStyles[LINE_STYLE].cellHeight;
    const int rowHeight = std::clamp((bottom - y) / (layout.count + 2), cell, cell * 3 / 2);
    for (const HelpLine& line : helpLines) {
        if ((line.models & modelBit()) == 0) continue;
        drawTextAt(MARGIN, static_cast<int16_t>(y), line.keys);
        drawTextAt(static_cast<int16_t>(textX), static_cast<int16_t>(y), line.text);
        y += rowHeight;
    }
    drawTextAt(static_cast<int16_t>((screenMaxX + 1 - textWidth(CLOSING_LINE)) / 2),
               static_cast<int16_t>(bottom - rowHeight - 3), CLOSING_LINE);
}

void closeHelpPage() {
    restoreGraphicsScreen();
    currentTextStyle = keptTextStyle;
}

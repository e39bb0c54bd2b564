// Hit tests of the mouse against the text fields of the readouts, the parameter panel and the cursor panel,
// and against the cursor lines.
#include "display/pointing.h"

#include <algorithm>
#include <cstdlib>

#include "display/cursors.h"
#include "display/panel.h"
#include "display/readouts.h"
#include "display/text.h"
#include "state/state.h"

namespace {

constexpr int16_t LAST_READOUT_ITEM = ITEM_VERT_POSITION;   // the readout items, on readout rows 1..6
constexpr int16_t FIRST_CURSOR_ITEM = ITEM_CURSOR_VOLTS1;
constexpr int16_t LAST_CURSOR_ITEM = ITEM_CURSOR_TIME2;
constexpr int16_t FIRST_PANEL_ITEM = ITEM_DIVISIONS;        // the panel items are labels 1..5 and values 0..4
constexpr int16_t LAST_PANEL_ITEM = ITEM_OFFSET;

bool inside(const ScreenBox& box, int x, int y) {
    return x >= box.left && x <= box.right && y >= box.top && y <= box.bottom;
}

ScreenBox joined(const ScreenBox& a, const ScreenBox& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// A readout's row: from the marker's column to the far end of its value and label.
ScreenBox readoutBox(int16_t item) {
    const int16_t row = static_cast<int16_t>(item + 1);
    ScreenBox box =
        joined(fieldBox(ReadoutArea, readoutBand.labels[row]), fieldBox(ReadoutArea, readoutBand.values[row]));
    TextField marker = readoutBand.selectionMarker;
    marker.row = row;
    return joined(box, fieldBox(ReadoutArea, marker));
}

// A panel item: its label and the value below it, across the whole width of the panel.
ScreenBox panelItemBox(int16_t vp, const TextField& label, const TextField& value) {
    ScreenBox box = joined(fieldBox(vp, label), fieldBox(vp, value));
    box.left = regions.viewports[vp].left;
    box.right = regions.viewports[vp].right;
    return box;
}

}  // namespace

bool itemBox(int16_t item, ScreenBox* box) {
    if (item >= ITEM_VOLTS && item <= LAST_READOUT_ITEM) {
        *box = readoutBox(item);
        return true;
    }
    if (state.modelVariant != MODEL_IP) return false;
    if (item >= FIRST_PANEL_ITEM && item <= LAST_PANEL_ITEM) {
        *box = panelItemBox(ParameterPanel, parameterPanel.labels[item - FIRST_PANEL_ITEM + 1],
                            parameterPanel.values[item - FIRST_PANEL_ITEM]);
        return true;
    }
    if (item >= FIRST_CURSOR_ITEM && item <= LAST_CURSOR_ITEM) {
        *box = panelItemBox(CursorPanel, *cursorItemLabel(item), *cursorItemValue(item));
        return true;
    }
    return false;
}

int16_t itemAtPoint(int x, int y) {
    ScreenBox box;
    for (int16_t item = ITEM_VOLTS; item <= LAST_PANEL_ITEM; item++)
        if (itemBox(item, &box) && inside(box, x, y)) return item;
    return cursorItemNear(x, y);
}

int16_t cursorItemNear(int x, int y) {
    if (state.modelVariant != MODEL_IP) return -1;
    const Viewport& area = regions.viewports[TraceArea];
    if (x < area.left || x > area.right || y < area.top || y > area.bottom) return -1;
    const int tx = x - area.left, ty = y - area.top;
    int16_t nearest = -1;
    int nearestDistance = CURSOR_GRIP_PIXELS + 1;
    for (int16_t item = FIRST_CURSOR_ITEM; item <= LAST_CURSOR_ITEM; item++) {
        const CursorLine& line = *cursorItemLine(item);
        if (line.pos < line.minPos) continue;   // a hidden line cannot be taken
        const int along = line.vertical == 1 ? ty : tx;
        const int across = line.vertical == 1 ? tx : ty;
        if (along < line.from || along > line.to) continue;
        const int distance = std::abs(across - line.pos);
        if (distance < nearestDistance) {
            nearest = item;
            nearestDistance = distance;
        }
    }
    return nearest;
}

int16_t cursorStepTo(int16_t item, int x, int y) {
    const CursorLine* line = cursorItemLine(item);
    if (line == nullptr) return 0;
    const Viewport& area = regions.viewports[TraceArea];
    const int target = std::clamp(line->vertical == 1 ? x - area.left : y - area.top,
                                  static_cast<int>(line->minPos), static_cast<int>(line->maxPos));
    const int move = target - line->pos;
    // Right (a negative step) moves a vertical line right and a horizontal line up.
    return static_cast<int16_t>(line->vertical == 1 ? -move : move);
}

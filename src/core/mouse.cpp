// The mouse's actions, each carried out by the same selection and adjustment the keys use.
#include "core/mouse.h"

#include <cstdlib>

#include "core/keys.h"
#include "core/state.h"
#include "display/pointing.h"

namespace {

constexpr int16_t RIGHT_STEP = -1;      // what Right gives: one step up
constexpr int16_t PAGE_DOWN_STEP = -10; // what Page Down gives: ten steps up

// The cursor item a drag holds, from the drag's first move until the button goes down again.
int16_t draggedItem = -1;

void click(const PointerEvent& event) {
    draggedItem = -1;
    int16_t item = itemAtPoint(event.x, event.y);
    if (item >= 0 && item != state.selectedItem) selectItem(item);
}

// A notch away from the user acts as Right (Page Down with Shift), one toward the user as Left (Page Up).
void turnWheel(const PointerEvent& event) {
    if (event.notches == 0 || itemAtPoint(event.x, event.y) != state.selectedItem) return;
    int16_t step = event.shift ? PAGE_DOWN_STEP : RIGHT_STEP;
    if (event.notches < 0) step = static_cast<int16_t>(-step);
    for (int i = 0; i < std::abs(event.notches); i++) adjustSelectedItem(step);
}

void drag(const PointerEvent& event) {
    if (state.modelVariant != 1) return;
    if (event.first) draggedItem = cursorItemNear(event.x, event.y);
    if (draggedItem < 0) return;
    if (state.selectedItem != draggedItem) selectItem(draggedItem);
    adjustSelectedItem(cursorStepTo(draggedItem, event.x2, event.y2));
}

}  // namespace

void handlePointerEvent(const PointerEvent& event) {
    switch (event.kind) {
    case POINTER_CLICK: click(event); break;
    case POINTER_WHEEL: turnWheel(event); break;
    case POINTER_DRAG: drag(event); break;
    }
}

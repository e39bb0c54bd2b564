// The mouse's actions, each carried out by the same selection and adjustment the keys use.
#include "core/mouse.h"

#include <cstdlib>

#include "core/keys.h"
#include "display/pointing.h"
#include "state/state.h"

MouseState mouse;

namespace {

constexpr int16_t RIGHT_STEP = -1;      // what Right gives: one step up
constexpr int16_t PAGE_DOWN_STEP = -10; // what Page Down gives: ten steps up

void click(const PointerEvent& event) {
    mouse.draggedItem = -1;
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
    if (state.modelVariant != MODEL_IP) return;
    if (event.first) mouse.draggedItem = cursorItemNear(event.x, event.y);
    if (mouse.draggedItem < 0) return;
    if (state.selectedItem != mouse.draggedItem) selectItem(mouse.draggedItem);
    adjustSelectedItem(cursorStepTo(mouse.draggedItem, event.x2, event.y2));
}

}  // namespace

void handlePointerEvent(const PointerEvent& event) {
    switch (event.kind) {
    case POINTER_CLICK: click(event); break;
    case POINTER_WHEEL: turnWheel(event); break;
    case POINTER_DRAG: drag(event); break;
    }
}

// The status text put off until the screen is looked at: whatever statuses a run goes through, and whatever is
// drawn over the field meanwhile, the framebuffer is at every look what drawing each status at once leaves, to the
// palette index.
#include <random>

#include "display/panel.h"
#include "display/readouts.h"
#include "display_fixture.h"
#include "core/poweron.h"

namespace {

// One step of a run: a status shown, or something drawn over the panel (the trigger-level dash at the panel's
// edge, a bar across the status field, the panel's values drawn again).
enum Step { SHOW, DASH, BAR, VALUES, LOOK };

std::vector<uint8_t> play(const std::vector<std::pair<Step, int>>& steps, bool lookAfterEveryStatus) {
    resetPowerOnState();
    openDisplay("vga", MODEL_IP);
    setupParameterPanel();
    std::vector<uint8_t> looks;
    for (auto [step, value] : steps) {
        switch (step) {
        case SHOW:
            showStatus(static_cast<int16_t>(value));
            if (lookAfterEveryStatus) currentScreen();
            break;
        case DASH: showTriggerLevel(static_cast<int16_t>(value)); break;
        case BAR:
            selectViewport(ParameterPanel);
            setWriteMode(COPY_PUT);
            setFillStyle(SOLID_FILL, value);
            fillBar(0, 395 - regions.viewports[ParameterPanel].top, 20 + value, 420 - regions.viewports[ParameterPanel].top);
            break;
        case VALUES: updatePanelValues(); break;
        case LOOK: {
            std::vector<uint8_t> now = screenPixels();
            looks.insert(looks.end(), now.begin(), now.end());
            break;
        }
        }
    }
    std::vector<uint8_t> last = screenPixels();
    looks.insert(looks.end(), last.begin(), last.end());
    closeGraphics();
    return looks;
}

TEST(StatusPutOff, EveryLookSeesWhatDrawingEachStatusAtOnceLeaves) {
    std::mt19937 random(11);
    for (int run = 0; run < 40; run++) {
        SCOPED_TRACE(testing::Message() << "run " << run);
        std::vector<std::pair<Step, int>> steps;
        for (int i = 0; i < 30; i++) {
            int kind = static_cast<int>(random() % 10);
            if (kind < 6) steps.push_back({SHOW, static_cast<int>(random() % STATUS_COUNT)});
            else if (kind == 6) steps.push_back({DASH, static_cast<int>(random() % 201) - 100});
            else if (kind == 7) steps.push_back({BAR, static_cast<int>(random() % 15)});
            else if (kind == 8) steps.push_back({VALUES, 0});
            else steps.push_back({LOOK, 0});
        }
        EXPECT_TRUE(play(steps, false) == play(steps, true));
    }
}

}  // namespace

// The source's title and notice texts, and the choice of the one notice shown.
#include "core/sourcestatus.h"

#include <cstdio>
#include <cstring>

#include "acquisition/source.h"
#include "display/sourcenotice.h"
#include "platform/clock.h"
#include "platform/presenter.h"
#include "state/state.h"

namespace {

constexpr const char* TITLE_FORMAT = "%s - %s";              // the model, then the source and its rate
constexpr const char* SOURCE_LOST_NOTICE = "source lost";
constexpr const char* SIMULATOR_KEY_NOTICE = "sim. keys: no effect";
constexpr const char* INTERPOLATED_NOTICE = "interpolated";
constexpr const char* SIMULATOR_KEYS = "056789";
constexpr uint64_t SIMULATOR_KEY_NOTICE_MS = 2000;           // how long the note of such a key stays

}  // namespace

SourceStatus sourceStatus;

void showWindowTitle(const char* model) {
    if (!sourceIsReal()) {
        setPresenterTitle(model);
        return;
    }
    char title[128];
    std::snprintf(title, sizeof title, TITLE_FORMAT, model, sourceTitle());
    setPresenterTitle(title);
}

void updateSourceNotice() {
    if (!sourceIsReal()) return;
    if (sourceStatus.simulatorKeyNoted && programTimeMs() - sourceStatus.simulatorKeyMs >= SIMULATOR_KEY_NOTICE_MS)
        sourceStatus.simulatorKeyNoted = false;
    const char* text = "";
    if (state.viewMode == 1) text = "";   // a logged record is shown, not the source
    else if (sourceLost()) text = SOURCE_LOST_NOTICE;
    else if (sourceStatus.simulatorKeyNoted) text = SIMULATOR_KEY_NOTICE;
    else if (sourceInterpolates()) text = INTERPOLATED_NOTICE;
    showSourceNotice(text);
}

void noteSimulatorKey(int key) {
    if (!sourceIsReal() || key == 0 || std::strchr(SIMULATOR_KEYS, key) == nullptr) return;
    sourceStatus.simulatorKeyNoted = true;
    sourceStatus.simulatorKeyMs = programTimeMs();
}

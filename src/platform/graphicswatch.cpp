// The screen watches: which rectangles of earlier drawings are still as those drawings left them. The watches
// are kept here and their owners hold only a place and a serial, so a watch its owner forgot costs nothing but
// its place until something is drawn over it.
#include <algorithm>
#include <climits>

#include "platform/graphicsdevice.h"

namespace {

constexpr ClipRect NO_RECT = {INT_MAX, INT_MAX, INT_MIN, INT_MIN};   // empty: left > right, and below every row
constexpr ClipRect EVERYWHERE = {INT_MIN, INT_MIN, INT_MAX, INT_MAX};

struct WatchPlace {
    ClipRect rect;
    uint64_t serial;
    bool holds;
};

struct ScreenWatches {
    WatchPlace places[SCREEN_WATCH_COUNT];
    int held;                       // places that hold
    uint64_t nextSerial = 1;
    bool gathering;
    ClipRect gathered = NO_RECT;    // what was drawn since the gathering began
    ClipRect around = NO_RECT;      // a rectangle around every place that holds
};

ScreenWatches watches;

void takeIn(ClipRect& r, int left, int top, int right, int bottom) {
    if (r.left > r.right) {
        r = {left, top, right, bottom};
        return;
    }
    r.left = std::min(r.left, left);
    r.top = std::min(r.top, top);
    r.right = std::max(r.right, right);
    r.bottom = std::max(r.bottom, bottom);
}

// The place of a watch that holds, or null.
WatchPlace* heldPlace(const ScreenWatch* watch) {
    if (watch->place < 0 || watch->place >= SCREEN_WATCH_COUNT) return nullptr;
    WatchPlace& p = watches.places[watch->place];
    return p.holds && p.serial == watch->serial ? &p : nullptr;
}

void release(WatchPlace& p) {
    p.holds = false;
    // The area around the rest only shrinks once none is left.
    if (--watches.held == 0) watches.around = NO_RECT;
    if (!watches.gathering) watchedArea = watches.around;
}

}  // namespace

ClipRect watchedArea = NO_RECT;

void beginScreenWatch(ScreenWatch* watch) {
    if (WatchPlace* p = heldPlace(watch)) release(*p);
    *watch = ScreenWatch{};
    watches.gathering = true;
    watches.gathered = NO_RECT;
    watchedArea = EVERYWHERE;
}

void endScreenWatch(ScreenWatch* watch) {
    if (!watches.gathering) return;
    watches.gathering = false;
    watchedArea = watches.around;
    const ClipRect r = watches.gathered;
    // A drawing that drew nothing is not watched: nothing drawn later could ever end its watch.
    if (r.left > r.right) return;
    for (int i = 0; i < SCREEN_WATCH_COUNT; i++) {
        WatchPlace& p = watches.places[i];
        if (p.holds) continue;
        p = {r, watches.nextSerial++, true};
        takeIn(watches.around, r.left, r.top, r.right, r.bottom);
        watchedArea = watches.around;
        watches.held++;
        *watch = {r.left, r.top, r.right, r.bottom, i, p.serial};
        return;
    }
}

bool screenWatchHolds(const ScreenWatch* watch) {
    const WatchPlace* p = heldPlace(watch);
    // A drawing put off over the rectangle would be drawn before a drawing made there now, and over it after.
    const ClipRect& r = putOff.rect;
    return p != nullptr && (putOff.draw == nullptr || !meets(p->rect, r.left, r.top, r.right, r.bottom));
}

void touchScreenWatches(int left, int top, int right, int bottom) {
    if (watches.gathering) takeIn(watches.gathered, left, top, right, bottom);
    if (watches.held == 0) return;
    for (WatchPlace& p : watches.places)
        if (p.holds && meets(p.rect, left, top, right, bottom)) release(p);
}

// The screen watches: which rectangles of earlier drawings are still as those drawings left them. The watches
// are kept here and their owners hold only a place and a serial, so a watch its owner forgot costs nothing but
// its place until something is drawn over it.
#include <algorithm>

#include "platform/graphicsdevice.h"

namespace {

struct WatchPlace {
    int left, top, right, bottom;
    uint32_t serial;
    bool holds;
};

struct ScreenWatches {
    WatchPlace places[SCREEN_WATCH_COUNT];
    int held;                       // places that hold
    uint32_t nextSerial = 1;
    bool gathering;
    int left, top, right, bottom;   // what was drawn since the gathering began; empty when left > right
};

ScreenWatches watches;

bool overlaps(const WatchPlace& p, int left, int top, int right, int bottom) {
    return left <= p.right && right >= p.left && top <= p.bottom && bottom >= p.top;
}

// The place of a watch that holds, or null.
WatchPlace* heldPlace(const ScreenWatch* watch) {
    if (watch->place < 0 || watch->place >= SCREEN_WATCH_COUNT) return nullptr;
    WatchPlace& p = watches.places[watch->place];
    return p.holds && p.serial == watch->serial ? &p : nullptr;
}

void release(WatchPlace& p) {
    p.holds = false;
    watches.held--;
}

}  // namespace

void beginScreenWatch(ScreenWatch* watch) {
    if (WatchPlace* p = heldPlace(watch)) release(*p);
    *watch = ScreenWatch{};
    watches.gathering = true;
    watches.left = watches.top = 0;
    watches.right = watches.bottom = -1;
}

void endScreenWatch(ScreenWatch* watch) {
    if (!watches.gathering) return;
    watches.gathering = false;
    // A drawing that drew nothing is not watched: nothing drawn later could ever end its watch.
    if (watches.left > watches.right) return;
    for (int i = 0; i < SCREEN_WATCH_COUNT; i++) {
        WatchPlace& p = watches.places[i];
        if (p.holds) continue;
        p = {watches.left, watches.top, watches.right, watches.bottom, watches.nextSerial++, true};
        watches.held++;
        *watch = {p.left, p.top, p.right, p.bottom, i, p.serial};
        return;
    }
}

bool screenWatchHolds(const ScreenWatch* watch) {
    const WatchPlace* p = heldPlace(watch);
    // A drawing put off over the rectangle would be drawn before a drawing made there now, and over it after.
    return p != nullptr && (putOff.draw == nullptr || !overlaps(*p, putOff.left, putOff.top, putOff.right, putOff.bottom));
}

void touchScreenWatches(int left, int top, int right, int bottom) {
    if (watches.gathering) {
        if (watches.left > watches.right) {
            watches.left = left;
            watches.top = top;
            watches.right = right;
            watches.bottom = bottom;
        } else {
            watches.left = std::min(watches.left, left);
            watches.top = std::min(watches.top, top);
            watches.right = std::max(watches.right, right);
            watches.bottom = std::max(watches.bottom, bottom);
        }
    }
    if (watches.held == 0) return;
    for (WatchPlace& p : watches.places)
        if (p.holds && overlaps(p, left, top, right, bottom)) release(p);
}

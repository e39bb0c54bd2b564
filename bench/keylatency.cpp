// Key-to-screen latency of the program's window: types keys into it through the X test extension and times how
// long each takes to show on the X display. Usage: vantiko_keylatency [TRIALS] with DISPLAY set and a window
// titled "VANTIKO Ip" on it; the keys T and H move the readouts' selection marker between two rows.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

// The one call of the X test extension used here; its library comes with xdotool.
extern "C" int XTestFakeKeyEvent(Display* display, unsigned int keycode, Bool isPress, unsigned long delay);

namespace {

using Clock = std::chrono::steady_clock;

Window findWindow(Display* display, Window from, const char* title) {
    char* name = nullptr;
    if (XFetchName(display, from, &name) && name != nullptr) {
        bool match = std::strcmp(name, title) == 0;
        XFree(name);
        if (match) return from;
    }
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(display, from, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && found == 0; i++) found = findWindow(display, children[i], title);
        if (children) XFree(children);
    }
    return found;
}

struct Area {
    int x, y, width, height;
};

// The pixels of a region of the window, as the X server holds them now.
std::vector<unsigned long> grab(Display* display, Window window, const Area& r) {
    XImage* image = XGetImage(display, window, r.x, r.y, r.width, r.height, AllPlanes, ZPixmap);
    std::vector<unsigned long> pixels;
    if (image == nullptr) return pixels;
    pixels.reserve(static_cast<size_t>(r.width) * r.height);
    for (int y = 0; y < r.height; y++)
        for (int x = 0; x < r.width; x++) pixels.push_back(XGetPixel(image, x, y));
    XDestroyImage(image);
    return pixels;
}

void typeKey(Display* display, KeySym key) {
    KeyCode code = XKeysymToKeycode(display, key);
    XTestFakeKeyEvent(display, code, True, 0);
    XTestFakeKeyEvent(display, code, False, 0);
    XFlush(display);
}

void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The pixels that hold still while the marker stays and change when it moves: the marker's rows.
Area findMarker(Display* display, Window window, const Area& whole) {
    std::vector<std::vector<unsigned long>> shots[2];
    for (int round = 0; round < 2; round++)
        for (int state = 0; state < 2; state++) {
            typeKey(display, state == 0 ? XK_t : XK_h);
            pause(300);
            for (int i = 0; i < 3; i++) {
                shots[state].push_back(grab(display, window, whole));
                pause(37);
            }
        }
    int left = whole.width, top = whole.height, right = -1, bottom = -1;
    for (int y = 0; y < whole.height; y++)
        for (int x = 0; x < whole.width; x++) {
            size_t i = static_cast<size_t>(y) * whole.width + x;
            bool steady = true;
            for (int state = 0; state < 2; state++)
                for (const auto& shot : shots[state]) steady = steady && shot[i] == shots[state][0][i];
            if (!steady || shots[0][0][i] == shots[1][0][i]) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    if (right < 0) return {0, 0, 0, 0};
    return {left, top, right - left + 1, bottom - top + 1};
}

}  // namespace

int main(int argc, char** argv) {
    int trials = argc > 1 ? std::atoi(argv[1]) : 200;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    Window window = findWindow(display, DefaultRootWindow(display), "VANTIKO Ip");
    if (window == 0) {
        std::fprintf(stderr, "no window titled VANTIKO Ip\n");
        return 1;
    }
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    XRaiseWindow(display, window);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
    pause(200);

    // The marker is found on a still screen: paused (at the end of the sweep under way, which on the start-up
    // time base takes a second), then running again for the measurement.
    typeKey(display, XK_space);
    pause(1500);
    Area marker = findMarker(display, window, {0, 0, attributes.width, attributes.height});
    typeKey(display, XK_space);
    pause(300);
    if (marker.width == 0) {
        std::fprintf(stderr, "the keys T and H changed nothing on the window\n");
        return 1;
    }
    std::vector<double> latencies;
    std::srand(7);
    for (int i = 0; i < trials; i++) {
        // The state after calibration is H; each trial moves the marker to the other row.
        KeySym key = i % 2 == 0 ? XK_t : XK_h;
        std::vector<unsigned long> before = grab(display, window, marker);
        Clock::time_point typed = Clock::now();
        typeKey(display, key);
        bool shown = false;
        while (!shown && Clock::now() - typed < std::chrono::seconds(2)) shown = grab(display, window, marker) != before;
        if (!shown) {
            std::fprintf(stderr, "trial %d: the key never showed\n", i);
            return 1;
        }
        latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - typed).count());
        // Keys come at no fixed time after a frame: wait a little at random before the next.
        pause(20 + std::rand() % 30);
    }
    std::sort(latencies.begin(), latencies.end());
    auto at = [&](double q) { return latencies[static_cast<size_t>(q * (latencies.size() - 1))]; };
    std::printf("key to screen over %d keys: min %.1f ms, median %.1f ms, 95th percentile %.1f ms, max %.1f ms "
                "(marker region %dx%d+%d+%d)\n",
                trials, latencies.front(), at(0.5), at(0.95), latencies.back(), marker.width, marker.height, marker.x,
                marker.y);
    XCloseDisplay(display);
    return 0;
}

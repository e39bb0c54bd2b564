// The X window system beneath SDL: the display connection the presenter waits on.
#include "platform/windowsystem.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cerrno>
#include <poll.h>

namespace {

Display* display = nullptr;     // the window's X display, or none

}  // namespace

void attachWindowSystem(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    display = SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 ? info.info.x11.display : nullptr;
}

void detachWindowSystem() {
    display = nullptr;
}

bool onXDisplay() {
    return display != nullptr;
}

bool waitForDisplayInput(int milliseconds) {
    XFlush(display);
    if (QLength(display) > 0) return true;   // already read from the connection, waiting in the library's queue
    pollfd connection{.fd = ConnectionNumber(display), .events = POLLIN, .revents = 0};
    int ready = poll(&connection, 1, milliseconds);
    // A signal ends the wait as input does: SDL turns an interrupt into its quit event at the next pump.
    return ready > 0 || (ready < 0 && errno == EINTR);
}

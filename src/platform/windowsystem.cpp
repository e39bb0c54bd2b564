// The X window system beneath SDL: the display connection the presenter waits on, and whether a window manager
// carries out full-screen requests.
#include "platform/windowsystem.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cerrno>
#include <poll.h>

namespace {

Display* display = nullptr;     // the window's X display, or none

int ignoreError(Display*, XErrorEvent*) {
    return 0;
}

// The values of a property of `owner` of the given type, format 32 (which Xlib hands out as longs); the caller
// frees them with XFree. Null when there is no such property or the owner is gone.
unsigned long* readProperty(Window owner, const char* name, Atom type, unsigned long* count) {
    Atom actualType;
    int format;
    unsigned long left;
    unsigned char* data = nullptr;
    *count = 0;
    Atom property = XInternAtom(display, name, False);
    if (XGetWindowProperty(display, owner, property, 0, 1024, False, type, &actualType, &format, count, &left,
                           &data) != Success)
        return nullptr;
    if (data != nullptr && (actualType != type || format != 32)) {
        XFree(data);
        return nullptr;
    }
    return reinterpret_cast<unsigned long*>(data);
}

// The window a window-valued property of `owner` names, or None.
Window windowNamedBy(Window owner, const char* name) {
    unsigned long count;
    unsigned long* values = readProperty(owner, name, XA_WINDOW, &count);
    Window named = values != nullptr && count > 0 ? static_cast<Window>(values[0]) : None;
    if (values != nullptr) XFree(values);
    return named;
}

bool rootSupports(const char* atomName) {
    Atom wanted = XInternAtom(display, atomName, False);
    unsigned long count;
    unsigned long* atoms = readProperty(DefaultRootWindow(display), "_NET_SUPPORTED", XA_ATOM, &count);
    bool found = false;
    for (unsigned long i = 0; atoms != nullptr && i < count; i++) found = found || atoms[i] == wanted;
    if (atoms != nullptr) XFree(atoms);
    return found;
}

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

bool windowManagerDoesFullscreen() {
    if (display == nullptr) return true;
    // The window a window manager names on the root window may be gone with it: asking about that window is an
    // error the library would end the process for, so errors are passed over while asking.
    XSync(display, False);
    XErrorHandler previous = XSetErrorHandler(ignoreError);
    Window check = windowNamedBy(DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK");
    // Only a running window manager's check window names itself again.
    bool runs = check != None && windowNamedBy(check, "_NET_SUPPORTING_WM_CHECK") == check &&
                rootSupports("_NET_WM_STATE_FULLSCREEN");
    XSync(display, False);
    XSetErrorHandler(previous);
    return runs;
}

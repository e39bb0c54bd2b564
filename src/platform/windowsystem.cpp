// The X window system beneath SDL: the display connection the presenter waits on, the window's picture in
// shared memory, and whether a window manager carries out full-screen requests.
//
// Sections: the connection - the window's picture - the window manager.
#include "platform/windowsystem.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <cerrno>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace {

Display* display = nullptr;         // the window's X display, or none
Window xWindow = None;
unsigned long flushedRequest = 0;   // the number the next request had when the connection was last flushed

int ignoreError(Display*, XErrorEvent*) {
    return 0;
}

// --- The window's picture ------------------------------------------------------------------------------------

struct SharedPicture {
    XImage* image = nullptr;            // none yet, or given back
    XShmSegmentInfo segment = {};
    GC gc = nullptr;
    WindowImage pixels = {};
    bool unavailable = false;           // the display cannot take one: SDL's surface from then on
};
SharedPicture picture;

bool attachRefused = false;

int noteAttachRefused(Display*, XErrorEvent*) {
    attachRefused = true;
    return 0;
}

// Lets the picture go; with release the server is told first.
void freePicture(bool release) {
    if (picture.image == nullptr) return;
    if (release) {
        XShmDetach(display, &picture.segment);
        XFreeGC(display, picture.gc);
        XFlush(display);
    }
    picture.image->data = nullptr;      // the shared memory is not the library's to free
    XDestroyImage(picture.image);
    shmdt(picture.segment.shmaddr);
    picture = SharedPicture{.unavailable = picture.unavailable};
}

// The picture's pixels are stored as this processor stores them: the server must read them the same way.
bool hostByteOrder(const XImage* image) {
    const uint16_t probe = 1;
    const bool littleEndian = *reinterpret_cast<const uint8_t*>(&probe) == 1;
    return image->byte_order == (littleEndian ? LSBFirst : MSBFirst);
}

bool makePicture(int width, int height) {
    int major, minor;
    Bool pixmaps;
    XWindowAttributes attributes;
    // The masks place the colours of a true-colour visual, and of a direct-colour one as SDL sets up its colour
    // map (a ramp).
    if (!XShmQueryVersion(display, &major, &minor, &pixmaps) || !XGetWindowAttributes(display, xWindow, &attributes) ||
        (attributes.visual->c_class != TrueColor && attributes.visual->c_class != DirectColor))
        return false;
    // The image keeps a pointer to its segment's record, which therefore lives in the picture from the start.
    XShmSegmentInfo& segment = picture.segment;
    segment = {};
    XImage* image = XShmCreateImage(display, attributes.visual, attributes.depth, ZPixmap, nullptr, &segment,
                                    width, height);
    if (image == nullptr) return false;
    if (!hostByteOrder(image) || image->bits_per_pixel % 8 != 0 || image->bits_per_pixel > 32) {
        XDestroyImage(image);
        return false;
    }
    segment.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * height, IPC_CREAT | 0600);
    if (segment.shmid < 0) {
        XDestroyImage(image);
        return false;
    }
    segment.shmaddr = image->data = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
    segment.readOnly = False;
    // A server on another machine cannot reach the memory and refuses it with an error, caught here.
    attachRefused = segment.shmaddr == reinterpret_cast<char*>(-1);
    if (!attachRefused) {
        XSync(display, False);
        XErrorHandler previous = XSetErrorHandler(noteAttachRefused);
        XShmAttach(display, &segment);
        XSync(display, False);
        XSetErrorHandler(previous);
    }
    // Marked for removal, the memory goes once both sides have let it go, however the process ends.
    shmctl(segment.shmid, IPC_RMID, nullptr);
    if (attachRefused) {
        if (segment.shmaddr != reinterpret_cast<char*>(-1)) shmdt(segment.shmaddr);
        image->data = nullptr;
        XDestroyImage(image);
        return false;
    }
    picture.image = image;
    picture.gc = XCreateGC(display, xWindow, 0, nullptr);
    picture.pixels = WindowImage{
        .pixels = reinterpret_cast<uint8_t*>(image->data),
        .width = width,
        .height = height,
        .pitch = image->bytes_per_line,
        .bytesPerPixel = image->bits_per_pixel / 8,
        .redMask = static_cast<uint32_t>(image->red_mask),
        .greenMask = static_cast<uint32_t>(image->green_mask),
        .blueMask = static_cast<uint32_t>(image->blue_mask),
    };
    return true;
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

// --- The connection -------------------------------------------------------------------------------------------

void attachWindowSystem(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    bool x11 = SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
    display = x11 ? info.info.x11.display : nullptr;
    xWindow = x11 ? info.info.x11.window : None;
    picture.unavailable = false;
}

void detachWindowSystem(bool release) {
    if (display != nullptr) freePicture(release);
    display = nullptr;
    xWindow = None;
}

bool onXDisplay() {
    return display != nullptr;
}

bool waitForDisplayInput(uint32_t microseconds) {
    // Flushing also reads the connection, so it is done only when requests were made since the last flush. That
    // takes in the events read while the library waited for a reply to any of them, which the wait below would
    // not see on the connection.
    if (XNextRequest(display) != flushedRequest) {
        XFlush(display);
        flushedRequest = XNextRequest(display);
    }
    if (QLength(display) > 0) return true;   // already read from the connection, waiting in the library's queue
    pollfd connection{.fd = ConnectionNumber(display), .events = POLLIN, .revents = 0};
    const timespec limit{.tv_sec = microseconds / 1000000, .tv_nsec = static_cast<long>(microseconds % 1000000) * 1000};
    int ready = ppoll(&connection, 1, &limit, nullptr);
    // A signal ends the wait as input does: SDL turns an interrupt into its quit event at the next pump.
    return ready > 0 || (ready < 0 && errno == EINTR);
}

const WindowImage* prepareWindowImage(int width, int height) {
    if (display == nullptr || picture.unavailable || width <= 0 || height <= 0) return nullptr;
    if (picture.image != nullptr && picture.pixels.width == width && picture.pixels.height == height)
        return &picture.pixels;
    freePicture(true);
    if (!makePicture(width, height)) {
        picture.unavailable = true;
        return nullptr;
    }
    return &picture.pixels;
}

void showWindowImage(const WindowRect* rects, int count) {
    if (picture.image == nullptr) return;
    for (int i = 0; i < count; i++) {
        const WindowRect& r = rects[i];
        XShmPutImage(display, xWindow, picture.gc, picture.image, r.x, r.y, r.x, r.y, r.width, r.height, False);
    }
    XFlush(display);
    flushedRequest = XNextRequest(display);
}

// --- The window manager ----------------------------------------------------------------------------------------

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

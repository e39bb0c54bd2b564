// The presenter: an SDL window that shows the instrument's screen and types its keys, or nothing when headless.
//
// Sections: window state, showing the screen, keys and screenshots, the mouse, events, the contract.
#include "platform/presenter.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <initializer_list>

#include "platform/graphics.h"
#include "platform/keyqueue.h"
#include "platform/options.h"
#include "platform/process.h"
#include "platform/screenshotfile.h"
#include "platform/windowframe.h"
#include "platform/windowkeys.h"
#include "platform/windowlayout.h"
#include "platform/windowmouse.h"
#include "platform/windowsystem.h"

namespace {

// --- Window state --------------------------------------------------------------------------------------------

constexpr int DEFAULT_REFRESH_HZ = 60;
// A loop that computes without resting looks for events at most this often: the keyboard service polls far
// faster than anyone types.
constexpr int CHECKS_PER_SECOND = 1000;
// SDL is left to fetch events and do its own housekeeping this often even when the display brought nothing: an
// interrupt or termination signal becomes its quit event only there.
constexpr int HOUSEKEEPING_PER_SECOND = 4;

SDL_Window* window = nullptr;

char windowTitle[128] = "vantiko";   // room for the model, a sound file's name and its rate
uint32_t phosphor = 0;             // tint of the monochrome monitor, 0 for none

Uint64 ticksPerSecond = 1;
Uint64 refreshTicks = 0;           // one refresh interval of the window's display
Uint64 checkTicks = 0;
Uint64 housekeepingTicks = 0;
Uint64 lastPresent = 0;
Uint64 lastCheck = 0;              // when the display was last looked at for events
Uint64 lastPump = 0;               // when SDL last fetched them

// Set when the last pump queued a key: a frame shown before the instrument has handled it would show the
// screen without its effect and use up the refresh interval in which the effect could have been shown.
bool keyJustTyped = false;
// Set when a key was queued since the last frame: the next frame is shown on the refresh beat itself.
bool typedSinceFrame = false;

// Full screen made by the presenter, where no window manager does it: the window covers its display, and the
// place it had before (the one it would have opened at, when it opened in full screen).
bool fillingDisplay = false;
SDL_Rect windowedPlace = {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 0, 0};

// What was shown last, so that an unchanged screen costs nothing.
uint64_t shownGeneration = ~uint64_t{0};
bool windowDirty = true;           // exposed, resized or toggled: show again even if the screen is the same

// Set while the presenter is inside SDL. When the display goes away the X library ends the process from inside
// whichever call noticed, and the exit handlers come to closePresenter with that call still under way: touching
// the dead connection again would hang the exit for ever.
bool insideSdl = false;

void measureRefresh() {
    SDL_DisplayMode mode;
    int hz = DEFAULT_REFRESH_HZ;
    int display = SDL_GetWindowDisplayIndex(window);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
        hz = mode.refresh_rate;
    }
    refreshTicks = ticksPerSecond / static_cast<Uint64>(hz);
}

// --- Showing the screen --------------------------------------------------------------------------------------

bool screenChanged() {
    return windowDirty || screenGeneration() != shownGeneration;
}

// Draws what changed into the window's picture and shows those parts. The picture lives in memory shared with
// the display server where there is one, so showing a frame costs no more than its changed pixels; on X the
// presenter keeps it itself (windowsystem), elsewhere it is SDL's window surface.
WindowFrame frame;

// 0xRRGGBB as a pixel of the X picture: each colour's top bits in its mask.
uint32_t mapMaskedColor(const FrameOutput& output, uint32_t rgb) {
    const auto* image = static_cast<const WindowImage*>(output.formatDetails);
    uint32_t pixel = 0;
    int shift = 16;
    for (uint32_t mask : {image->redMask, image->greenMask, image->blueMask}) {
        uint32_t component = (rgb >> shift) & 0xFF;
        shift -= 8;
        if (mask == 0) continue;
        int low = __builtin_ctz(mask), bits = __builtin_popcount(mask);
        uint32_t value = bits >= 8 ? component << (bits - 8) : component >> (8 - bits);
        pixel |= (value << low) & mask;
    }
    return pixel;
}

bool presentIntoImage(const ScreenImage& screen) {
    int width = 0, height = 0;
    SDL_GetWindowSizeInPixels(window, &width, &height);
    const WindowImage* image = prepareWindowImage(width, height);
    if (image == nullptr) return false;
    FrameOutput output{
        .pixels = image->pixels,
        .width = image->width,
        .height = image->height,
        .pitch = image->pitch,
        .bytesPerPixel = image->bytesPerPixel,
        .format = 0,
        .identity = image->pixels,
        .mapColor = mapMaskedColor,
        .formatDetails = image,
    };
    FrameUpdate update;
    drawFramePicture(&frame, output, screen, phosphor, windowDirty, &update, screenChanges());
    forgetScreenChanges();
    windowDirty = false;
    showWindowImage(update.rects, update.count);
    return true;
}

void presentScreen() {
    // Taken first: it runs any drawing put off, which the count of changes shown must include.
    const ScreenImage screen = currentScreen();
    shownGeneration = screenGeneration();
    typedSinceFrame = false;
    if (presentIntoImage(screen)) return;
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr) return;
    WindowFrameUpdate update;
    int drawn = drawWindowFrame(&frame, surface, screen, phosphor, windowDirty, &update, screenChanges());
    forgetScreenChanges();
    if (drawn != 0) return;
    windowDirty = false;
    if (update.count > 0) SDL_UpdateWindowSurfaceRects(window, update.rects, update.count);
}

// --- Keys and screenshots ------------------------------------------------------------------------------------

// Full screen is the window manager's to give. Where no window manager follows the request, SDL would take the
// window to be the display's size while it stays as it was, and draw a picture of that size into it, enlarged
// and cropped, both in full screen and after it: there the presenter itself moves the window over the whole
// display and puts it back where it was.
void fillDisplay() {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &bounds) != 0) return;
    SDL_SetWindowPosition(window, bounds.x, bounds.y);
    SDL_SetWindowSize(window, bounds.w, bounds.h);
    SDL_RaiseWindow(window);
    fillingDisplay = true;
}

void toggleFullscreen() {
    bool sdlFull = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (!fillingDisplay && windowManagerDoesFullscreen()) {
        SDL_SetWindowFullscreen(window, sdlFull ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else if (fillingDisplay) {
        SDL_SetWindowSize(window, windowedPlace.w, windowedPlace.h);
        SDL_SetWindowPosition(window, windowedPlace.x, windowedPlace.y);
        fillingDisplay = false;
    } else {
        SDL_GetWindowPosition(window, &windowedPlace.x, &windowedPlace.y);
        SDL_GetWindowSize(window, &windowedPlace.w, &windowedPlace.h);
        fillDisplay();
    }
    windowDirty = true;
}

void handleKeyDown(const SDL_KeyboardEvent& event) {
    WindowKey key = translateKeyDown(event.keysym.scancode, event.keysym.sym, event.keysym.mod);
    switch (key.action) {
    case WINDOW_KEY_ORDINARY:
        queueKey(key.code);
        keyJustTyped = true;
        break;
    case WINDOW_KEY_EXTENDED:
        queueExtendedKey(key.code);
        keyJustTyped = true;
        break;
    case WINDOW_KEY_FULLSCREEN:
        if (event.repeat == 0) toggleFullscreen();
        break;
    case WINDOW_KEY_SCREENSHOT:
    case WINDOW_KEY_SCALED_SHOT:
        if (event.repeat == 0) {
            // At the window's scale the picture is the part of the window the screen fills.
            bool scaled = key.action == WINDOW_KEY_SCALED_SHOT;
            char name[32];
            takeNumberedScreenshot(scaled ? frame.fit.width : 0, scaled ? frame.fit.height : 0, name, sizeof name);
        }
        break;
    case WINDOW_KEY_NONE: break;
    }
}

void handleTextInput(const SDL_TextInputEvent& event) {
    int codes[SDL_TEXTINPUTEVENT_TEXT_SIZE];
    int count = translateTextInput(event.text, codes, SDL_TEXTINPUTEVENT_TEXT_SIZE);
    for (int i = 0; i < count; i++) queueKey(codes[i]);
    if (count > 0) keyJustTyped = true;
}

// Closing the window is the quit key: the run is asked to end, and ends through the instrument's shutdown.
void quitFromWindow() {
    requestRunEnd(RUN_WINDOW_CLOSED);
}

// --- The mouse -----------------------------------------------------------------------------------------------

MouseGesture gesture;

// The surface pixel under a window position (in the window's own coordinates, which may differ from the
// surface's pixels on a high-resolution display).
void surfacePointOf(int windowX, int windowY, int* x, int* y) {
    int windowWidth = 0, windowHeight = 0;
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    *x = windowWidth > 0 ? windowX * frame.outputWidth / windowWidth : windowX;
    *y = windowHeight > 0 ? windowY * frame.outputHeight / windowHeight : windowY;
}

void handleMouseButton(const SDL_MouseButtonEvent& event) {
    if (event.button != SDL_BUTTON_LEFT) return;
    int x, y;
    surfacePointOf(event.x, event.y, &x, &y);
    if (event.type == SDL_MOUSEBUTTONUP)
        releaseMouse(&gesture);
    else if (pressMouse(&gesture, frame, x, y))
        keyJustTyped = true;
}

void handleMouseMotion(const SDL_MouseMotionEvent& event) {
    int x, y;
    surfacePointOf(event.x, event.y, &x, &y);
    if (moveMouse(&gesture, frame, x, y)) keyJustTyped = true;
}

void handleMouseWheel(const SDL_MouseWheelEvent& event) {
    int x, y;
    surfacePointOf(event.mouseX, event.mouseY, &x, &y);
    int notches = event.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.y : event.y;
    if (turnMouseWheel(frame, x, y, notches, (SDL_GetModState() & KMOD_SHIFT) != 0)) keyJustTyped = true;
}

// --- Events --------------------------------------------------------------------------------------------------

void handleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED: windowDirty = true; break;
    case SDL_WINDOWEVENT_DISPLAY_CHANGED: measureRefresh(); break;
    case SDL_WINDOWEVENT_CLOSE: quitFromWindow(); break;
    default: break;
    }
}

void pumpEvents() {
    lastPump = SDL_GetPerformanceCounter();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT: quitFromWindow(); break;
        case SDL_KEYDOWN: handleKeyDown(event.key); break;
        case SDL_TEXTINPUT: handleTextInput(event.text); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: handleMouseButton(event.button); break;
        case SDL_MOUSEMOTION: handleMouseMotion(event.motion); break;
        case SDL_MOUSEWHEEL: handleMouseWheel(event.wheel); break;
        case SDL_WINDOWEVENT: handleWindowEvent(event.window); break;
        default: break;
        }
    }
    typedSinceFrame = typedSinceFrame || keyJustTyped;
}

// Waits up to the given microseconds for an event; true when one came (it waits in SDL's queue or on the
// display connection). On X the wait is on the connection itself, never SDL's, which would wake itself by an
// event sent to the window over a second connection that may arrive after the window is destroyed.
bool waitForEvent(uint32_t microseconds) {
    if (!onXDisplay()) return SDL_WaitEventTimeout(nullptr, static_cast<int>(microseconds / 1000)) == 1;
    return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) || waitForDisplayInput(microseconds);
}

// True when SDL has events to hand out, or would find some: on X only when the display connection brought
// something (SDL's fetching reads the connection many times over even when nothing came) or SDL's housekeeping
// is due; elsewhere always.
bool eventsToFetch(Uint64 now) {
    if (!onXDisplay() || now - lastPump >= housekeepingTicks) return true;
    return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) || waitForDisplayInput(0);
}

int failOpen(const char* what) {
    std::fprintf(stderr, "vantiko: no window, %s: %s\n", what, SDL_GetError());
    closePresenter();
    return -1;
}

}  // namespace

// --- The contract --------------------------------------------------------------------------------------------

int openPresenter() {
    if (platformOptions.headless || window != nullptr) return 0;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "vantiko: no display for the window (%s); running without one\n", SDL_GetError());
        return -1;
    }
    // Without a display SDL falls back to drivers that show nothing; a window there could never be seen or
    // typed into, so it counts as no display unless such a driver was asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (std::getenv("SDL_VIDEODRIVER") == nullptr && driver != nullptr &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        std::fprintf(stderr, "vantiko: no display for the window; running without one\n");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return -1;
    }

    // On X the window's surface goes to the server through shared memory, which costs only the pixels a frame
    // changed; drawn through an OpenGL texture instead, every frame would cost the whole window, and without a
    // graphics processor that is the main processor's work. Elsewhere SDL chooses.
    if (driver != nullptr && std::strcmp(driver, "x11") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

    int screenWidth = std::strcmp(platformOptions.adapter, "herc") == 0 ? 720 : 640;
    SDL_Rect bounds{0, 0, screenWidth, monitorHeight(screenWidth)};
    SDL_GetDisplayUsableBounds(0, &bounds);
    int scale = chooseWindowScale(platformOptions.scale, screenWidth, bounds.w, bounds.h);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (platformOptions.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    windowedPlace = {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, screenWidth * scale,
                     monitorHeight(screenWidth) * scale};
    fillingDisplay = false;
    window = SDL_CreateWindow(windowTitle, windowedPlace.x, windowedPlace.y, windowedPlace.w, windowedPlace.h, flags);
    if (window == nullptr) return failOpen("the window cannot be created");
    SDL_SetWindowMinimumSize(window, screenWidth / 2, monitorHeight(screenWidth) / 2);
    attachWindowSystem(window);
    // Opened in full screen with no window manager to make it so: SDL's flag goes, the presenter fills the display.
    if (platformOptions.fullscreen && !windowManagerDoesFullscreen()) {
        SDL_SetWindowFullscreen(window, 0);
        fillDisplay();
    }

    phosphor = std::strcmp(platformOptions.adapter, "herc") == 0 ? phosphorColor(platformOptions.phosphor) : 0;
    ticksPerSecond = SDL_GetPerformanceFrequency();
    checkTicks = ticksPerSecond / CHECKS_PER_SECOND;
    housekeepingTicks = ticksPerSecond / HOUSEKEEPING_PER_SECOND;
    measureRefresh();
    SDL_StartTextInput();
    windowDirty = true;
    presentScreen();
    lastPresent = SDL_GetPerformanceCounter();
    lastCheck = lastPump = lastPresent;
    return 0;
}

bool presenterHasDisplay() {
    return window != nullptr;
}

void servicePresenter() {
    if (window == nullptr) return;
    insideSdl = true;
    Uint64 now = SDL_GetPerformanceCounter();
    keyJustTyped = false;
    // Events are looked for before every frame (the wait that has just ended looked already), so that a key typed
    // before it is handled and shown in it.
    bool frameDue = now - lastPresent >= refreshTicks && screenChanged();
    if (now - lastCheck >= checkTicks || (frameDue && now - lastCheck >= checkTicks / 4)) {
        lastCheck = now;
        if (eventsToFetch(now)) pumpEvents();
    }
    if (frameDue && !keyJustTyped) {
        // Frames keep to the refresh interval's beat, however late the loop comes round to one; after a pause
        // in changes the beat starts again from now.
        lastPresent = now - lastPresent < 2 * refreshTicks ? lastPresent + refreshTicks : now;
        presentScreen();
    }
    insideSdl = false;
}

void waitForPresenter(uint32_t microseconds) {
    if (window != nullptr) {
        insideSdl = true;
        Uint64 now = SDL_GetPerformanceCounter();
        if (screenChanged()) {
            // The picture changes at the hundredths of the clock, when the loop wakes anyway, and with keys. A
            // frame of what a key did is shown on the refresh beat; any other waits for the loop's next wake,
            // at most a hundredth after the beat, rather than waking the loop by itself: the loop wakes a third
            // fewer times, and the frame shows what that wake drew.
            Uint64 due = lastPresent + refreshTicks + (typedSinceFrame ? 0 : ticksPerSecond / 100);
            Uint64 untilDue = due > now ? (due - now) * 1000000 / ticksPerSecond : 0;
            if (untilDue < microseconds) microseconds = static_cast<uint32_t>(untilDue);
        }
        // SDL's wait on events counts in whole milliseconds; a shorter one is slept.
        bool waits = onXDisplay() || microseconds >= 1000;
        bool event = waits && waitForEvent(microseconds);
        if (waits) lastCheck = SDL_GetPerformanceCounter();
        if (event || (waits && lastCheck - lastPump >= housekeepingTicks)) pumpEvents();
        insideSdl = false;
        if (waits) return;
    }
    timespec pause{.tv_sec = 0, .tv_nsec = static_cast<long>(microseconds) * 1000};
    nanosleep(&pause, nullptr);
}

// The window closes with the program, so its last picture needs no keeping.
void holdFinalPicture() {}

void setPresenterTitle(const char* title) {
    std::snprintf(windowTitle, sizeof windowTitle, "%s", title);
    if (window == nullptr) return;
    insideSdl = true;
    SDL_SetWindowTitle(window, windowTitle);
    insideSdl = false;
}

void closePresenter() {
    SDL_Window* oldWindow = window;
    window = nullptr;
    detachWindowSystem(!insideSdl);
    if (insideSdl) return;   // the display is lost and the process is ending: leave the connection alone
    insideSdl = true;
    if (oldWindow != nullptr) SDL_DestroyWindow(oldWindow);
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    insideSdl = false;
}

// The presenter of the web page: the screen drawn into the page's canvas, the page's keys and mouse typed into
// the keyboard buffer, and every wait of the program handed to the browser (through Asyncify, so that the
// instrument's loops stay as they are while the page stays live).
//
// The page's script (page.js) owns the canvas, the store and the controls; it calls the exported functions at
// the end of this file, and this file calls it through Module.page.
//
// Sections: the page's side, state, the canvas, the contract, the page's calls.
#include <emscripten.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/browserkeys.h"
#include "platform/framepicture.h"
#include "platform/graphics.h"
#include "platform/keyqueue.h"
#include "platform/options.h"
#include "platform/pngencode.h"
#include "platform/presenter.h"
#include "platform/screenshotfile.h"
#include "platform/web/pageturns.h"
#include "platform/windowlayout.h"
#include "platform/windowmouse.h"

namespace {

// --- The page's side -----------------------------------------------------------------------------------------

EM_JS(int, pageStageWidth, (), { return Module.page.stageWidth(); });
EM_JS(int, pageStageHeight, (), { return Module.page.stageHeight(); });
EM_JS(void, pageSizeCanvas, (int width, int height, int fixedSize), {
    Module.page.sizeCanvas(width, height, fixedSize !== 0);
});
EM_JS(void, pageShowRect, (const uint8_t* pixels, int width, int height, int x, int y, int w, int h), {
    Module.page.showRect(pixels, width, height, x, y, w, h);
});
EM_JS(void, pageSetTitle, (const char* title), { Module.page.setTitle(UTF8ToString(title)); });
EM_JS(void, pageToggleFullscreen, (), { Module.page.toggleFullscreen(); });
EM_JS(void, pageScreenshotSaved, (const char* name), { Module.page.screenshotSaved(UTF8ToString(name)); });
EM_JS(void, pageHoldPicture, (const uint8_t* png, int size), { Module.page.holdPicture(HEAPU8.slice(png, png + size)); });

// --- State ---------------------------------------------------------------------------------------------------

constexpr double REFRESH_MS = 1000.0 / 60;
// The longest the program computes without giving the browser its turn: one refresh interval, so that even a
// run that never rests (the virtual clock's) shows its frames and takes its keys.
constexpr double LONGEST_TURN_MS = REFRESH_MS;
constexpr int BYTES_PER_PIXEL = 4;

bool windowOpen;            // the page is the program's window: typed keys are the instrument's
bool held;                  // the run has ended: the canvas keeps its last picture
double lastPresentMs = -REFRESH_MS;
double lastTurnMs;
uint64_t shownGeneration = ~uint64_t{0};
bool canvasDirty = true;    // resized or new: draw everything again
// A screenshot asked for by a key or the page's button. It is taken in the program's own course, as the window
// takes it while it fetches its events: saving a file may wait for the browser's store.
bool screenshotWanted;
bool scaledShotWanted;      // the screenshot wanted is of the picture as the canvas shows it, at its scale

FramePicture picture;
MouseGesture gesture;
std::vector<uint8_t> canvasPixels;   // the canvas's pixels, red, green, blue and opacity bytes
int canvasWidth, canvasHeight;

// --- The canvas ----------------------------------------------------------------------------------------------

uint32_t mapCanvasColor(const FrameOutput&, uint32_t rgb) {
    // The bytes of a little-endian word: red, green, blue, then full opacity.
    return 0xFF000000u | (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
}

// The canvas's size for this screen: a fixed scale makes it that multiple of the screen's 4:3 picture,
// otherwise it fills the page's stage.
void fitCanvas(const ScreenImage& image) {
    int width, height;
    bool fixedSize = platformOptions.scale >= 1;
    if (fixedSize) {
        width = image.width * platformOptions.scale;
        height = monitorHeight(image.width) * platformOptions.scale;
    } else {
        width = pageStageWidth();
        height = pageStageHeight();
        if (width <= 0 || height <= 0) {
            width = image.width;
            height = monitorHeight(image.width);
        }
    }
    if (width == canvasWidth && height == canvasHeight) return;
    canvasWidth = width;
    canvasHeight = height;
    canvasPixels.assign(static_cast<size_t>(width) * height * BYTES_PER_PIXEL, 0);
    pageSizeCanvas(width, height, fixedSize ? 1 : 0);
    canvasDirty = true;
}

void presentScreen() {
    ScreenImage image = currentScreen();
    fitCanvas(image);
    shownGeneration = screenGeneration();
    FrameOutput output{
        .pixels = canvasPixels.data(),
        .width = canvasWidth,
        .height = canvasHeight,
        .pitch = canvasWidth * BYTES_PER_PIXEL,
        .bytesPerPixel = BYTES_PER_PIXEL,
        .format = 0,
        .identity = canvasPixels.data(),
        .mapColor = mapCanvasColor,
        .formatDetails = nullptr,
    };
    uint32_t phosphor = std::strcmp(platformOptions.adapter, "herc") == 0 ? phosphorColor(platformOptions.phosphor) : 0;
    FrameUpdate update;
    drawFramePicture(&picture, output, image, phosphor, canvasDirty, &update, screenChanges());
    forgetScreenChanges();
    canvasDirty = false;
    for (int i = 0; i < update.count; i++) {
        const WindowRect& r = update.rects[i];
        pageShowRect(canvasPixels.data(), canvasWidth, canvasHeight, r.x, r.y, r.width, r.height);
    }
}

bool frameDue(double now) {
    return (canvasDirty || screenGeneration() != shownGeneration) && now - lastPresentMs >= REFRESH_MS;
}

void takeWantedScreenshot() {
    if (!screenshotWanted) return;
    screenshotWanted = false;
    int width = scaledShotWanted ? picture.fit.width : 0, height = scaledShotWanted ? picture.fit.height : 0;
    char name[32];
    if (takeNumberedScreenshot(width, height, name, sizeof name) == 0) pageScreenshotSaved(name);
}

void giveTurn(double ms) {
    restInPage(ms);
    lastTurnMs = pageNow();
}

}  // namespace

// --- The contract --------------------------------------------------------------------------------------------

int openPresenter() {
    windowOpen = true;
    canvasDirty = true;
    return 0;
}

bool presenterHasDisplay() {
    return windowOpen;
}

void servicePresenter() {
    if (held) return;
    takeWantedScreenshot();
    double now = pageNow();
    if (frameDue(now)) {
        // Frames keep to the refresh beat, however late the loop comes round to one.
        lastPresentMs = now - lastPresentMs < 2 * REFRESH_MS ? lastPresentMs + REFRESH_MS : now;
        presentScreen();
    }
    if (now - lastTurnMs >= LONGEST_TURN_MS) giveTurn(0);
}

void waitForPresenter(uint32_t microseconds) {
    if (!held) takeWantedScreenshot();
    double now = pageNow();
    if (!held && frameDue(now)) {
        lastPresentMs = now;
        presentScreen();
    }
    giveTurn(microseconds / 1000.0);
}

void holdFinalPicture() {
    if (held) return;
    presentScreen();
    std::vector<uint8_t> png;
    encodeScreenPng(currentScreen(), &png);
    pageHoldPicture(png.data(), static_cast<int>(png.size()));
    held = true;
}

void setPresenterTitle(const char* title) {
    pageSetTitle(title);
}

void closePresenter() {
    windowOpen = false;
}

// --- The page's calls ----------------------------------------------------------------------------------------

extern "C" {

// A key pressed in the canvas: code and key as the browser names them, modifiers the KEY_MOD_ bits. Returns 1
// when the key was the program's, so that the page keeps it from the browser.
EMSCRIPTEN_KEEPALIVE int webKeyDown(const char* code, const char* key, int modifiers, int repeat) {
    if (!windowOpen || held) return 0;
    unsigned mods = static_cast<unsigned>(modifiers);
    WindowKey k = translateBrowserKey(code, key, mods);
    switch (k.action) {
    case WINDOW_KEY_ORDINARY: queueKey(k.code); return 1;
    case WINDOW_KEY_EXTENDED: queueExtendedKey(k.code); return 1;
    case WINDOW_KEY_FULLSCREEN:
        if (repeat == 0) pageToggleFullscreen();
        return 1;
    case WINDOW_KEY_SCREENSHOT:
    case WINDOW_KEY_SCALED_SHOT:
        if (repeat == 0) {
            screenshotWanted = true;
            scaledShotWanted = k.action == WINDOW_KEY_SCALED_SHOT;
        }
        return 1;
    case WINDOW_KEY_NONE: break;
    }
    if (!browserKeyTypesText(key, mods)) return 0;
    int codes[4];
    int count = translateTextInput(key, codes, 4);
    for (int i = 0; i < count; i++) queueKey(codes[i]);
    return 1;
}

// True while typed keys wait in the keyboard buffer, which holds only 15 of them as the PC's did.
EMSCRIPTEN_KEEPALIVE int webKeysWaiting() {
    return keyQueueEmpty() ? 0 : 1;
}

// The page's stage changed its size: the next frame draws everything at the new size.
EMSCRIPTEN_KEEPALIVE void webStageResized() {
    canvasDirty = true;
}

// The left mouse button pressed (down 1) or let go (down 0) at canvas pixel (x, y). Returns 1 when the program
// took the press.
EMSCRIPTEN_KEEPALIVE int webMouseButton(int x, int y, int down) {
    if (!windowOpen || held) return 0;
    if (down == 0) {
        releaseMouse(&gesture);
        return 0;
    }
    return pressMouse(&gesture, picture, x, y) ? 1 : 0;
}

// The mouse moved to canvas pixel (x, y). Returns 1 when that dragged.
EMSCRIPTEN_KEEPALIVE int webMouseMove(int x, int y) {
    if (!windowOpen || held) return 0;
    return moveMouse(&gesture, picture, x, y) ? 1 : 0;
}

// The wheel turned by notches (positive away from the user) over canvas pixel (x, y), with Shift held when shift
// is 1. Returns 1 when the program took it.
EMSCRIPTEN_KEEPALIVE int webMouseWheel(int x, int y, int notches, int shift) {
    if (!windowOpen || held) return 0;
    return turnMouseWheel(picture, x, y, notches, shift != 0) ? 1 : 0;
}

// The screenshot button: the screen is saved to the next numbered file of the store as soon as the program
// comes round to it, and the page is given the file's name.
EMSCRIPTEN_KEEPALIVE void webRequestScreenshot() {
    if (held) return;
    screenshotWanted = true;
    scaledShotWanted = false;
}

}  // extern "C"

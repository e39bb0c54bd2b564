// The presenter: the headless null presenter, a run without a display, and the window on SDL's display-less
// video driver (its picture read back from the window's surface, its keys and its closing).
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/keyqueue.h"
#include "platform/notices.h"
#include "platform/options.h"
#include "platform/pointer.h"
#include "platform/presenter.h"
#include "platform/process.h"
#include "support/picture.h"
#include "support/run_program.h"
#include "support/scratch_dir.h"

namespace {

// Drives the presenter headless, on X11 without a display, and on SDL's dummy driver. Each test
// sets platformOptions and the environment first and opens the presenter afterwards. Input is put
// on SDL's event queue by the push helpers and takes effect when servicePresenter runs. Results
// are then read from the key queue, the window's surface, saved files or the exit status. Options
// and environment belong to the whole process, so the fixture saves them before each test and puts
// them back afterwards.
class PresenterTest : public ::testing::Test {
protected:
    // Opens nothing, so that a test can still choose its options. getenv gives null for an unset
    // variable, which a std::string cannot be built from, so unset is kept as an empty string.
    void SetUp() override {
        savedOptions = platformOptions;
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        savedDriver = driver ? driver : "";
        const char* display = std::getenv("DISPLAY");
        savedDisplay = display ? display : "";
    }
    // Also runs when a failed ASSERT has left the test early with graphics or the window still
    // open. Tests that closed the presenter themselves get a second close here, so closing must
    // stay repeatable.
    void TearDown() override {
        closeGraphics();
        closePresenter();
        resetKeyboard();
        platformOptions = savedOptions;
        restoreVariable("SDL_VIDEODRIVER", savedDriver);
        restoreVariable("DISPLAY", savedDisplay);
    }
    // An empty saved value stands for unset: the variable is removed, not set to an empty string.
    static void restoreVariable(const char* name, const std::string& value) {
        if (value.empty()) unsetenv(name);
        else setenv(name, value.c_str(), 1);
    }
    // A window on SDL's dummy video driver: a real window and surface, no display needed.
    static void openDummyWindow(const char* adapter, int scale, const char* phosphor = "white") {
        // SDL reads this variable when its video part starts, so it must be set before
        // openPresenter.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        platformOptions.headless = false;
        platformOptions.adapter = adapter;
        platformOptions.scale = scale;
        platformOptions.phosphor = phosphor;
        // ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(openPresenter(), 0);
        ASSERT_TRUE(presenterHasDisplay());
    }
    // Lets the presenter see pushed events and a refresh interval go by.
    static void serviceAfterPause() {
        SDL_Delay(40);
        servicePresenter();
    }
    PlatformOptions savedOptions;
    // Own copies, because the pointers from getenv may no longer hold after setenv or unsetenv.
    std::string savedDriver;
    std::string savedDisplay;
};

// Finds the window through SDL alone: ids start at 1, and the first live one below 64 is returned,
// or null if there is none. This relies on the presenter's window being the only one open.
SDL_Window* presenterWindow() {
    for (Uint32 id = 1; id < 64; id++) {
        if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    }
    return nullptr;
}

// Queues a key press with no release after it. The scancode is the key's place on the keyboard and
// the keycode its meaning in the layout; both are filled in to agree, as in a real event.
void pushKeyDown(SDL_Scancode scancode, SDL_Keycode key, Uint16 mod) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
}

// Queues UTF-8 text as SDL reports typed characters. The copy stops one byte short of the array,
// and the zeroed event keeps the text terminated.
void pushText(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, text, sizeof e.text.text - 1);
    ASSERT_EQ(SDL_PushEvent(&e), 1);
}

TEST_F(PresenterTest, HeadlessPresenterDoesNothingAtAll) {
    platformOptions.headless = true;
    // Taken before the open, so that a change made by opening or by any of the thousand service
    // calls would show.
    uint64_t generation = screenGeneration();
    EXPECT_EQ(openPresenter(), 0);
    EXPECT_FALSE(presenterHasDisplay());
    setPresenterTitle("VANTIKO Ip");
    for (int i = 0; i < 1000; i++) servicePresenter();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    EXPECT_TRUE(keyQueueEmpty());
    EXPECT_EQ(screenGeneration(), generation);
    EXPECT_EQ(openGraphics(), GR_OK);   // graphics still open in memory
    // Closing twice in a row must be harmless.
    closePresenter();
    closePresenter();
    EXPECT_FALSE(presenterHasDisplay());
}

TEST_F(PresenterTest, WithoutADisplayItSaysSoOnceAndRunsOn) {
    // Naming the driver keeps SDL from falling back to another one, and without DISPLAY the X11
    // driver has nothing to connect to.
    setenv("SDL_VIDEODRIVER", "x11", 1);
    unsetenv("DISPLAY");
    platformOptions.headless = false;
    testing::internal::CaptureStderr();
    int result = openPresenter();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, -1);
    EXPECT_FALSE(presenterHasDisplay());
    // A failed open must not leave SDL's video part running.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    EXPECT_NE(err.find("no display"), std::string::npos) << err;
    // One line break in all, and it is the last character: the message is exactly one line.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(err.back(), '\n');
    servicePresenter();
    // Unlike a headless run, where graphics open in memory, a run that wanted a window and got
    // none is refused graphics.
    EXPECT_EQ(openGraphics(), GR_NO_DISPLAY);
}

// The window is the adapter's width times the scale, with three quarters of that as its height:
// 720 at scale 2 gives 1440 x 1080.
struct PictureCase {
    const char* adapter;
    const char* phosphor;
    int scale;
    int windowWidth, windowHeight;
    uint32_t lit;     // how a lit pixel shows
};

// The top left quarter of the screen is lit: the window must show exactly its top left quarter lit, which
// holds only if the whole screen fills a 4:3 picture (no square-pixel letterbox for 350 or 348 lines).
TEST_F(PresenterTest, WindowShowsEveryAdapterAsA43PictureWithItsPhosphor) {
    const PictureCase cases[] = {
        {"vga", "green", 1, 640, 480, 0xFFFFFF},   // a colour monitor has no phosphor tint
        {"ega", "white", 2, 1280, 960, 0xFFFFFF},
        {"herc", "white", 1, 720, 540, 0xFFFFFF},
        {"herc", "green", 1, 720, 540, 0x41FF00},
        {"herc", "amber", 2, 1440, 1080, 0xFFB000},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.adapter << " " << c.phosphor << " x" << c.scale);
        openDummyWindow(c.adapter, c.scale, c.phosphor);
        SDL_Window* window = presenterWindow();
        ASSERT_NE(window, nullptr);
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(window, &w, &h);
        EXPECT_EQ(w, c.windowWidth);
        EXPECT_EQ(h, c.windowHeight);

        ASSERT_EQ(openGraphics(), GR_OK);
        setFillStyle(SOLID_FILL, getMaxColor());
        // Corners are inclusive, hence the -1: on a 640 x 350 screen the bar runs from 0,0 to
        // 319,174, which is 320 x 175 pixels.
        fillBar(0, 0, (getMaxX() + 1) / 2 - 1, (getMaxY() + 1) / 2 - 1);
        serviceAfterPause();

        std::vector<uint32_t> shown(static_cast<size_t>(w) * h);
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        // The surface may have another pixel format or padded rows; the conversion yields one
        // 32-bit value per pixel in rows of exactly w.
        ASSERT_EQ(SDL_ConvertPixels(w, h, surface->format->format, surface->pixels, surface->pitch,
                                    SDL_PIXELFORMAT_ARGB8888, shown.data(), w * 4), 0) << SDL_GetError();
        // Counted rather than checked one by one, so a wrong picture gives one failure instead of
        // thousands.
        int wrong = 0;
        for (int y = 0; y < h; y += 3) {
            for (int x = 0; x < w; x += 5) {
                // Within a pixel of the quarter's edges nearest-neighbour sampling may fall either way.
                if (std::abs(x - w / 2) <= c.scale || std::abs(y - h / 2) <= 2 * c.scale) continue;
                // With 350 lines in a 480 line window, unstretched pixels would leave (480 - 350)
                // / 2 = 65 dark lines at the top, where lit ones are expected.
                uint32_t expected = (x < w / 2 && y < h / 2) ? c.lit : 0x000000;
                // The mask drops the alpha byte, which says nothing about the colour shown.
                if ((shown[static_cast<size_t>(y) * w + x] & 0xFFFFFF) != expected) wrong++;
            }
        }
        EXPECT_EQ(wrong, 0);
        closeGraphics();
        closePresenter();
    }
}

TEST_F(PresenterTest, TypedKeysReachTheKeyboardBufferAsDosCodes) {
    openDummyWindow("vga", 1);
    pushText("q");
    pushKeyDown(SDL_SCANCODE_UP, SDLK_UP, KMOD_NONE);
    // The accented letter is two UTF-8 bytes and yields no key, while the plus sign in the same
    // event still does.
    pushText("\xC3\xA9+");
    pushKeyDown(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE);
    pushKeyDown(SDL_SCANCODE_KP_3, SDLK_KP_3, KMOD_NONE);
    pushKeyDown(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT);   // full screen: no key
    pushKeyDown(SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL);
    serviceAfterPause();
    // Codes come out in the order pushed. Keypad 3 without Num Lock is PgDn, and Ctrl+C is 3
    // because C is the third letter.
    const int expected[] = {'q', KEY_EXTENDED | SCAN_UP, '+', 13, KEY_EXTENDED | SCAN_PGDN, 3};
    for (int code : expected) EXPECT_EQ(takeQueuedKey(), code);
    EXPECT_TRUE(keyQueueEmpty());
}

TEST_F(PresenterTest, FullScreenAtStartAndAltEnterTogglesIt) {
    for (bool atStart : {false, true}) {
        platformOptions.fullscreen = atStart;
        openDummyWindow("vga", 1);
        // The desktop flag includes the bit of plain full screen, so either kind counts. The
        // window is looked up afresh at each call.
        auto full = [] { return (SDL_GetWindowFlags(presenterWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; };
        EXPECT_EQ(full(), atStart);
        pushKeyDown(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT);
        serviceAfterPause();
        EXPECT_EQ(full(), !atStart);
        // The keypad's Enter and the right Alt key must toggle as well as the main ones.
        pushKeyDown(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_RALT);
        serviceAfterPause();
        EXPECT_EQ(full(), atStart);
        EXPECT_TRUE(keyQueueEmpty());
        closePresenter();
    }
}

TEST_F(PresenterTest, PrintScreenSavesTheNextFreeNumberedPicture) {
    std::string dir = makeTempDir();
    std::filesystem::path before = std::filesystem::current_path();
    ASSERT_EQ(chdir(dir.c_str()), 0);
    {
        FILE* taken = std::fopen("vantiko000.png", "w");
        ASSERT_NE(taken, nullptr);
        std::fputs("an earlier picture", taken);
        std::fclose(taken);
    }
    openDummyWindow("ega", 1);
    ASSERT_EQ(openGraphics(), GR_OK);
    pushKeyDown(SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, KMOD_NONE);
    pushKeyDown(SDL_SCANCODE_F5, SDLK_F5, KMOD_RCTRL);
    testing::internal::CaptureStdout();
    serviceAfterPause();
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(chdir(before.c_str()), 0);

    EXPECT_EQ(out, "Screenshot saved to vantiko001.png\nScreenshot saved to vantiko002.png\n");
    EXPECT_EQ(readFile(dir + "/vantiko000.png"), "an earlier picture");
    for (const char* name : {"/vantiko001.png", "/vantiko002.png"}) {
        // The picture is the screen itself, one pixel per screen pixel: 640 x 350.
        Picture shot = readPicture(dir + name);
        EXPECT_EQ(shot.width, 640) << name;
        EXPECT_EQ(shot.height, 350) << name;
    }
    EXPECT_TRUE(keyQueueEmpty());
    std::filesystem::remove_all(dir);
}

void pushMouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
    }
    ASSERT_EQ(SDL_PushEvent(&e), 1);
}

void pushWheel(int x, int y, int notches) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = notches;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    e.wheel.mouseX = x;
    e.wheel.mouseY = y;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
}

// The pointer event behind the next queued key, which must be one.
PointerEvent takePointerEvent() {
    EXPECT_EQ(takeQueuedKey(), KEY_EXTENDED | SCAN_POINTER);
    adoptQueuedPointerEvent();
    return currentPointerEvent();
}

// An EGA screen at twice its size: the 1280 x 960 window shows 640 x 350 pixels, two columns and 960/350
// rows each. Only the left button and the wheel count; hovering sends nothing.
TEST_F(PresenterTest, TheMouseComesAsPointerEventsInScreenPixels) {
    openDummyWindow("ega", 2);
    ASSERT_EQ(openGraphics(), GR_OK);
    serviceAfterPause();
    pushMouse(SDL_MOUSEMOTION, 300, 300);                    // hovering
    pushMouse(SDL_MOUSEBUTTONDOWN, 400, 300, SDL_BUTTON_RIGHT);
    pushMouse(SDL_MOUSEBUTTONDOWN, 641, 481);                // a click at screen (320, 175)
    pushMouse(SDL_MOUSEMOTION, 700, 481);
    pushMouse(SDL_MOUSEMOTION, 800, 960 + 100);              // beyond the picture: held to its edge
    pushMouse(SDL_MOUSEBUTTONUP, 800, 900);
    pushMouse(SDL_MOUSEMOTION, 900, 900);                    // hovering again
    pushWheel(100, 200, 2);
    serviceAfterPause();
    SDL_SetModState(KMOD_LSHIFT);
    pushWheel(100, 200, -1);
    serviceAfterPause();
    SDL_SetModState(KMOD_NONE);

    PointerEvent click = takePointerEvent();
    EXPECT_EQ(click.kind, POINTER_CLICK);
    EXPECT_EQ(click.x, 320);
    EXPECT_EQ(click.y, 175);
    PointerEvent drag = takePointerEvent();   // the two moves, merged while waiting
    EXPECT_EQ(drag.kind, POINTER_DRAG);
    EXPECT_TRUE(drag.first);
    EXPECT_EQ(drag.x, 320);
    EXPECT_EQ(drag.y, 175);
    EXPECT_EQ(drag.x2, 400);
    EXPECT_EQ(drag.y2, 349);
    PointerEvent wheel = takePointerEvent();
    EXPECT_EQ(wheel.kind, POINTER_WHEEL);
    EXPECT_EQ(wheel.x, 50);
    EXPECT_EQ(wheel.y, 73);
    EXPECT_EQ(wheel.notches, 2);
    EXPECT_FALSE(wheel.shift);
    PointerEvent shifted = takePointerEvent();
    EXPECT_EQ(shifted.notches, -1);
    EXPECT_TRUE(shifted.shift);
    EXPECT_TRUE(keyQueueEmpty());

    // On the text console (the model prompt, the shell) the mouse does nothing.
    closeGraphics();
    pushMouse(SDL_MOUSEBUTTONDOWN, 641, 481);
    pushWheel(100, 200, 1);
    serviceAfterPause();
    EXPECT_TRUE(keyQueueEmpty());
}

// Shift+Print Screen saves the picture as the window shows it, at its scale, and the instrument is told
// where it went.
TEST_F(PresenterTest, ShiftPrintScreenSavesThePictureAtTheWindowsScale) {
    ScratchDir dir;
    std::filesystem::path before = std::filesystem::current_path();
    ASSERT_EQ(chdir(dir.path.c_str()), 0);
    openDummyWindow("ega", 2);
    ASSERT_EQ(openGraphics(), GR_OK);
    setFillStyle(SOLID_FILL, getMaxColor());
    fillBar(0, 0, 319, 174);
    serviceAfterPause();
    char notice[NOTICE_SIZE];
    while (takeNotice(notice, sizeof notice)) {}
    pushKeyDown(SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, KMOD_LSHIFT);
    testing::internal::CaptureStdout();
    serviceAfterPause();
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(chdir(before.c_str()), 0);
    EXPECT_EQ(out, "Screenshot saved to vantiko000.png\n");
    ASSERT_TRUE(takeNotice(notice, sizeof notice));
    EXPECT_EQ(std::string(notice), "Screenshot saved to " + dir.path + "/vantiko000.png");

    // The whole window's picture: the filled quarter of the screen covers the top left quarter of it.
    Picture shot = readPicture(dir.path + "/vantiko000.png");
    ASSERT_EQ(shot.width, 1280);
    ASSERT_EQ(shot.height, 960);
    EXPECT_EQ(shot.at(600, 450), shot.at(10, 10));
    EXPECT_NE(shot.at(700, 500), shot.at(10, 10));
    EXPECT_TRUE(keyQueueEmpty());
}

TEST_F(PresenterTest, ClosingTheWindowAsksTheRunToEndAsTheQuitKeyDoes) {
    const Uint32 closings[] = {SDL_QUIT, SDL_WINDOWEVENT};
    for (Uint32 type : closings) {
        EXPECT_EXIT(
            {
                openDummyWindow("vga", 1);
                SDL_Event e{};
                e.type = type;
                e.window.event = SDL_WINDOWEVENT_CLOSE;
                e.window.windowID = SDL_GetWindowID(presenterWindow());
                SDL_PushEvent(&e);
                serviceAfterPause();
                std::exit(runEndReason() == RUN_WINDOW_CLOSED && !keyWaiting() ? 0 : 3);
            },
            testing::ExitedWithCode(0), "")
            << type;
    }
}

}  // namespace

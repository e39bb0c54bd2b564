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
#include "platform/options.h"
#include "platform/presenter.h"
#include "platform/process.h"
#include "support/run_program.h"

namespace {

class PresenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedOptions = platformOptions;
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        savedDriver = driver ? driver : "";
        const char* display = std::getenv("DISPLAY");
        savedDisplay = display ? display : "";
    }
    void TearDown() override {
        closeGraphics();
        closePresenter();
        resetKeyboard();
        platformOptions = savedOptions;
        restoreVariable("SDL_VIDEODRIVER", savedDriver);
        restoreVariable("DISPLAY", savedDisplay);
    }
    static void restoreVariable(const char* name, const std::string& value) {
        if (value.empty()) unsetenv(name);
        else setenv(name, value.c_str(), 1);
    }
    // A window on SDL's dummy video driver: a real window and surface, no display needed.
    static void openDummyWindow(const char* adapter, int scale, const char* phosphor = "white") {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        platformOptions.headless = false;
        platformOptions.adapter = adapter;
        platformOptions.scale = scale;
        platformOptions.phosphor = phosphor;
        ASSERT_EQ(openPresenter(), 0);
        ASSERT_TRUE(presenterHasDisplay());
    }
    // Lets the presenter see pushed events and a refresh interval go by.
    static void serviceAfterPause() {
        SDL_Delay(40);
        servicePresenter();
    }
    PlatformOptions savedOptions;
    std::string savedDriver;
    std::string savedDisplay;
};

SDL_Window* presenterWindow() {
    for (Uint32 id = 1; id < 64; id++) {
        if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    }
    return nullptr;
}

void pushKeyDown(SDL_Scancode scancode, SDL_Keycode key, Uint16 mod) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
}

void pushText(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, text, sizeof e.text.text - 1);
    ASSERT_EQ(SDL_PushEvent(&e), 1);
}

TEST_F(PresenterTest, HeadlessPresenterDoesNothingAtAll) {
    platformOptions.headless = true;
    uint64_t generation = screenGeneration();
    EXPECT_EQ(openPresenter(), 0);
    EXPECT_FALSE(presenterHasDisplay());
    setPresenterTitle("VANTIKO Ip");
    for (int i = 0; i < 1000; i++) servicePresenter();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    EXPECT_TRUE(keyQueueEmpty());
    EXPECT_EQ(screenGeneration(), generation);
    EXPECT_EQ(openGraphics(), GR_OK);   // graphics still open in memory
    closePresenter();
    closePresenter();
    EXPECT_FALSE(presenterHasDisplay());
}

TEST_F(PresenterTest, WithoutADisplayItSaysSoOnceAndRunsOn) {
    setenv("SDL_VIDEODRIVER", "x11", 1);
    unsetenv("DISPLAY");
    platformOptions.headless = false;
    testing::internal::CaptureStderr();
    int result = openPresenter();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, -1);
    EXPECT_FALSE(presenterHasDisplay());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    EXPECT_NE(err.find("no display"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(err.back(), '\n');
    servicePresenter();
    EXPECT_EQ(openGraphics(), GR_NO_DISPLAY);
}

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
        fillBar(0, 0, (getMaxX() + 1) / 2 - 1, (getMaxY() + 1) / 2 - 1);
        serviceAfterPause();

        std::vector<uint32_t> shown(static_cast<size_t>(w) * h);
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        ASSERT_EQ(SDL_ConvertPixels(w, h, surface->format->format, surface->pixels, surface->pitch,
                                    SDL_PIXELFORMAT_ARGB8888, shown.data(), w * 4), 0) << SDL_GetError();
        int wrong = 0;
        for (int y = 0; y < h; y += 3) {
            for (int x = 0; x < w; x += 5) {
                // Within a pixel of the quarter's edges nearest-neighbour sampling may fall either way.
                if (std::abs(x - w / 2) <= c.scale || std::abs(y - h / 2) <= 2 * c.scale) continue;
                uint32_t expected = (x < w / 2 && y < h / 2) ? c.lit : 0x000000;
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
    pushText("\xC3\xA9+");
    pushKeyDown(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE);
    pushKeyDown(SDL_SCANCODE_KP_3, SDLK_KP_3, KMOD_NONE);
    pushKeyDown(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT);   // full screen: no key
    pushKeyDown(SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL);
    serviceAfterPause();
    const int expected[] = {'q', KEY_EXTENDED | SCAN_UP, '+', 13, KEY_EXTENDED | SCAN_PGDN, 3};
    for (int code : expected) EXPECT_EQ(takeQueuedKey(), code);
    EXPECT_TRUE(keyQueueEmpty());
}

TEST_F(PresenterTest, FullScreenAtStartAndAltEnterTogglesIt) {
    for (bool atStart : {false, true}) {
        platformOptions.fullscreen = atStart;
        openDummyWindow("vga", 1);
        auto full = [] { return (SDL_GetWindowFlags(presenterWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; };
        EXPECT_EQ(full(), atStart);
        pushKeyDown(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT);
        serviceAfterPause();
        EXPECT_EQ(full(), !atStart);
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
        std::string png = readFile(dir + name);
        ASSERT_GT(png.size(), 24u) << name;
        EXPECT_EQ(png.substr(1, 3), "PNG");
        // The picture is the screen itself, one pixel per screen pixel: 640 x 350.
        auto be32 = [&](size_t at) {
            return (uint32_t(uint8_t(png[at])) << 24) | (uint32_t(uint8_t(png[at + 1])) << 16) |
                   (uint32_t(uint8_t(png[at + 2])) << 8) | uint32_t(uint8_t(png[at + 3]));
        };
        EXPECT_EQ(be32(16), 640u);
        EXPECT_EQ(be32(20), 350u);
    }
    EXPECT_TRUE(keyQueueEmpty());
    std::filesystem::remove_all(dir);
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

// Benchmark of presenting: one frame of the window's picture after a sweep, drawn at twice the screen's size.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstring>
#include <memory>
#include <vector>

#include "bench_instrument.h"
#include "platform/graphics.h"
#include "platform/windowframe.h"

namespace {

// The screen as it is now, kept, with where the sweeps drawn since the picture before it drew.
struct Picture {
    std::vector<uint8_t> pixels;
    std::vector<int16_t> left, right;
    ScreenImage image;
    PictureChanges changes;
};

Picture takePicture() {
    ScreenImage now = currentScreen();
    const PictureChanges* drawn = screenChanges();
    Picture p{std::vector<uint8_t>(now.pixels, now.pixels + static_cast<size_t>(now.width) * now.height),
              std::vector<int16_t>(drawn->left, drawn->left + now.height),
              std::vector<int16_t>(drawn->right, drawn->right + now.height), now, {}};
    p.image.pixels = p.pixels.data();
    return p;
}

}  // namespace

// The frame that follows a sweep: what changed since the last sweep drawn into a 1280 x 960 window surface.
// Going back from the second picture to the first changes the same pixels, so the second's marks serve both.
static void BM_PresentFrame(benchmark::State& bench) {
    startBenchInstrument();
    selectBenchSignal();
    runBenchSweep();
    Picture pictures[2];
    for (Picture& p : pictures) {
        forgetScreenChanges();
        runBenchSweep();
        p = takePicture();
    }
    stopBenchInstrument();
    pictures[0].left = pictures[1].left;
    pictures[0].right = pictures[1].right;
    for (Picture& p : pictures) p.changes = {p.left.data(), p.right.data()};
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 960, 32, SDL_PIXELFORMAT_RGB888);
    auto frame = std::make_unique<WindowFrame>();
    WindowFrameUpdate update;
    drawWindowFrame(frame.get(), surface, pictures[0].image, 0, true, &update);
    int next = 1;
    for (auto _ : bench) {
        drawWindowFrame(frame.get(), surface, pictures[next].image, 0, false, &update, &pictures[next].changes);
        next ^= 1;
    }
    if (update.count == 0) bench.SkipWithError("the sweeps changed nothing on the screen");
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_PresentFrame);

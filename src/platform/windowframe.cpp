// The window's picture of the screen: the window's surface as an output of the shared frame picture.
#include "platform/windowframe.h"

namespace {

// The cast holds only because drawWindowFrame puts the surface's own SDL_PixelFormat in
// formatDetails. The colour is taken apart as 0xRRGGBB: 0xFFB000 gives red 0xFF, green 0xB0 and
// blue 0.
uint32_t mapSurfaceColor(const FrameOutput& output, uint32_t rgb) {
    const auto* format = static_cast<const SDL_PixelFormat*>(output.formatDetails);
    return SDL_MapRGB(format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

}  // namespace

int drawWindowFrame(WindowFrame* frame, SDL_Surface* surface, const ScreenImage& image, uint32_t phosphor, bool whole,
                    WindowFrameUpdate* update, const PictureChanges* changes) {
    // Cleared before the early returns, so that the caller finds no rectangles left from an
    // earlier frame.
    update->count = 0;
    // No surface counts as nothing to draw, not as a failure, and leaves the frame's state alone.
    if (surface == nullptr) return 0;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
        frame->valid = false;
        return -1;
    }
    // Filled in after the lock, because SDL promises a usable pixels pointer for such a surface
    // only while it is locked.
    FrameOutput output{
        .pixels = static_cast<uint8_t*>(surface->pixels),
        .width = surface->w,
        .height = surface->h,
        .pitch = surface->pitch,
        .bytesPerPixel = surface->format->BytesPerPixel,
        .format = surface->format->format,
        .identity = surface,
        .mapColor = mapSurfaceColor,
        .formatDetails = surface->format,
    };
    FrameUpdate drawn;
    drawFramePicture(frame, output, image, phosphor, whole, &drawn, changes);
    // The same test as for the lock keeps the two calls paired.
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    update->count = drawn.count;
    for (int i = 0; i < drawn.count; i++) {
        const WindowRect& r = drawn.rects[i];
        update->rects[i] = SDL_Rect{r.x, r.y, r.width, r.height};
    }
    return 0;
}

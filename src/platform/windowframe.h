// The window's picture of the screen: the shared frame picture drawn into the SDL window's surface (for the
// presenter alone).
#pragma once

#include <SDL.h>

#include "platform/framepicture.h"

constexpr int WINDOW_FRAME_MAX_RECTS = FRAME_MAX_RECTS;

// What a frame drew: the rectangles of the surface to show again.
struct WindowFrameUpdate {
    int count;                                  // rectangles in rects; 0 when nothing changed
    SDL_Rect rects[WINDOW_FRAME_MAX_RECTS];
};

// The state of drawWindowFrame, one per window.
using WindowFrame = FramePicture;

// Draws image into surface as drawFramePicture draws into an output, looking for what changed where changes
// says. Returns 0, or -1 when the surface cannot be locked (nothing drawn; the next frame draws everything).
int drawWindowFrame(WindowFrame* frame, SDL_Surface* surface, const ScreenImage& image, uint32_t phosphor, bool whole,
                    WindowFrameUpdate* update, const PictureChanges* changes = nullptr);

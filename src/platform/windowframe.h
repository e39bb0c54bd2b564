// The window's picture of the screen: the screen scaled into the window's surface and kept there from frame to
// frame, so that each frame draws only the part of the screen that changed (for the presenter alone).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/graphicsdevice.h"
#include "platform/windowlayout.h"

constexpr int WINDOW_FRAME_MAX_RECTS = 32;

// What a frame drew: the rectangles of the surface to show again.
struct WindowFrameUpdate {
    int count;                                  // rectangles in rects; 0 when nothing changed
    SDL_Rect rects[WINDOW_FRAME_MAX_RECTS];
};

// One axis of the picture's scaling. Sampling is at the pixel centres, so a picture that is not a whole
// multiple of the screen spreads its longer and shorter runs evenly.
struct FrameAxis {
    std::vector<int> source;    // picture position -> the screen position it shows
    std::vector<int> first;     // screen position -> the first picture position showing it; one entry more
    // A filtered picture: the two screen positions each picture position lies between, and the weight of the
    // second in 256ths.
    std::vector<int> low, high, weight;
};

// What a surface shows and how the screen is scaled into it; the state of drawWindowFrame, one per window.
struct WindowFrame {
    bool valid = false;                 // the surface holds a whole picture drawn from this record
    SDL_Surface* surface = nullptr;
    int surfaceWidth = 0, surfaceHeight = 0, pitch = 0;
    uint32_t format = 0;
    int width = 0, height = 0;          // the screen's size
    uint32_t palette[16] = {};          // the screen's colours, 0xRRGGBB
    uint32_t phosphor = 0;
    uint8_t pixels[MAX_SCREEN_WIDTH * MAX_SCREEN_HEIGHT] = {};   // the screen as last drawn

    WindowRect fit = {0, 0, 0, 0};      // where the picture lies in the surface
    FrameAxis columns, rows;
    bool filtered = false;              // the picture is narrower or lower than the screen
    int columnScale = 0;                // picture columns per screen column when a whole number, else 0
    uint32_t surfaceColors[16] = {};    // the tinted screen colours in the surface's pixel format
};

// Draws image into surface as the window shows it: a 4:3 picture placed by fitScreenToOutput on black, every
// screen pixel a sharp block, or filtered where the picture is narrower or lower than the screen; the colours
// tinted by phosphor (0 for none, see tintColor). Only what changed since the frame last drawn from the same
// record into the same surface is drawn again; everything when whole is set, the surface or its size is new,
// or the screen's size or colours changed. Afterwards the surface shows exactly the picture a drawing of
// everything would give, and update lists the rectangles that hold every pixel the frame changed. Returns 0,
// or -1 when the surface cannot be locked (nothing drawn; the next frame draws everything).
int drawWindowFrame(WindowFrame* frame, SDL_Surface* surface, const ScreenImage& image, uint32_t phosphor, bool whole,
                    WindowFrameUpdate* update);

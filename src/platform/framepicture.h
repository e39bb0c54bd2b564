// The presenter's picture of the screen: the screen scaled into an output's pixels and kept there from frame to
// frame, so that each frame draws only the part of the screen that changed (for the presenters alone; the SDL
// window and the web page's canvas both draw through it).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphicsdevice.h"
#include "platform/windowlayout.h"

constexpr int FRAME_MAX_RECTS = 32;

// Pixels to draw the picture into: width x height pixels of bytesPerPixel bytes (1 to 4), rows pitch bytes apart.
// mapColor turns 0xRRGGBB into a pixel value of the output's format; identity and format tell outputs apart, so
// that a new output, or the same output with another format, is drawn whole.
struct FrameOutput {
    uint8_t* pixels;
    int width, height, pitch, bytesPerPixel;
    uint32_t format;
    const void* identity;
    uint32_t (*mapColor)(const FrameOutput& output, uint32_t rgb);
    const void* formatDetails;          // for mapColor
};

// What a frame drew: the rectangles of the output to show again.
struct FrameUpdate {
    int count;                          // rectangles in rects; 0 when nothing changed
    WindowRect rects[FRAME_MAX_RECTS];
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

// What an output shows and how the screen is scaled into it; the state of drawFramePicture, one per output.
struct FramePicture {
    bool valid = false;                 // the output holds a whole picture drawn from this record
    const void* identity = nullptr;
    int outputWidth = 0, outputHeight = 0, pitch = 0;
    uint32_t format = 0;
    int width = 0, height = 0;          // the screen's size
    uint32_t palette[16] = {};          // the screen's colours, 0xRRGGBB
    uint32_t phosphor = 0;
    uint8_t pixels[MAX_SCREEN_WIDTH * MAX_SCREEN_HEIGHT] = {};   // the screen as last drawn

    WindowRect fit = {0, 0, 0, 0};      // where the picture lies in the output
    FrameAxis columns, rows;
    bool filtered = false;              // the picture is narrower or lower than the screen
    int columnScale = 0;                // picture columns per screen column when a whole number, else 0
    uint32_t outputColors[16] = {};     // the tinted screen colours in the output's pixel format
};

// Draws image into output as a presenter shows it: a 4:3 picture placed by fitScreenToOutput on black, every
// screen pixel a sharp block, or filtered where the picture is narrower or lower than the screen; the colours
// tinted by phosphor (0 for none, see tintColor). Only what changed since the frame last drawn from the same
// record into the same output is drawn again; everything when whole is set, the output or its size is new, or
// the screen's size or colours changed. What changed is looked for where changes says the image may have changed
// since that frame, everywhere when it is null. Afterwards the output shows exactly the picture a drawing of
// everything would give, and update lists the rectangles that hold every pixel the frame changed.
void drawFramePicture(FramePicture* picture, const FrameOutput& output, const ScreenImage& image, uint32_t phosphor,
                      bool whole, FrameUpdate* update, const PictureChanges* changes = nullptr);

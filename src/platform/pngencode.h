// The PNG form of a screen: one PNG pixel per screen pixel, 4-bit colour-mapped with the screen's sixteen
// displayed colours, compressed with deflate; and of a picture in any colours, as a presenter shows the screen. Our own writer, so that every build of the program (the desktop's
// and the web page's) writes the same file for the same screen.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics.h"

// The whole PNG file of image in png (replacing what it held).
void encodeScreenPng(const ScreenImage& image, std::vector<uint8_t>* png);

// The whole PNG file, in 24-bit colour, of a picture of width x height pixels given as 0xRRGGBB row by row.
void encodeColorPng(int width, int height, const uint32_t* rgb, std::vector<uint8_t>* png);

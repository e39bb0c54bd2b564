// The screenshot key's pictures: the screen saved to the next free numbered file of the current directory.
#pragma once

#include <cstddef>

// Saves the screen as it is now to the first free name of vantiko000.png .. vantiko999.png in the current
// directory: one pixel per screen pixel (saveScreenshot), or with a width and height above 0 as a presenter shows
// it at that size (saveScaledScreenshot). Says so on standard output, or on standard error why not, and in a
// notice for the instrument's screen with the file's full name. Returns 0 with the file's name in name (size
// bytes, at least 16), or -1.
int takeNumberedScreenshot(int width, int height, char* name, size_t size);

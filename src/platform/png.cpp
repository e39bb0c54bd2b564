// Screenshots: the screen as it is now written to a PNG file, one PNG pixel per screen pixel, colour-mapped.
#include <png.h>

#include <vector>

#include "platform/graphics.h"
#include "platform/textfile.h"

int saveScreenshot(const char* fileName) {
    ScreenImage screen = currentScreen();
    png_color colormap[16];
    for (int i = 0; i < 16; i++)
        colormap[i] = {(png_byte)(screen.palette[i] >> 16), (png_byte)(screen.palette[i] >> 8),
                       (png_byte)screen.palette[i]};
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = (png_uint_32)screen.width;
    image.height = (png_uint_32)screen.height;
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = 16;
    // Encoded in memory and then written whole: the library's own file writer removes the file it names when a
    // write fails, whatever that file is.
    std::vector<png_byte> encoded(PNG_IMAGE_PNG_SIZE_MAX(image));
    png_alloc_size_t size = encoded.size();
    int made = png_image_write_to_memory(&image, encoded.data(), &size, 0, screen.pixels, screen.width, colormap);
    png_image_free(&image);
    if (!made) return -1;
    return writeWholeFile(fileName, encoded.data(), static_cast<size_t>(size));
}

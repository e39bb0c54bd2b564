// Screenshots: the screen as it is now written to a PNG file, one PNG pixel per screen pixel, colour-mapped;
// and a picture already in colours, as the window shows it.
#include <png.h>

#include <vector>

#include "platform/graphics.h"
#include "platform/textfile.h"

namespace {

// Encodes the image in memory and then writes it whole: the library's own file writer removes the file it names
// when a write fails, whatever that file is.
int writePng(const char* fileName, png_image* image, const void* pixels, int stride, const void* colormap) {
    std::vector<png_byte> encoded(PNG_IMAGE_PNG_SIZE_MAX(*image));
    png_alloc_size_t size = encoded.size();
    int made = png_image_write_to_memory(image, encoded.data(), &size, 0, pixels, stride, colormap);
    png_image_free(image);
    if (!made) return -1;
    return writeWholeFile(fileName, encoded.data(), static_cast<size_t>(size));
}

}  // namespace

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
    return writePng(fileName, &image, screen.pixels, screen.width, colormap);
}

int savePicture(const char* fileName, int width, int height, const uint8_t* rgb, int pitch) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = (png_uint_32)width;
    image.height = (png_uint_32)height;
    image.format = PNG_FORMAT_RGBA;
    return writePng(fileName, &image, rgb, pitch, nullptr);
}

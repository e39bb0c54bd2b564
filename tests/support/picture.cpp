// Reading a PNG picture with libpng's simplified interface.
#include "support/picture.h"

#include <png.h>

namespace {

// Finishes reading an image whose header has been read; a picture of width 0 when it cannot be read.
Picture finishRead(png_image& image) {
    Picture picture;
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
        picture.width = static_cast<int>(image.width);
        picture.height = static_cast<int>(image.height);
        for (size_t i = 0; i + 2 < bytes.size(); i += 3)
            picture.rgb.push_back(uint32_t{bytes[i]} << 16 | uint32_t{bytes[i + 1]} << 8 | bytes[i + 2]);
    }
    png_image_free(&image);
    return picture;
}

}  // namespace

Picture readPicture(const std::string& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return Picture{};
    return finishRead(image);
}

Picture decodePicture(const std::vector<uint8_t>& png) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return Picture{};
    return finishRead(image);
}

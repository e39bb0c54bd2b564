// Tests of the PNG writer on screens of every kind of content: noise that nothing compresses, long runs, rows
// that repeat and odd widths, each read back with libpng pixel by pixel.
#include <png.h>

#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "platform/pngencode.h"

namespace {

struct Case {
    const char* name;
    int width, height;
    uint8_t (*pixel)(int x, int y, std::mt19937& random);
};

// The picture of screen as RGB bytes read back from its PNG, or nothing when libpng refuses it.
std::vector<uint8_t> decode(const std::vector<uint8_t>& png, int width, int height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return {};
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    bool good = png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) && static_cast<int>(image.width) == width &&
                static_cast<int>(image.height) == height;
    png_image_free(&image);
    return good ? rgb : std::vector<uint8_t>{};
}

TEST(PngWriter, EveryScreenReadsBackPixelForPixel) {
    const Case cases[] = {
        {"noise", 640, 480, [](int, int, std::mt19937& r) { return static_cast<uint8_t>(r() & 15); }},
        {"one colour", 720, 400, [](int, int, std::mt19937&) { return uint8_t{7}; }},
        {"stripes of every length", 640, 350,
         [](int x, int y, std::mt19937&) { return static_cast<uint8_t>((x / (1 + y % 300)) % 16); }},
        {"odd width, sparse dots", 719, 347,
         [](int, int, std::mt19937& r) { return static_cast<uint8_t>(r() % 97 == 0 ? 15 : 0); }},
        {"high bits above the palette are dropped", 9, 3,
         [](int x, int y, std::mt19937&) { return static_cast<uint8_t>(0xF0 | (x + y)); }},
        {"one pixel", 1, 1, [](int, int, std::mt19937&) { return uint8_t{12}; }},
    };
    std::mt19937 random(20240601);
    for (const Case& c : cases) {
        std::vector<uint8_t> pixels(static_cast<size_t>(c.width) * c.height);
        for (int y = 0; y < c.height; y++)
            for (int x = 0; x < c.width; x++) pixels[static_cast<size_t>(y) * c.width + x] = c.pixel(x, y, random);
        ScreenImage image{c.width, c.height, pixels.data(), {}};
        for (int i = 0; i < 16; i++) image.palette[i] = 0x010203u * static_cast<uint32_t>(i * 13) ^ 0x00FF00u * (i & 1);
        std::vector<uint8_t> png;
        encodeScreenPng(image, &png);
        std::vector<uint8_t> rgb = decode(png, c.width, c.height);
        ASSERT_EQ(rgb.size(), pixels.size() * 3) << c.name;
        int mismatches = 0;
        for (size_t i = 0; i < pixels.size(); i++) {
            uint32_t colour = image.palette[pixels[i] & 15];
            mismatches += rgb[3 * i] != uint8_t(colour >> 16) || rgb[3 * i + 1] != uint8_t(colour >> 8) ||
                          rgb[3 * i + 2] != uint8_t(colour);
        }
        EXPECT_EQ(mismatches, 0) << c.name;
    }
}

TEST(PngWriter, AScreenOfRunsAndRepeatedRowsCompresses) {
    std::vector<uint8_t> pixels(640 * 480, 0);
    for (int y = 0; y < 480; y += 48)
        for (int x = 0; x < 640; x++) pixels[y * 640 + x] = 7;
    ScreenImage image{640, 480, pixels.data(), {}};
    std::vector<uint8_t> png;
    encodeScreenPng(image, &png);
    EXPECT_LT(png.size(), 4000u);   // the rows alone are 154 kB
}

}  // namespace

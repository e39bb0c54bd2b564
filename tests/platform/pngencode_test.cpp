// Tests of the PNG writer on screens and pictures of every kind of content: noise that nothing compresses, long
// runs, rows that repeat and odd widths, each read back with libpng pixel by pixel.
#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "platform/pngencode.h"
#include "support/picture.h"

namespace {

// Encodes generated pictures to PNG in memory, decodes them again and compares the result with
// what went in. Screens are palette indices that go through encodeScreenPng, full-colour pictures
// are colour values that go through encodeColorPng. One generator with a fixed seed serves all
// cases of a test in turn, so the noise is the same on each run but changes for later cases when
// one that draws from it is added or moved. The last test checks the size of the output instead of
// its pixels.
struct Case {
    const char* name;
    int width, height;
    uint8_t (*pixel)(int x, int y, std::mt19937& random);
};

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
        // The image only points at the vector's data, so pixels must stay alive and unresized
        // until the encoding is done.
        ScreenImage image{c.width, c.height, pixels.data(), {}};
        // The product is taken before the exclusive or, so entry 1 is 0x0D1A27 with its green byte
        // flipped, 0x0DE527. The red byte grows with each entry, so all sixteen differ and a wrong
        // index shows up as a wrong colour.
        for (int i = 0; i < 16; i++) image.palette[i] = 0x010203u * static_cast<uint32_t>(i * 13) ^ 0x00FF00u * (i & 1);
        std::vector<uint8_t> png;
        encodeScreenPng(image, &png);
        Picture read = decodePicture(png);
        // The size must stop the test when wrong, because the loop below indexes the decoded
        // pixels by the count of the original ones.
        ASSERT_EQ(read.width, c.width) << c.name;
        ASSERT_EQ(read.height, c.height) << c.name;
        int mismatches = 0;
        // The mask mirrors the encoder's use of the low four bits: in the 9 x 3 case the last
        // pixel is 0xFA and must show entry 10.
        for (size_t i = 0; i < pixels.size(); i++) mismatches += read.rgb[i] != image.palette[pixels[i] & 15];
        EXPECT_EQ(mismatches, 0) << c.name;
    }
}

// A picture in any colours, as a presenter shows the screen: noise, flat colour with a ramp, an odd width.
TEST(PngWriter, EveryColourPictureReadsBackPixelForPixel) {
    // In the second case rows 0 to 239 are one colour and the rest a grey ramp that steps every
    // third column, reaching 0xD5D5D5 at x = 640.
    const struct {
        const char* name;
        int width, height;
        uint32_t (*pixel)(int x, int y, std::mt19937& random);
    } cases[] = {
        {"noise", 1280, 960, [](int, int, std::mt19937& r) { return static_cast<uint32_t>(r() & 0xFFFFFF); }},
        {"blocks and a ramp", 641, 481,
         [](int x, int y, std::mt19937&) { return y < 240 ? 0x0000AAu : static_cast<uint32_t>(x / 3 * 0x010101 & 0xFFFFFF); }},
        {"one pixel", 1, 1, [](int, int, std::mt19937&) { return 0x123456u; }},
    };
    std::mt19937 random(20240602);
    for (const auto& c : cases) {
        std::vector<uint32_t> pixels(static_cast<size_t>(c.width) * c.height);
        for (int y = 0; y < c.height; y++)
            for (int x = 0; x < c.width; x++) pixels[static_cast<size_t>(y) * c.width + x] = c.pixel(x, y, random);
        std::vector<uint8_t> png;
        encodeColorPng(c.width, c.height, pixels.data(), &png);
        Picture read = decodePicture(png);
        ASSERT_EQ(read.width, c.width) << c.name;
        ASSERT_EQ(read.height, c.height) << c.name;
        // Comparing whole vectors checks the pixel count too.
        EXPECT_TRUE(read.rgb == pixels) << c.name;
    }
}

TEST(PngWriter, AScreenOfRunsAndRepeatedRowsCompresses) {
    std::vector<uint8_t> pixels(640 * 480, 0);
    // Ten rows, 0, 48 and so on to 432, are solid colour 7 and the others stay 0.
    for (int y = 0; y < 480; y += 48)
        for (int x = 0; x < 640; x++) pixels[y * 640 + x] = 7;
    // The palette can stay all zero since no colour is read back here.
    ScreenImage image{640, 480, pixels.data(), {}};
    std::vector<uint8_t> png;
    encodeScreenPng(image, &png);
    // At four bits a pixel, 480 rows of 320 bytes with a filter byte each make 154080 bytes.
    EXPECT_LT(png.size(), 4000u);   // the rows alone are 154 kB
}

}  // namespace

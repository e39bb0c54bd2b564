// The presenter's picture of the screen, drawn into an output's pixels: the screen as last drawn is kept, and a
// frame draws again only the rows and columns of the screen that differ from it.
//
// Sections: the scale maps - drawing pixels - finding what changed - the frame.
#include "platform/framepicture.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// --- The scale maps ------------------------------------------------------------------------------------------
// For every column and row of the picture, the screen column and row it shows; for every screen column and
// row, the first picture column and row that show it.

void buildAxis(FrameAxis& axis, int screenSize, int pictureSize) {
    axis.source.assign(pictureSize, 0);
    axis.first.assign(screenSize + 1, pictureSize);
    axis.low.assign(pictureSize, 0);
    axis.high.assign(pictureSize, 0);
    axis.weight.assign(pictureSize, 0);
    for (int p = pictureSize - 1; p >= 0; p--) {
        int s = static_cast<int>((int64_t{2} * p + 1) * screenSize / (int64_t{2} * pictureSize));
        axis.source[p] = s;
        axis.first[s] = p;
        // Centre of picture position p in screen positions, less one half, in 256ths.
        int64_t at = ((int64_t{2} * p + 1) * screenSize * 256) / (int64_t{2} * pictureSize) - 128;
        at = std::max<int64_t>(at, 0);
        axis.low[p] = std::min(static_cast<int>(at >> 8), screenSize - 1);
        axis.high[p] = std::min(axis.low[p] + 1, screenSize - 1);
        axis.weight[p] = static_cast<int>(at & 255);
    }
    // A screen position that no picture position shows (a picture smaller than the screen) starts where the
    // next one does.
    for (int s = screenSize - 1; s >= 0; s--)
        if (axis.first[s] > axis.first[s + 1]) axis.first[s] = axis.first[s + 1];
}

// --- Drawing pixels ------------------------------------------------------------------------------------------

void storePixel(uint8_t* at, int bytes, uint32_t value) {
    switch (bytes) {
    case 4: std::memcpy(at, &value, 4); break;
    case 3: std::memcpy(at, &value, 3); break;
    case 2: {
        uint16_t v = static_cast<uint16_t>(value);
        std::memcpy(at, &v, 2);
        break;
    }
    default: *at = static_cast<uint8_t>(value); break;
    }
}

uint8_t* outputRow(const FrameOutput& output, int y) {
    return output.pixels + static_cast<size_t>(y) * output.pitch;
}

// Picture columns x0 .. x1 - 1 of picture row y, from screen row `screenRow`, every pixel a block of its colour.
void drawSharpRow(const FramePicture& f, const FrameOutput& output, const uint8_t* screenRow, int y, int x0, int x1) {
    int bytes = output.bytesPerPixel;
    const int* source = f.columns.source.data();
    uint8_t* out = outputRow(output, f.fit.y + y) + static_cast<size_t>(f.fit.x + x0) * bytes;
    if (bytes == 4) {
        uint32_t* out32 = reinterpret_cast<uint32_t*>(out);
        int scale = f.columnScale;
        if (scale > 0) {
            // A whole multiple: every screen pixel of the span makes `scale` picture pixels of one colour.
            for (int c = x0 / scale; c < x1 / scale; c++) {
                uint32_t colour = f.outputColors[screenRow[c] & 15];
                for (int k = 0; k < scale; k++) *out32++ = colour;
            }
            return;
        }
        for (int x = x0; x < x1; x++) *out32++ = f.outputColors[screenRow[source[x]] & 15];
        return;
    }
    for (int x = x0; x < x1; x++, out += bytes) storePixel(out, bytes, f.outputColors[screenRow[source[x]] & 15]);
}

uint32_t blend(uint32_t a, uint32_t b, int weight) {
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        uint32_t ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        out |= ((ca * (256 - weight) + cb * weight + 128) >> 8) << shift;
    }
    return out;
}

// Picture row y of a filtered picture: each pixel mixes the four screen pixels around its centre.
void drawFilteredRow(const FramePicture& f, const FrameOutput& output, const ScreenImage& image, const uint32_t* tinted,
                     int y) {
    int bytes = output.bytesPerPixel;
    const uint8_t* upper = image.pixels + static_cast<size_t>(f.rows.low[y]) * image.width;
    const uint8_t* lower = image.pixels + static_cast<size_t>(f.rows.high[y]) * image.width;
    uint8_t* out = outputRow(output, f.fit.y + y) + static_cast<size_t>(f.fit.x) * bytes;
    for (int x = 0; x < f.fit.width; x++, out += bytes) {
        int l = f.columns.low[x], h = f.columns.high[x], w = f.columns.weight[x];
        uint32_t top = blend(tinted[upper[l] & 15], tinted[upper[h] & 15], w);
        uint32_t bottom = blend(tinted[lower[l] & 15], tinted[lower[h] & 15], w);
        uint32_t c = blend(top, bottom, f.rows.weight[y]);
        storePixel(out, bytes, output.mapColor(output, c));
    }
}

// --- Finding what changed ------------------------------------------------------------------------------------

// A band of screen rows that changed, and the columns in which any of them did.
struct Band {
    int top, bottom;    // screen rows, bottom included
    int left, right;    // screen columns, right included
};

// The first and last column in which two rows differ; false when they are the same. The rows are compared
// eight pixels at a time from either end, then pixel by pixel within the eight that differ.
bool rowDifference(const uint8_t* a, const uint8_t* b, int width, int* left, int* right) {
    if (std::memcmp(a, b, width) == 0) return false;
    auto sameEight = [&](int at) {
        uint64_t x, y;
        std::memcpy(&x, a + at, 8);
        std::memcpy(&y, b + at, 8);
        return x == y;
    };
    int l = 0, r = width - 1;
    while (l + 8 <= width && sameEight(l)) l += 8;
    while (a[l] == b[l]) l++;
    while (r - 7 >= 0 && sameEight(r - 7)) r -= 8;
    while (a[r] == b[r]) r--;
    *left = l;
    *right = r;
    return true;
}

// The bands of changed rows, the last one taking in all the rest when there are more than fit in the list. Where
// the image tells where it was drawn, only that part of each row is compared.
int findChangedBands(const FramePicture& f, const ScreenImage& image, const PictureChanges* drawn, Band* bands,
                     int maxBands) {
    int count = 0;
    for (int y = 0; y < image.height; y++) {
        int from = 0, to = image.width - 1;
        if (drawn != nullptr) {
            from = std::max<int>(drawn->left[y], 0);
            to = std::min<int>(drawn->right[y], image.width - 1);
            if (from > to) continue;
        }
        int left, right;
        size_t at = static_cast<size_t>(y) * image.width + from;
        if (!rowDifference(image.pixels + at, f.pixels + at, to - from + 1, &left, &right)) continue;
        left += from;
        right += from;
        Band* last = count > 0 ? &bands[count - 1] : nullptr;
        if (last != nullptr && (last->bottom == y - 1 || count == maxBands)) {
            last->bottom = y;
            last->left = std::min(last->left, left);
            last->right = std::max(last->right, right);
        } else {
            bands[count++] = {y, y, left, right};
        }
    }
    return count;
}

// --- The frame -----------------------------------------------------------------------------------------------

bool sameScene(const FramePicture& f, const FrameOutput& output, const ScreenImage& image, uint32_t phosphor) {
    return f.valid && f.identity == output.identity && f.outputWidth == output.width &&
           f.outputHeight == output.height && f.pitch == output.pitch && f.format == output.format && f.width == image.width &&
           f.height == image.height && f.phosphor == phosphor &&
           std::memcmp(f.palette, image.palette, sizeof f.palette) == 0;
}

void setUpScene(FramePicture& f, const FrameOutput& output, const ScreenImage& image, uint32_t phosphor) {
    f.fit = fitScreenToOutput(image.width, output.width, output.height);
    // Keep the picture inside the output whatever the layout says.
    f.fit.width = std::min(f.fit.width, output.width - f.fit.x);
    f.fit.height = std::min(f.fit.height, output.height - f.fit.y);
    buildAxis(f.columns, image.width, f.fit.width);
    buildAxis(f.rows, image.height, f.fit.height);
    // Dropping whole columns or rows of dots would drop strokes of characters: a picture smaller than the
    // screen is filtered.
    f.filtered = f.fit.width < image.width || f.fit.height < image.height;
    f.columnScale = f.fit.width % image.width == 0 ? f.fit.width / image.width : 0;
    for (int i = 0; i < 16; i++) {
        uint32_t c = tintColor(image.palette[i], phosphor);
        f.outputColors[i] = output.mapColor(output, c);
    }
    f.identity = output.identity;
    f.outputWidth = output.width;
    f.outputHeight = output.height;
    f.pitch = output.pitch;
    f.format = output.format;
    f.width = image.width;
    f.height = image.height;
    f.phosphor = phosphor;
    std::memcpy(f.palette, image.palette, sizeof f.palette);
}

void drawEverything(const FramePicture& f, const FrameOutput& output, const ScreenImage& image) {
    uint32_t black = output.mapColor(output, 0);
    int bytes = output.bytesPerPixel;
    for (int y = 0; y < output.height; y++) {
        uint8_t* row = outputRow(output, y);
        for (int x = 0; x < output.width; x++) storePixel(row + static_cast<size_t>(x) * bytes, bytes, black);
    }
    if (f.filtered) {
        uint32_t tinted[16];
        for (int i = 0; i < 16; i++) tinted[i] = tintColor(image.palette[i], f.phosphor);
        for (int y = 0; y < f.fit.height; y++) drawFilteredRow(f, output, image, tinted, y);
        return;
    }
    for (int y = 0; y < f.fit.height; y++)
        drawSharpRow(f, output, image.pixels + static_cast<size_t>(f.rows.source[y]) * image.width, y, 0, f.fit.width);
}

// True when n (at most 8) pixels of two rows are the same.
bool sameRun(const uint8_t* a, const uint8_t* b, int n) {
    if (n < 8) return std::memcmp(a, b, n) == 0;
    uint64_t x, y;
    std::memcpy(&x, a, 8);
    std::memcpy(&y, b, 8);
    return x == y;
}

// Draws the picture rows and columns that show the band where the screen differs from the picture's last frame,
// in runs of eight screen pixels: a trace that moves changes a few pixels of each row it crosses, and the rest of
// the picture shows them already. Rows that show the same screen row are copies. Returns the band's rectangle.
WindowRect drawBand(const FramePicture& f, const FrameOutput& output, const ScreenImage& image, const Band& band) {
    const int bytes = output.bytesPerPixel;
    const int end = band.right + 1;
    for (int s = band.top; s <= band.bottom; s++) {
        const int y0 = f.rows.first[s], y1 = f.rows.first[s + 1];
        const uint8_t* now = image.pixels + static_cast<size_t>(s) * image.width;
        const uint8_t* was = f.pixels + static_cast<size_t>(s) * image.width;
        for (int c = band.left; c < end && y0 < y1;) {
            if (sameRun(now + c, was + c, std::min(8, end - c))) {
                c += 8;
                continue;
            }
            int runEnd = std::min(c + 8, end);
            while (runEnd < end && !sameRun(now + runEnd, was + runEnd, std::min(8, end - runEnd)))
                runEnd = std::min(runEnd + 8, end);
            const int x0 = f.columns.first[c], x1 = f.columns.first[runEnd];
            drawSharpRow(f, output, now, y0, x0, x1);
            const size_t offset = static_cast<size_t>(f.fit.x + x0) * bytes;
            for (int y = y0 + 1; y < y1; y++)
                std::memcpy(outputRow(output, f.fit.y + y) + offset, outputRow(output, f.fit.y + y0) + offset,
                            static_cast<size_t>(x1 - x0) * bytes);
            c = runEnd;
        }
    }
    const int y0 = f.rows.first[band.top], y1 = f.rows.first[band.bottom + 1];
    const int x0 = f.columns.first[band.left], x1 = f.columns.first[end];
    return WindowRect{f.fit.x + x0, f.fit.y + y0, x1 - x0, y1 - y0};
}

}  // namespace

void drawFramePicture(FramePicture* picture, const FrameOutput& output, const ScreenImage& image, uint32_t phosphor,
                      bool whole, FrameUpdate* update, const PictureChanges* changes) {
    FramePicture& f = *picture;
    update->count = 0;
    if (output.pixels == nullptr || image.pixels == nullptr || image.width <= 0 || image.height <= 0 ||
        image.width * image.height > MAX_SCREEN_WIDTH * MAX_SCREEN_HEIGHT) {
        f.valid = false;   // the changes of this image are not shown: the next frame draws everything
        return;
    }
    Band bands[FRAME_MAX_RECTS];
    int bandCount = 0;
    bool everything = whole || !sameScene(f, output, image, phosphor);
    if (!everything) {
        bandCount = findChangedBands(f, image, changes, bands, FRAME_MAX_RECTS);
        // A filtered picture mixes neighbouring rows and columns: it is drawn whole when anything changed.
        everything = f.filtered && bandCount > 0;
    }
    if (everything) {
        setUpScene(f, output, image, phosphor);
        drawEverything(f, output, image);
        update->count = 1;
        update->rects[0] = WindowRect{0, 0, output.width, output.height};
        std::memcpy(f.pixels, image.pixels, static_cast<size_t>(image.width) * image.height);
    } else {
        // Outside its columns a band's rows are as they were drawn last.
        for (int i = 0; i < bandCount; i++) {
            const Band& band = bands[i];
            update->rects[update->count++] = drawBand(f, output, image, band);
            for (int y = band.top; y <= band.bottom; y++) {
                size_t from = static_cast<size_t>(y) * image.width + band.left;
                std::memcpy(f.pixels + from, image.pixels + from, static_cast<size_t>(band.right - band.left + 1));
            }
        }
    }
    f.valid = true;
}

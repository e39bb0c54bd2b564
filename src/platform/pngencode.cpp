// The PNG writer: the screen's rows packed two pixels a byte (a picture's rows three bytes a pixel), compressed
// as one deflate block with the fixed Huffman codes, whose matches are found at the previous pixel pair, the row
// above and the last place the same three bytes were seen; a screen of lines, text and flat areas needs no more.
#include "platform/pngencode.h"

#include <array>
#include <cstring>

namespace {

// --- Checksums -----------------------------------------------------------------------------------------------

const std::array<uint32_t, 256>& crcTable() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; n++) {
            uint32_t c = n;
            for (int k = 0; k < 8; k++) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

uint32_t crc32(const uint8_t* data, size_t size) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; i++) c = crcTable()[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

uint32_t adler32(const std::vector<uint8_t>& data) {
    uint32_t a = 1, b = 0;
    for (uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

// --- Deflate with the fixed codes ----------------------------------------------------------------------------

constexpr int MIN_MATCH = 3;
constexpr int MAX_MATCH = 258;
constexpr size_t WINDOW = 32768;
constexpr int HASH_BITS = 15;

constexpr uint16_t LENGTH_BASE[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                      31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t LENGTH_EXTRA[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t DISTANCE_BASE[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                                        193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t DISTANCE_EXTRA[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Deflate's bits go out from the least significant end of each byte.
struct BitWriter {
    std::vector<uint8_t>* out;
    uint32_t bits = 0;
    int count = 0;

    void put(uint32_t value, int length) {
        bits |= value << count;
        count += length;
        while (count >= 8) {
            out->push_back(static_cast<uint8_t>(bits));
            bits >>= 8;
            count -= 8;
        }
    }
    // A Huffman code goes out from its most significant bit.
    void putCode(uint32_t code, int length) {
        uint32_t reversed = 0;
        for (int i = 0; i < length; i++) reversed |= ((code >> i) & 1) << (length - 1 - i);
        put(reversed, length);
    }
    void finish() {
        if (count > 0) out->push_back(static_cast<uint8_t>(bits));
        bits = 0;
        count = 0;
    }
};

void putLiteral(BitWriter& w, int value) {
    if (value < 144) w.putCode(0x30 + value, 8);
    else if (value < 256) w.putCode(0x190 + (value - 144), 9);
    else if (value < 280) w.putCode(value - 256, 7);
    else w.putCode(0xC0 + (value - 280), 8);
}

void putMatch(BitWriter& w, int length, int distance) {
    int l = 28;
    while (LENGTH_BASE[l] > length) l--;
    putLiteral(w, 257 + l);
    w.put(static_cast<uint32_t>(length - LENGTH_BASE[l]), LENGTH_EXTRA[l]);
    int d = 29;
    while (DISTANCE_BASE[d] > distance) d--;
    w.putCode(static_cast<uint32_t>(d), 5);
    w.put(static_cast<uint32_t>(distance - DISTANCE_BASE[d]), DISTANCE_EXTRA[d]);
}

int matchLength(const std::vector<uint8_t>& data, size_t at, size_t from) {
    size_t limit = std::min<size_t>(MAX_MATCH, data.size() - at);
    size_t n = 0;
    while (n < limit && data[from + n] == data[at + n]) n++;
    return static_cast<int>(n);
}

uint32_t hashAt(const std::vector<uint8_t>& data, size_t at) {
    uint32_t v = data[at] | data[at + 1] << 8 | data[at + 2] << 16;
    return (v * 2654435761u) >> (32 - HASH_BITS);
}

// The zlib stream of data: its header, one final deflate block with the fixed codes, and the checksum.
void deflate(const std::vector<uint8_t>& data, size_t rowBytes, std::vector<uint8_t>* out) {
    out->push_back(0x78);   // deflate with a 32 KiB window
    out->push_back(0x01);   // no dictionary, fastest compression; the header's check makes it a multiple of 31
    BitWriter w{out};
    w.put(1, 1);            // the final block
    w.put(1, 2);            // fixed Huffman codes
    std::vector<int64_t> lastSeen(size_t{1} << HASH_BITS, -1);
    size_t at = 0;
    while (at < data.size()) {
        int bestLength = 0;
        size_t bestDistance = 0;
        if (at + MIN_MATCH <= data.size()) {
            uint32_t hash = hashAt(data, at);
            size_t candidates[3] = {1, rowBytes, lastSeen[hash] >= 0 ? at - static_cast<size_t>(lastSeen[hash]) : 0};
            for (size_t distance : candidates) {
                if (distance == 0 || distance > at || distance > WINDOW) continue;
                int length = matchLength(data, at, at - distance);
                if (length > bestLength) {
                    bestLength = length;
                    bestDistance = distance;
                }
            }
            lastSeen[hash] = static_cast<int64_t>(at);
        }
        if (bestLength >= MIN_MATCH) {
            putMatch(w, bestLength, static_cast<int>(bestDistance));
            // The positions the match passes over are remembered too, so that later text finds them.
            for (size_t k = at + 1; k < at + static_cast<size_t>(bestLength) && k + MIN_MATCH <= data.size(); k++)
                lastSeen[hashAt(data, k)] = static_cast<int64_t>(k);
            at += static_cast<size_t>(bestLength);
        } else {
            putLiteral(w, data[at]);
            at++;
        }
    }
    putLiteral(w, 256);     // the end of the block
    w.finish();
    uint32_t check = adler32(data);
    for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<uint8_t>(check >> shift));
}

// --- The file ------------------------------------------------------------------------------------------------

constexpr uint8_t COLOR_TYPE_TRUECOLOR = 2;
constexpr uint8_t COLOR_TYPE_MAPPED = 3;

void putBigEndian(std::vector<uint8_t>* out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<uint8_t>(value >> shift));
}

void putChunk(std::vector<uint8_t>* png, const char* type, const std::vector<uint8_t>& data) {
    putBigEndian(png, static_cast<uint32_t>(data.size()));
    size_t start = png->size();
    png->insert(png->end(), type, type + 4);
    png->insert(png->end(), data.begin(), data.end());
    putBigEndian(png, crc32(png->data() + start, png->size() - start));
}

// The signature and the header of a picture of width x height pixels of the given bit depth and colour type.
void startPng(std::vector<uint8_t>* png, int width, int height, uint8_t bitDepth, uint8_t colorType) {
    static const uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    png->assign(SIGNATURE, SIGNATURE + 8);
    std::vector<uint8_t> header;
    putBigEndian(&header, static_cast<uint32_t>(width));
    putBigEndian(&header, static_cast<uint32_t>(height));
    header.insert(header.end(), {bitDepth, colorType, 0, 0, 0});   // deflate, no filter, no interlace
    putChunk(png, "IHDR", header);
}

// The rows (each rowBytes long, its filter type first) compressed, and the end of the file.
void finishPng(std::vector<uint8_t>* png, const std::vector<uint8_t>& rows, size_t rowBytes) {
    std::vector<uint8_t> compressed;
    deflate(rows, rowBytes, &compressed);
    putChunk(png, "IDAT", compressed);
    putChunk(png, "IEND", {});
}

}  // namespace

void encodeScreenPng(const ScreenImage& image, std::vector<uint8_t>* png) {
    startPng(png, image.width, image.height, 4, COLOR_TYPE_MAPPED);   // 4 bits a pixel

    std::vector<uint8_t> palette;
    for (uint32_t colour : image.palette) palette.insert(palette.end(), {uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour)});
    putChunk(png, "PLTE", palette);

    // Every row starts with its filter type, 0: none.
    size_t rowBytes = 1 + (static_cast<size_t>(image.width) + 1) / 2;
    std::vector<uint8_t> rows(rowBytes * image.height, 0);
    for (int y = 0; y < image.height; y++) {
        const uint8_t* from = image.pixels + static_cast<size_t>(y) * image.width;
        uint8_t* to = rows.data() + y * rowBytes + 1;
        for (int x = 0; x < image.width; x++) to[x / 2] |= static_cast<uint8_t>((from[x] & 15) << ((x & 1) != 0 ? 0 : 4));
    }
    finishPng(png, rows, rowBytes);
}

void encodeColorPng(int width, int height, const uint32_t* rgb, std::vector<uint8_t>* png) {
    startPng(png, width, height, 8, COLOR_TYPE_TRUECOLOR);
    size_t rowBytes = 1 + 3 * static_cast<size_t>(width);
    std::vector<uint8_t> rows(rowBytes * height, 0);
    for (int y = 0; y < height; y++) {
        const uint32_t* from = rgb + static_cast<size_t>(y) * width;
        uint8_t* to = rows.data() + y * rowBytes + 1;
        for (int x = 0; x < width; x++) {
            to[3 * x] = static_cast<uint8_t>(from[x] >> 16);
            to[3 * x + 1] = static_cast<uint8_t>(from[x] >> 8);
            to[3 * x + 2] = static_cast<uint8_t>(from[x]);
        }
    }
    finishPng(png, rows, rowBytes);
}

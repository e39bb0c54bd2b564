// Sound for the tests: signals as functions of time, and WAV files and raw capture feeds made from them.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace sound {

constexpr double PI = 3.14159265358979323846;

// A signal in units of full scale at time t seconds.
using Signal = std::function<double(double t)>;

inline Signal sine(double hz, double peak, double offset = 0.0) {
    return [=](double t) { return offset + peak * std::sin(2 * PI * hz * t); };
}

// A square wave between -peak and +peak, high in the first half of each period.
inline Signal square(double hz, double peak) {
    return [=](double t) { return std::fmod(t * hz, 1.0) < 0.5 ? peak : -peak; };
}

inline Signal silence() {
    return [](double) { return 0.0; };
}

// A sine driven past full scale and cut off there, as a recording that overloaded its input.
inline Signal clippedSine(double hz, double peak) {
    return [=](double t) { return std::fmax(-1.0, std::fmin(1.0, peak * std::sin(2 * PI * hz * t))); };
}

enum Encoding { PCM_U8, PCM_16, PCM_24, FLOAT_32 };

struct WavLayout {
    int32_t rate;
    int16_t channels;
    Encoding encoding;
    int64_t frames;
};

inline int bytesPerSample(Encoding e) {
    return e == PCM_U8 ? 1 : e == PCM_16 ? 2 : e == PCM_24 ? 3 : 4;
}

inline void putLittle(std::string* out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; i++) out->push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// One sample in the encoding, rounded and limited to what it can hold.
inline void putSample(std::string* out, Encoding e, double v) {
    if (e == FLOAT_32) {
        float f = static_cast<float>(v);
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        putLittle(out, bits, 4);
        return;
    }
    const int bits = 8 * bytesPerSample(e);
    const double top = std::ldexp(1.0, bits - 1);
    long long q = std::llround(v * top);
    if (q > top - 1) q = static_cast<long long>(top - 1);
    if (q < -top) q = static_cast<long long>(-top);
    if (e == PCM_U8) q += 128;
    putLittle(out, static_cast<uint64_t>(q), bytesPerSample(e));
}

// Offsets of the header fields that the bad-input cases change.
constexpr size_t WAV_CHANNELS_AT = 22;
constexpr size_t WAV_RATE_AT = 24;
constexpr size_t WAV_DATA_SIZE_AT = 40;
constexpr size_t WAV_HEADER_SIZE = 44;

// A whole WAV file whose channel c carries signals[c].
inline std::string wavBytes(const WavLayout& layout, const std::vector<Signal>& signals) {
    std::string data;
    for (int64_t n = 0; n < layout.frames; n++)
        for (int c = 0; c < layout.channels; c++) putSample(&data, layout.encoding, signals[c](double(n) / layout.rate));
    const int block = bytesPerSample(layout.encoding) * layout.channels;
    std::string file = "RIFF";
    putLittle(&file, 36 + data.size(), 4);
    file += "WAVEfmt ";
    putLittle(&file, 16, 4);
    putLittle(&file, layout.encoding == FLOAT_32 ? 3 : 1, 2);
    putLittle(&file, static_cast<uint64_t>(layout.channels), 2);
    putLittle(&file, static_cast<uint64_t>(layout.rate), 4);
    putLittle(&file, static_cast<uint64_t>(layout.rate) * block, 4);
    putLittle(&file, static_cast<uint64_t>(block), 2);
    putLittle(&file, 8 * static_cast<uint64_t>(bytesPerSample(layout.encoding)), 2);
    file += "data";
    putLittle(&file, data.size(), 4);
    return file + data;
}

// Frames as SDL's disk audio driver reads them for a capture device: native floats, channels interleaved.
inline std::string rawFloatFrames(int32_t rate, int64_t frames, const std::vector<Signal>& signals) {
    std::string out;
    out.reserve(static_cast<size_t>(frames) * signals.size() * 4);
    for (int64_t n = 0; n < frames; n++)
        for (const Signal& s : signals) {
            float f = static_cast<float>(s(double(n) / rate));
            out.append(reinterpret_cast<const char*>(&f), 4);
        }
    return out;
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace sound

// Audio capture through SDL: the device chosen by name or the default, the ring its thread fills, and reading
// that ring under the device's lock.
#include "platform/audiocapture.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int32_t FALLBACK_FRAME_RATE = 48000;   // when the device does not say what it prefers
constexpr int32_t FALLBACK_CHANNELS = 2;
constexpr int32_t CHUNKS_PER_SECOND = 200;       // the device hands frames over every 5 ms or so
constexpr uint64_t RING_MIN_FRAMES = 4096;

SDL_AudioDeviceID device = 0;
int32_t channels = 0;
std::vector<float> ring;            // capacity frames, interleaved
uint64_t capacity = 0;              // a power of two
std::atomic<uint64_t> arrived{0};   // frames written since opening; the ring holds the last capacity of them
std::atomic<uint64_t> lastArrivalMs{0};
SDL_sem* arrivals = nullptr;        // posted at every hand-over

// Runs on the device's thread, with the device's lock held.
void SDLCALL captureFrames(void*, Uint8* stream, int bytes) {
    const float* in = reinterpret_cast<const float*>(stream);
    const uint64_t frames = static_cast<uint64_t>(bytes) / (sizeof(float) * static_cast<uint64_t>(channels));
    const uint64_t at = arrived.load(std::memory_order_relaxed);
    for (uint64_t done = 0; done < frames;) {
        const uint64_t slot = (at + done) & (capacity - 1);
        const uint64_t run = frames - done < capacity - slot ? frames - done : capacity - slot;
        std::memcpy(&ring[slot * channels], in + done * channels, run * channels * sizeof(float));
        done += run;
    }
    arrived.store(at + frames, std::memory_order_release);
    lastArrivalMs.store(SDL_GetTicks64(), std::memory_order_relaxed);
    SDL_SemPost(arrivals);
}

bool startAudio(char* reason) {
    if (SDL_WasInit(SDL_INIT_AUDIO) != 0) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) return true;
    std::snprintf(reason, AUDIO_CAPTURE_REASON_SIZE, "audio cannot be started: %s", SDL_GetError());
    return false;
}

uint64_t powerOfTwoAtLeast(uint64_t n) {
    uint64_t p = 1;
    while (p < n) p <<= 1;
    return p;
}

// The index of the first capture device whose name starts with prefix, or -1.
int findDevice(const char* prefix) {
    const size_t length = std::strlen(prefix);
    const int count = SDL_GetNumAudioDevices(1);
    for (int i = 0; i < count; i++) {
        const char* name = SDL_GetAudioDeviceName(i, 1);
        if (name != nullptr && std::strncmp(name, prefix, length) == 0) return i;
    }
    return -1;
}

}  // namespace

int listAudioCaptureDevices(void (*each)(const char* name), char reason[AUDIO_CAPTURE_REASON_SIZE]) {
    if (!startAudio(reason)) return -1;
    const int count = SDL_GetNumAudioDevices(1);
    for (int i = 0; i < count; i++) {
        const char* name = SDL_GetAudioDeviceName(i, 1);
        if (name != nullptr) each(name);
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return count < 0 ? 0 : count;
}

int openAudioCapture(const char* namePrefix, int32_t frameRate, AudioCaptureFormat* format,
                     char reason[AUDIO_CAPTURE_REASON_SIZE]) {
    closeAudioCapture();
    if (!startAudio(reason)) return -1;
    const char* name = nullptr;
    SDL_AudioSpec preferred;
    SDL_zero(preferred);
    if (namePrefix != nullptr) {
        int index = findDevice(namePrefix);
        if (index < 0) {
            std::snprintf(reason, AUDIO_CAPTURE_REASON_SIZE,
                          "no capture device's name starts with \"%s\" (--list-sources lists them)", namePrefix);
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return -1;
        }
        name = SDL_GetAudioDeviceName(index, 1);
        if (SDL_GetAudioDeviceSpec(index, 1, &preferred) != 0) SDL_zero(preferred);
    } else if (SDL_GetDefaultAudioInfo(nullptr, &preferred, 1) != 0) {
        SDL_zero(preferred);
    }

    int32_t rate = frameRate != 0 ? frameRate : (preferred.freq > 0 ? preferred.freq : FALLBACK_FRAME_RATE);
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = rate;
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(preferred.channels > 0 ? preferred.channels : FALLBACK_CHANNELS);
    want.samples = static_cast<Uint16>(powerOfTwoAtLeast(static_cast<uint64_t>(rate / CHUNKS_PER_SECOND)));
    want.callback = captureFrames;
    // A rate that was asked for is kept (SDL converts to it); otherwise the device's own is taken as it is.
    int changes = SDL_AUDIO_ALLOW_CHANNELS_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE;
    if (frameRate == 0) changes |= SDL_AUDIO_ALLOW_FREQUENCY_CHANGE;
    SDL_AudioSpec have;
    SDL_zero(have);
    device = SDL_OpenAudioDevice(name, 1, &want, &have, changes);
    if (device == 0) {
        std::snprintf(reason, AUDIO_CAPTURE_REASON_SIZE, "the capture device cannot be opened: %s", SDL_GetError());
        closeAudioCapture();
        return -1;
    }
    // The device opens paused, so the ring its thread fills can still be laid out for the format it settled on.
    channels = have.channels;
    const uint64_t second = static_cast<uint64_t>(have.freq);
    capacity = powerOfTwoAtLeast(second > RING_MIN_FRAMES ? second : RING_MIN_FRAMES);
    ring.assign(capacity * static_cast<uint64_t>(channels), 0.0f);
    arrived.store(0);
    lastArrivalMs.store(SDL_GetTicks64());
    arrivals = SDL_CreateSemaphore(0);
    format->frameRate = have.freq;
    format->channels = have.channels;
    format->chunk = have.samples;
    SDL_PauseAudioDevice(device, 0);
    return 0;
}

uint64_t audioCaptureArrived() {
    return arrived.load(std::memory_order_acquire);
}

uint32_t readAudioCapture(uint64_t first, uint32_t count, float* frames, uint64_t* copiedFrom) {
    *copiedFrom = first;
    if (device == 0) return 0;
    SDL_LockAudioDevice(device);
    const uint64_t end = arrived.load(std::memory_order_relaxed);
    const uint64_t oldest = end > capacity ? end - capacity : 0;
    uint64_t from = first < oldest ? oldest : first;
    uint64_t to = first + count < end ? first + count : end;
    uint64_t copied = 0;
    for (uint64_t at = from; at < to;) {
        const uint64_t slot = at & (capacity - 1);
        const uint64_t run = to - at < capacity - slot ? to - at : capacity - slot;
        std::memcpy(frames + copied * channels, &ring[slot * channels], run * channels * sizeof(float));
        copied += run;
        at += run;
    }
    SDL_UnlockAudioDevice(device);
    *copiedFrom = from;
    return static_cast<uint32_t>(copied);
}

uint32_t audioCaptureQuietMs() {
    return static_cast<uint32_t>(SDL_GetTicks64() - lastArrivalMs.load(std::memory_order_relaxed));
}

bool audioCaptureRemoved() {
    return device == 0 || SDL_GetAudioDeviceStatus(device) == SDL_AUDIO_STOPPED;
}

void waitForAudioCapture(uint32_t ms) {
    if (arrivals == nullptr) {
        SDL_Delay(ms);
        return;
    }
    SDL_SemWaitTimeout(arrivals, ms);
}

void closeAudioCapture() {
    if (device != 0) SDL_CloseAudioDevice(device);
    device = 0;
    if (arrivals != nullptr) SDL_DestroySemaphore(arrivals);
    arrivals = nullptr;
    if (SDL_WasInit(SDL_INIT_AUDIO) != 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

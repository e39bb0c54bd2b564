// The web page's audio capture: the page has no capture device for the instrument, so there is none to list
// and opening one is refused with the reason.
#include <cstdio>

#include "platform/audiocapture.h"

namespace {

constexpr const char* NO_CAPTURE = "the web page edition has no audio capture (run the desktop program for it)";

}  // namespace

int listAudioCaptureDevices(void (*)(const char*), char[AUDIO_CAPTURE_REASON_SIZE]) {
    return 0;
}

int openAudioCapture(const char*, int32_t, AudioCaptureFormat*, char reason[AUDIO_CAPTURE_REASON_SIZE]) {
    std::snprintf(reason, AUDIO_CAPTURE_REASON_SIZE, "%s", NO_CAPTURE);
    return -1;
}

uint64_t audioCaptureArrived() {
    return 0;
}

uint32_t readAudioCapture(uint64_t first, uint32_t, float*, uint64_t* copiedFrom) {
    *copiedFrom = first;
    return 0;
}

uint32_t audioCaptureQuietMs() {
    return 0;
}

bool audioCaptureRemoved() {
    return true;
}

void waitForAudioCapture(uint32_t) {
}

void closeAudioCapture() {
}

// Live frames from an audio capture device through SDL: the device's own thread fills a ring of the last
// second or so, which is read by frame position; a device that goes away is noticed.
#pragma once

#include <cstddef>
#include <cstdint>

struct AudioCaptureFormat {
    int32_t frameRate;  // frames per second
    int32_t channels;   // samples in a frame
    int32_t chunk;      // frames the device hands over at a time
};

constexpr size_t AUDIO_CAPTURE_REASON_SIZE = 200;   // room for a reason why a device cannot be opened

// Calls each with the name of every capture device SDL sees, in SDL's order. Returns how many, or -1 when
// audio cannot be started at all (the reason in reason).
int listAudioCaptureDevices(void (*each)(const char* name), char reason[AUDIO_CAPTURE_REASON_SIZE]);

// Opens the first capture device whose name starts with namePrefix (nullptr: the system's default device) at
// frameRate (0: the device's own rate) and starts capturing. Returns 0 with *format filled in, or -1 with a
// one-line reason. One device is open at a time.
int openAudioCapture(const char* namePrefix, int32_t frameRate, AudioCaptureFormat* format,
                     char reason[AUDIO_CAPTURE_REASON_SIZE]);

// Frames that arrived since the device was opened.
uint64_t audioCaptureArrived();

// Copies the frames from position first on, up to count of them and only those still in the ring, into frames
// (interleaved). Returns how many were copied; *copiedFrom is the position of the first one, later than first
// when older frames have been overwritten.
uint32_t readAudioCapture(uint64_t first, uint32_t count, float* frames, uint64_t* copiedFrom);

// Milliseconds of real time since the last frames arrived (since opening, before any did).
uint32_t audioCaptureQuietMs();

// True when the device has gone away (unplugged, its server gone); it delivers nothing more until reopened.
bool audioCaptureRemoved();

// Gives up the processor until frames arrive or ms milliseconds of real time have passed.
void waitForAudioCapture(uint32_t ms);

// Stops capturing and closes the device. Harmless when none is open.
void closeAudioCapture();

// Choosing and opening the signal source from the run options: the checks whose one-line messages refuse a
// source before the screen opens, the words of the window's title, and the queries the screen may make.
#include "acquisition/source.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "acquisition/sourcestream.h"
#include "acquisition/sourcesweep.h"
#include "state/state.h"
#include "platform/options.h"
#include "platform/process.h"
#include "platform/stdstreams.h"

namespace {

// Must stay nonzero: openSignalSource takes 0 as success and passes any other status straight
// back.
constexpr int REFUSED = 2;
constexpr const char* NAMED_AUDIO = "audio=";
constexpr const char* FILE_SOURCE = "file=";

// Cuts a message at 511 characters and returns REFUSED, so a failing check can report and set its
// status in one expression. The format attribute lets the compiler check the arguments against the
// format string.
__attribute__((format(printf, 1, 2))) int refuse(const char* format, ...) {
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    writeStandardError("vantiko: ");
    writeStandardError(line);
    writeStandardError("\n");
    return REFUSED;
}

void printLine(const char* text) {
    writeStandardOutput(text);
    writeStandardOutput("\n");
}

// The result points into path, not to a copy: "/tmp/tone.wav" gives "tone.wav", and a path without
// a slash comes back whole.
const char* baseName(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

bool rateTaken(int32_t rate) {
    return rate >= LOWEST_FRAME_RATE && rate <= HIGHEST_FRAME_RATE;
}

// The device's real rate and channel count are known only once it is open, so it is opened first
// and checked afterwards. A null name is what plain "audio" passes.
int openAudioSource(const char* name) {
    AudioCaptureFormat format;
    char reason[AUDIO_CAPTURE_REASON_SIZE];
    if (openAudioCapture(name, platformOptions.frameRate, &format, reason) != 0)
        return refuse("--source=%s: %s", platformOptions.source, reason);
    int status = 0;
    if (!rateTaken(format.frameRate))
        status = refuse("--source=%s: the capture device runs at %d Hz, outside %d..%d Hz (--rate asks for another)",
                        platformOptions.source, format.frameRate, LOWEST_FRAME_RATE, HIGHEST_FRAME_RATE);
    else if (platformOptions.channel > format.channels)
        status = refuse("--channel=%d: the capture device has %d channel%s", platformOptions.channel, format.channels,
                        format.channels == 1 ? "" : "s");
    // Nothing has been stored in source yet and no exit handler is registered, so a refused device
    // has to be closed here.
    if (status != 0) {
        closeAudioCapture();
        return status;
    }
    source.kind = SOURCE_AUDIO;
    // resumeCapture opens the device by this name again after a loss, and accepts it only at the
    // frame rate stored below.
    source.deviceName = name;
    source.deviceOpen = true;
    source.frameRate = format.frameRate;
    source.channels = format.channels;
    source.marginFrames = 2 * static_cast<uint32_t>(format.chunk);
    std::snprintf(source.title, sizeof source.title, "audio %d Hz", format.frameRate);
    return 0;
}

int openFileSource(const char* path) {
    SoundFileInfo info;
    char reason[SOUND_FILE_REASON_SIZE];
    SoundFile* file = openSoundFile(path, &info, reason);
    if (file == nullptr) return refuse("sound file %s %s", path, reason);
    int status = 0;
    // The first failing check ends the chain, so one line is printed. Later code leans on these
    // limits: fetchDue takes the position modulo the frame count, which must not be zero, and
    // resumeFile reads one frame into an array of MAX_SOURCE_CHANNELS floats.
    if (info.channels < 1)
        status = refuse("sound file %s has no channels", path);
    else if (!rateTaken(info.frameRate))
        status = refuse("sound file %s has a frame rate of %d Hz, outside %d..%d Hz", path, info.frameRate,
                        LOWEST_FRAME_RATE, HIGHEST_FRAME_RATE);
    else if (info.channels > MAX_SOURCE_CHANNELS)
        status = refuse("sound file %s has %d channels, more than %d", path, info.channels, MAX_SOURCE_CHANNELS);
    else if (info.frames < 1)
        status = refuse("sound file %s holds no sound", path);
    else if (platformOptions.channel > info.channels)
        status = refuse("--channel=%d: sound file %s has %d channel%s", platformOptions.channel, path, info.channels,
                        info.channels == 1 ? "" : "s");
    if (status != 0) {
        closeSoundFile(file);
        return status;
    }
    source.kind = SOURCE_FILE;
    // From here source owns the file, and closeSignalSource closes it.
    source.file = file;
    source.fileFrames = info.frames;
    source.frameRate = info.frameRate;
    source.channels = info.channels;
    std::snprintf(source.title, sizeof source.title, "file %s %d Hz", baseName(path), info.frameRate);
    return 0;
}

}  // namespace

int listSignalSources() {
    char reason[AUDIO_CAPTURE_REASON_SIZE];
    if (listAudioCaptureDevices(printLine, reason) < 0) return refuse("--list-sources: %s", reason);
    return 0;
}

int openSignalSource() {
    const char* chosen = platformOptions.source;
    // The simulator leaves source at its defaults and registers no exit handler.
    if (std::strcmp(chosen, "sim") == 0) return 0;
    int status;
    if (std::strcmp(chosen, "audio") == 0)
        status = openAudioSource(nullptr);
    else if (std::strncmp(chosen, NAMED_AUDIO, std::strlen(NAMED_AUDIO)) == 0)
        status = openAudioSource(chosen + std::strlen(NAMED_AUDIO));
    else
        status = openFileSource(chosen + std::strlen(FILE_SOURCE));
    if (status != 0) return status;
    // The option counts channels from 1, appendFrames from 0: --channel=2 picks index 1 of each
    // frame.
    source.channel = platformOptions.channel - 1;
    source.fullScale = platformOptions.fullScale;
    // Needs the frame rate and channel count set by the opener: 48000 Hz gives a history of 65536
    // frames.
    prepareSourceHistory();
    resetSourceSweep();
    registerExitHandler(closeSignalSource);
    return 0;
}

void closeSignalSource() {
    if (source.kind == SOURCE_AUDIO) closeAudioCapture();
    closeSoundFile(source.file);
    // Back at the defaults the kind is the simulator again, so a second call closes no capture
    // device.
    source = SignalSource{};
}

bool sourceIsReal() {
    return source.kind != SOURCE_SIMULATOR;
}

const char* sourceTitle() {
    return source.title;
}

// Reports the flag as the stream code last left it; asking does not check the device or file.
bool sourceLost() {
    return source.lost;
}

// The product is the sample spacing in frames: at 48000 Hz, 10 microseconds is 0.48 frames, so
// true, while 100 microseconds is 4.8, so false. A spacing of exactly one frame counts as
// measured.
bool sourceInterpolates() {
    return sourceIsReal() && static_cast<double>(sampleInterval[state.timeScale]) * source.frameRate < 1.0;
}

uint64_t sourceDroppedFrames() {
    return source.dropped;
}

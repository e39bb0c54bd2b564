// Fuzz entry of the sound-file reader: a file held in an anonymous memory file, opened by its path as the
// program opens a --source=file=PATH, read to its end (up to a limit), sought back to its start and read
// again, closed.
//
// Input: the file's bytes.
#pragma once

#include <dirent.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/soundfile.h"

namespace soundfile {

constexpr int64_t MOST_FRAMES = 1 << 16;   // frames read of one input; the rest reads as these do
constexpr int64_t BLOCK_FRAMES = 4096;
constexpr int32_t MOST_CHANNELS = 1024;    // libsndfile's own limit

inline int openDescriptors() {
    int n = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (readdir(dir) != nullptr) n++;
        closedir(dir);
    }
    return n;
}

// Reads blocks until the end or the limit; nullptr when every block kept the reader's promises.
inline const char* readThrough(SoundFile* file, const SoundFileInfo& info, std::vector<float>* first) {
    std::vector<float> block(static_cast<size_t>(BLOCK_FRAMES * info.channels));
    int64_t total = 0;
    while (total < MOST_FRAMES) {
        const int64_t got = readSoundFileFrames(file, block.data(), BLOCK_FRAMES);
        if (got < 0) return nullptr;   // a read that fails is the caller's to handle, and ends the file here
        if (got == 0) break;
        if (got > BLOCK_FRAMES) return "more frames read than asked for";
        for (int64_t i = 0; i < got * info.channels; i++)
            if (!std::isfinite(block[static_cast<size_t>(i)])) return "a sample read is not finite";
        if (total == 0) first->assign(block.begin(), block.begin() + got * info.channels);
        total += got;
    }
    if (total > info.frames && total < MOST_FRAMES) return "more frames read than the file holds";
    return nullptr;
}

}  // namespace soundfile

inline const char* fuzzSoundFile(const uint8_t* data, size_t size) {
    using namespace soundfile;
    const int before = openDescriptors();
    int memory = memfd_create("sound", MFD_CLOEXEC);
    if (memory < 0) return nullptr;
    for (size_t done = 0; done < size;) {
        ssize_t n = write(memory, data + done, size - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", memory);
    SoundFileInfo info{};
    char reason[SOUND_FILE_REASON_SIZE] = "";
    SoundFile* file = openSoundFile(path, &info, reason);
    const char* broken = nullptr;
    if (file == nullptr) {
        if (reason[0] == '\0' || std::strchr(reason, '\n') != nullptr) broken = "a refusal without a one-line reason";
    } else if (info.channels < 1 || info.channels > MOST_CHANNELS || info.frames < 0) {
        broken = "a file opened with channels or frames out of range";
    } else {
        // Played round, the file is sought back to its start and read again. A lossy decoder (MPEG, Vorbis)
        // need not give the same frames the second time, so only the promises of each reading are checked.
        std::vector<float> first, again;
        broken = readThrough(file, info, &first);
        if (broken == nullptr && !first.empty() && seekSoundFile(file, 0) == 0) broken = readThrough(file, info, &again);
    }
    closeSoundFile(file);
    close(memory);
    if (broken == nullptr && openDescriptors() != before) broken = "a descriptor was left open";
    return broken;
}

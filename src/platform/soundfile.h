// Sound files read through libsndfile (WAV, FLAC, AIFF, CAF, OGG and the rest it knows), streamed a block at a
// time: frames come out as interleaved floats, +1.0 being the format's full scale.
#pragma once

#include <cstddef>
#include <cstdint>

struct SoundFile;   // an open file; only these operations look inside

struct SoundFileInfo {
    int32_t frameRate;  // frames per second, as the header says
    int32_t channels;   // samples in a frame, as the header says
    int64_t frames;     // frames the file really holds
};

constexpr size_t SOUND_FILE_REASON_SIZE = 160;   // room for a reason why a file cannot be opened

// Opens path for reading. Returns the file with *info filled in, or nullptr with a one-line reason (no name in
// it, no line break) in reason: missing or unreadable, not a regular file (a directory, a FIFO: never blocks),
// empty, not a sound file libsndfile reads, or a header that declares more sound than the file holds.
SoundFile* openSoundFile(const char* path, SoundFileInfo* info, char reason[SOUND_FILE_REASON_SIZE]);

// Reads up to count frames from the current position into frames (count x channels floats); a sample that is
// not a finite number reads as 0. Returns the frames read, 0 at the end of the file, -1 when reading fails.
int64_t readSoundFileFrames(SoundFile* file, float* frames, int64_t count);

// Moves the current position to frame (0..frames). Returns 0, or -1.
int seekSoundFile(SoundFile* file, int64_t frame);

// Closes the file and gives back everything it held. Harmless with nullptr.
void closeSoundFile(SoundFile* file);

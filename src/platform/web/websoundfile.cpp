// The web page's sound files: the page is built without libsndfile, so a sound file is refused with the reason.
#include <cstdio>

#include "platform/soundfile.h"

SoundFile* openSoundFile(const char*, SoundFileInfo*, char reason[SOUND_FILE_REASON_SIZE]) {
    std::snprintf(reason, SOUND_FILE_REASON_SIZE, "cannot be played by the web page edition (the desktop program can)");
    return nullptr;
}

int64_t readSoundFileFrames(SoundFile*, float*, int64_t) {
    return -1;
}

int seekSoundFile(SoundFile*, int64_t) {
    return -1;
}

void closeSoundFile(SoundFile*) {
}

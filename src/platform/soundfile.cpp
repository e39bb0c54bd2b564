// Sound files through libsndfile: the checks made before the library sees a file, the reasons given when it
// refuses one, and reading frames with non-finite samples made harmless.
#include "platform/soundfile.h"

#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>

struct SoundFile {
    SNDFILE* sound;
    int fd;             // the descriptor libsndfile reads; closed here, never by the library
    int32_t channels;
};

namespace {

// libsndfile keeps what it read of a header as text. It is the only place that tells a header's declared
// sizes where the library has trimmed them to the file: a chunk's line "data : 1000000000 (should be 2000)".
constexpr size_t HEADER_LOG_SIZE = 4096;
constexpr long CHUNK_ID_LENGTH = 4;     // RIFF, data, FORM, SSND...: other lines carry other numbers

// A declared size up to twice what the file holds is taken as a recording cut short, and played as far as it
// goes; more than that is a header that cannot be trusted.
bool declaresFarMoreThanHeld(const char* log) {
    for (const char* at = std::strstr(log, "(should be "); at != nullptr; at = std::strstr(at + 1, "(should be ")) {
        const char* lineStart = at;
        while (lineStart > log && lineStart[-1] != '\n') lineStart--;
        while (*lineStart == ' ') lineStart++;
        const char* colon = std::strstr(lineStart, " : ");
        if (colon == nullptr || colon > at || colon - lineStart != CHUNK_ID_LENGTH) continue;
        long long declared = 0, held = 0;
        if (std::sscanf(colon + 3, "%lld", &declared) != 1 || std::sscanf(at, "(should be %lld", &held) != 1) continue;
        if (held >= 0 && declared > 2 * held) return true;
    }
    return false;
}

// The number after a label such as "Channels" in libsndfile's header text, or -1 when the label is absent.
long long loggedNumber(const char* log, const char* label) {
    const char* at = std::strstr(log, label);
    if (at == nullptr) return -1;
    at = std::strchr(at, ':');
    long long n = -1;
    if (at == nullptr || std::sscanf(at + 1, "%lld", &n) != 1) return -1;
    return n;
}

void giveReason(char* reason, const char* format, const char* detail = "") {
    std::snprintf(reason, SOUND_FILE_REASON_SIZE, format, detail);
}

// Why libsndfile refused a file: the plain cases in plain words, the rest in the library's own.
void explainRefusal(char* reason) {
    char log[HEADER_LOG_SIZE] = "";
    sf_command(nullptr, SFC_GET_LOG_INFO, log, sizeof log);
    if (loggedNumber(log, "Channels") == 0) giveReason(reason, "has no channels");
    else if (loggedNumber(log, "Sample Rate") == 0) giveReason(reason, "has a frame rate of 0 Hz");
    else giveReason(reason, "is not a sound file that can be read (%s)", sf_strerror(nullptr));
}

// The descriptor of a regular, non-empty file, or -1 with the reason. Opening does not wait: a FIFO without a
// writer is refused here instead of holding the program up.
int openRegularFile(const char* path, char* reason) {
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) giveReason(reason, "does not exist");
        else giveReason(reason, "cannot be read: %s", std::strerror(errno));
        return -1;
    }
    struct stat status;
    const char* refusal = nullptr;
    if (fstat(fd, &status) != 0) refusal = "cannot be read";
    else if (S_ISDIR(status.st_mode)) refusal = "is a directory";
    else if (!S_ISREG(status.st_mode)) refusal = "is not a regular file";
    else if (status.st_size == 0) refusal = "is empty";
    if (refusal != nullptr) {
        giveReason(reason, refusal);
        close(fd);
        return -1;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

}  // namespace

SoundFile* openSoundFile(const char* path, SoundFileInfo* info, char reason[SOUND_FILE_REASON_SIZE]) {
    int fd = openRegularFile(path, reason);
    if (fd < 0) return nullptr;
    SF_INFO sfInfo;
    std::memset(&sfInfo, 0, sizeof sfInfo);
    SNDFILE* sound = sf_open_fd(fd, SFM_READ, &sfInfo, SF_FALSE);
    if (sound == nullptr) {
        explainRefusal(reason);
        close(fd);
        return nullptr;
    }
    char log[HEADER_LOG_SIZE] = "";
    sf_command(sound, SFC_GET_LOG_INFO, log, sizeof log);
    if (declaresFarMoreThanHeld(log)) {
        giveReason(reason, "has a header that declares far more sound than the file holds");
        sf_close(sound);
        close(fd);
        return nullptr;
    }
    info->frameRate = sfInfo.samplerate;
    info->channels = sfInfo.channels;
    info->frames = sfInfo.frames;
    return new SoundFile{sound, fd, sfInfo.channels};
}

int64_t readSoundFileFrames(SoundFile* file, float* frames, int64_t count) {
    sf_count_t got = sf_readf_float(file->sound, frames, count);
    if (got == 0 && sf_error(file->sound) != SF_ERR_NO_ERROR) return -1;
    // A float file can hold infinities and NaNs; one of them would stay in every filter it passes through.
    const int64_t samples = got * file->channels;
    for (int64_t i = 0; i < samples; i++)
        if (!std::isfinite(frames[i])) frames[i] = 0.0f;
    return got;
}

int seekSoundFile(SoundFile* file, int64_t frame) {
    return sf_seek(file->sound, frame, SEEK_SET) == frame ? 0 : -1;
}

void closeSoundFile(SoundFile* file) {
    if (file == nullptr) return;
    sf_close(file->sound);
    close(file->fd);
    delete file;
}

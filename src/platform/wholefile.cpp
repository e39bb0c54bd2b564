// Whole files through POSIX: a bounded read of a regular file or a pipe, and the temporary file that is renamed
// over a name once it is complete.
#include "platform/wholefile.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t READ_CHUNK = 65536;
constexpr int TEMPORARY_NAME_TRIES = 100;

bool readable(const struct stat& info) {
    return S_ISREG(info.st_mode) || S_ISFIFO(info.st_mode);
}

// Reads fd to its end into *text, at most limit + 1 bytes.
WholeReadResult readAll(int fd, size_t limit, std::string* text) {
    char chunk[READ_CHUNK];
    for (;;) {
        size_t room = limit + 1 - text->size();
        ssize_t got = read(fd, chunk, room < sizeof chunk ? room : sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return WHOLE_READ_FAILED;
        if (got == 0) return WHOLE_READ_DONE;
        text->append(chunk, static_cast<size_t>(got));
        if (text->size() > limit) return WHOLE_READ_TOO_LARGE;
    }
}

}  // namespace

WholeReadResult readWholeFile(const char* name, size_t limit, std::string* text) {
    text->clear();
    if (std::strcmp(name, "-") == 0) return readAll(STDIN_FILENO, limit, text);
    // Looked at before it is opened: opening a device can have effects of its own, and reading one may never end.
    struct stat info;
    if (stat(name, &info) != 0) return WHOLE_READ_FAILED;
    if (!readable(info)) return WHOLE_READ_NOT_A_FILE;
    if (S_ISREG(info.st_mode) && static_cast<uintmax_t>(info.st_size) > limit) return WHOLE_READ_TOO_LARGE;
    int fd = open(name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return WHOLE_READ_FAILED;
    WholeReadResult result = fstat(fd, &info) != 0 ? WHOLE_READ_FAILED
                             : !readable(info)     ? WHOLE_READ_NOT_A_FILE
                                                   : readAll(fd, limit, text);
    int error = errno;
    close(fd);
    errno = error;
    if (result != WHOLE_READ_DONE) text->clear();
    return result;
}

int createReplacement(const std::string& hostName, std::string* temporary) {
    struct stat info;
    bool exists = lstat(hostName.c_str(), &info) == 0;
    if (exists && (!S_ISREG(info.st_mode) || access(hostName.c_str(), W_OK) != 0)) return -1;
    if (!exists && errno != ENOENT) return -1;
    size_t slash = hostName.rfind('/');
    std::string directory = slash == std::string::npos ? "" : hostName.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? hostName : hostName.substr(slash + 1);
    if (base.empty()) return -1;
    // A hidden name of this process's own, so that a directory search for the name's stem never sees it.
    static unsigned serial;
    for (int i = 0; i < TEMPORARY_NAME_TRIES; i++) {
        std::string candidate =
            directory + "." + base + "." + std::to_string(getpid()) + "." + std::to_string(serial++) + ".tmp";
        int fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            if (exists) fchmod(fd, info.st_mode & 07777);
            *temporary = candidate;
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

int commitReplacement(const std::string& temporary, const std::string& hostName) {
    struct stat info;
    bool replaceable = lstat(hostName.c_str(), &info) == 0 ? S_ISREG(info.st_mode) : errno == ENOENT;
    if (!replaceable || rename(temporary.c_str(), hostName.c_str()) != 0) {
        discardReplacement(temporary);
        return -1;
    }
    return 0;
}

void discardReplacement(const std::string& temporary) {
    unlink(temporary.c_str());
}

// Writing a whole file through a temporary file in the same directory and a rename.
#include "platform/wholefile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dospath.h"

namespace {

// Writes every byte, retrying writes cut short.
bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

int writeWholeFile(const char* name, const char* data, size_t size) {
    std::string target = hostPathOf(name);
    std::string temporary = target + ".XXXXXX";
    int fd = mkstemp(temporary.data());
    if (fd < 0) return -1;
    // mkstemp makes the file private; the finished file gets the permissions a new file would get.
    mode_t mask = umask(0);
    umask(mask);
    bool good = fchmod(fd, 0666 & ~mask) == 0 && writeAll(fd, data, size) && fsync(fd) == 0;
    int saved = errno;
    if (close(fd) != 0 && good) {
        good = false;
        saved = errno;
    }
    if (good && rename(temporary.c_str(), target.c_str()) == 0) return 0;
    if (good) saved = errno;
    unlink(temporary.c_str());
    errno = saved;
    return -1;
}

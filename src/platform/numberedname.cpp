// Claiming the next free numbered name by exclusive creation.
#include "platform/numberedname.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

// Reserves numbered files by trying names upward from 000; O_EXCL makes open fail on a name that
// exists, so the test and the creation are one step.
int claimNumberedName(const char* ext, char* name, size_t size) {
    for (int n = 0; n < NUMBERED_NAME_COUNT; n++) {
        std::snprintf(name, size, "vantiko%03d%s", n, ext);
        int fd = open(name, O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd >= 0) {
            close(fd);
            return 0;
        }
    }
    return -1;
}

void releaseNumberedName(const char* name) {
    unlink(name);
}

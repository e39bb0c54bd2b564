// Numbered screenshots, claimed so that two of them never go into the same file.
#include "platform/screenshotfile.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "platform/graphics.h"

namespace {

constexpr int MAX_SCREENSHOTS = 1000;

// Claims the next free numbered file name in the current directory; creating it exclusively means two
// screenshots can never be written into the same file.
bool claimScreenshotName(char* name, size_t size) {
    for (int n = 0; n < MAX_SCREENSHOTS; n++) {
        std::snprintf(name, size, "vantiko%03d.png", n);
        int fd = open(name, O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd >= 0) {
            close(fd);
            return true;
        }
    }
    return false;
}

}  // namespace

int takeNumberedScreenshot(char* name, size_t size) {
    if (!claimScreenshotName(name, size)) {
        std::fprintf(stderr, "vantiko: no free screenshot name (vantiko000.png to vantiko999.png are taken)\n");
        return -1;
    }
    if (saveScreenshot(name) != 0) {
        unlink(name);
        std::fprintf(stderr, "vantiko: could not write the screenshot %s\n", name);
        return -1;
    }
    std::fflush(stdout);
    std::printf("Screenshot saved to %s\n", name);
    std::fflush(stdout);
    return 0;
}

// Numbered screenshots, claimed so that two of them never go into the same file.
#include "platform/screenshotfile.h"

#include <cstdio>

#include "platform/filekind.h"
#include "platform/graphics.h"
#include "platform/notices.h"
#include "platform/numberedname.h"

// Claims a free name before the picture is written and gives it back when saving fails, so each
// failure path returns -1 after telling both standard error and the notice.
int takeNumberedScreenshot(int width, int height, char* name, size_t size) {
    if (claimNumberedName(".png", name, size) != 0) {
        std::fprintf(stderr, "vantiko: no free screenshot name (vantiko000.png to vantiko999.png are taken)\n");
        postNotice("Screenshot not saved: vantiko000.png to vantiko999.png are taken");
        return -1;
    }
    // Both sizes must be above 0: 640 by 0 still saves unscaled.
    bool scaled = width > 0 && height > 0;
    if ((scaled ? saveScaledScreenshot(name, width, height) : saveScreenshot(name)) != 0) {
        releaseNumberedName(name);
        std::fprintf(stderr, "vantiko: could not write the screenshot %s\n", name);
        postNotice("Screenshot not saved: the file could not be written");
        return -1;
    }
    std::fflush(stdout);
    std::printf("Screenshot saved to %s\n", name);
    std::fflush(stdout);
    char where[NOTICE_SIZE];
    absoluteName(name, where, sizeof where);
    // The prefix takes 20 characters, so the 32 extra bytes keep even a path that fills where from
    // being cut.
    char notice[NOTICE_SIZE + 32];
    std::snprintf(notice, sizeof notice, "Screenshot saved to %s", where);
    postNotice(notice);
    return 0;
}

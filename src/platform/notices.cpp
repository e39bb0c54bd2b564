// The one notice waiting to be shown.
#include "platform/notices.h"

#include <cstdio>

// Holds one message in a static buffer; the flag, not the text, marks it as waiting, so an empty
// notice still counts.
static char waiting[NOTICE_SIZE];
static bool posted = false;

void postNotice(const char* text) {
    std::snprintf(waiting, sizeof waiting, "%s", text);
    posted = true;
}

bool takeNotice(char* text, size_t size) {
    if (!posted) return false;
    std::snprintf(text, size, "%s", waiting);
    posted = false;
    return true;
}

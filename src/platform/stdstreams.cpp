// Standard output and standard error through the C streams.
#include "platform/stdstreams.h"

#include <cstdio>

void writeStandardOutput(const char* text) {
    std::fputs(text, stdout);
    std::fflush(stdout);
}

void writeStandardError(const char* text) {
    std::fputs(text, stderr);
    std::fflush(stderr);
}

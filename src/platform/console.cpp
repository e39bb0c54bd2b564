// Text console output: standard output, flushed at once, and the 80x25 text screen.
#include "platform/console.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/textscreen.h"

// Sends every text to two places, standard output and the 80x25 text screen; consolePrintf formats
// first and passes the finished text to consolePrint, so both places get the same characters.
void consolePrint(const char* text) {
    size_t length = std::strlen(text);
    std::fwrite(text, 1, length, stdout);
    std::fflush(stdout);
    writeTextScreen(text, length);
}

void consolePrintf(const char* format, ...) {
    char small[256];
    va_list args;
    va_start(args, format);
    int length = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (length < 0) return;
    if (static_cast<size_t>(length) < sizeof small) {
        consolePrint(small);
        return;
    }
    std::vector<char> large(static_cast<size_t>(length) + 1);
    // The first vsnprintf used up args, so the list has to be started again before formatting
    // anew.
    va_start(args, format);
    std::vsnprintf(large.data(), large.size(), format, args);
    va_end(args);
    consolePrint(large.data());
}

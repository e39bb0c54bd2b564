// The long options that set up the platform for a run: scripted keys, virtual clock, adapter, window.
#pragma once

#include <cstdint>

struct PlatformOptions {
    bool headless = false;          // no window: console to standard output, graphics in memory only
    const char* keyScript = nullptr;     // --keys=SCRIPT
    const char* keyScriptFile = nullptr; // --keys-file=FILE
    bool virtualClock = false;      // --virtual-clock[=YYYY-MM-DDTHH:MM:SS]
    int64_t virtualClockStart = 0;  // seconds since 1970 read as local time
    const char* adapter = "vga";    // --adapter=vga|ega|herc|none
    int scale = 0;                  // --scale=N, 0 = fit the desktop
    bool fullscreen = false;        // --fullscreen
    const char* phosphor = "white"; // --phosphor=white|green|amber (monochrome adapter)
    uint32_t heapBytes = 0;         // --heap=BYTES caps the far heap, 0 = default
    bool stats = false;             // --stats
    bool help = false;              // --help
    bool version = false;           // --version
};

extern PlatformOptions platformOptions;

// Reads every argument that starts with "--" into platformOptions; others are left to the instrument's own
// option parser. Returns 0, or 2 after printing a message to standard error for an unknown long option or a
// bad value.
int parsePlatformOptions(int argc, char** argv);

// Starts the platform as the options say: clock, heap cap, key script (a malformed script is refused with a
// message naming its position: returns 2), window or headless presenter. Returns 0 when ready.
int startPlatform();

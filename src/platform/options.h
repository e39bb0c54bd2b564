// The long options that set up the platform for a run: scripted keys, virtual clock, adapter, window.
#pragma once

#include <cstdint>

constexpr int32_t LOWEST_FRAME_RATE = 1000;       // frames per second a source may have, and --rate may ask
constexpr int32_t HIGHEST_FRAME_RATE = 1000000;
constexpr int32_t MAX_SOURCE_CHANNELS = 256;      // the highest --channel; a source may have fewer

struct PlatformOptions {
    bool headless = false;          // --headless: no window; console to standard output, graphics in memory only
    const char* keyScript = nullptr;     // --keys=SCRIPT
    const char* keyScriptFile = nullptr; // --keys-file=FILE (a regular file or a pipe, "-" for standard input)
    bool virtualClock = false;      // --virtual-clock[=YYYY-MM-DDTHH:MM:SS]
    int64_t virtualClockStart = 946684800;  // seconds since 1970 read as local time; 2000-01-01T00:00:00
    const char* adapter = "vga";    // --adapter=vga|ega|herc|none
    int scale = 0;                  // --scale=N (1..16), 0 = fit the desktop
    bool fullscreen = false;        // --fullscreen
    const char* phosphor = "white"; // --phosphor=white|green|amber (monochrome adapter)
    uint32_t heapBytes = 0;         // --heap=BYTES caps the far heap, 0 = default
    bool stats = false;             // --stats
    int model = -1;                 // --model=0|1 answers the model prompt; -1 asks it
    bool noIntro = false;           // --no-intro: no introduction on the text console
    const char* exportFormat = nullptr;  // --export=csv: the logs named on the command line are exported
    const char* outputName = nullptr;    // --output=FILE: where an export goes instead of standard output
    const char* source = "sim";     // --source=sim|audio|audio=NAME|file=PATH
    bool listSources = false;       // --list-sources
    int32_t channel = 1;            // --channel=N, 1..MAX_SOURCE_CHANNELS
    double fullScale = 1.0;         // --full-scale=VOLTS: the volts a source's full scale stands for
    int32_t frameRate = 0;          // --rate=HZ asked of a capture device, 0 = the device's own
    bool help = false;              // --help
    bool version = false;           // --version
};

extern PlatformOptions platformOptions;

// Reads every argument that starts with "--" into platformOptions (argv[0], the program, is passed over);
// others are left to the instrument's own option parser. An option given twice takes the last value.
// Returns 0, or 2 after printing a message to standard error for an unknown long option, a value given to an
// option that takes none, a missing value, or a bad value (--keys and --keys-file together count as bad, and
// so does --output without --export, unless --help or --version is there).
int parsePlatformOptions(int argc, char** argv);

// Starts the platform as the options say: clock, heap cap, key script (a malformed script is refused with a
// message on standard error naming the character, counted from 1, and a script file that cannot be read, is
// not a regular file or a pipe, or holds more than KEY_SCRIPT_MAX_BYTES, with a message saying so: returns 2),
// window unless headless, and the keyboard. Returns 0 when ready.
int startPlatform();

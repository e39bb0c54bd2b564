// The platform's long options and the start of the platform for a run.
#include "platform/options.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/clock.h"
#include "platform/heap.h"
#include "platform/keyboard.h"
#include "platform/keyscript.h"
#include "platform/presenter.h"
#include "platform/wholefile.h"

// Turns the arguments that start with "--" into fields of one global record, then starts the
// platform from that record. Each argument is looked up by name in a table whose entry says
// whether a value is allowed and which function checks and stores it; the first failure prints a
// message and ends the parse. Parsing has to come before the start, which takes its settings from
// the record. Text values are kept as pointers into the argument strings, so those strings must
// live as long as the record is used.
PlatformOptions platformOptions;

namespace {

constexpr int REFUSED = 2;

enum ValueRule { NO_VALUE, NEEDS_VALUE, OPTIONAL_VALUE };

// parseOne enforces rule before it calls apply, so the function of a NEEDS_VALUE option may read
// value without a null test; that of an OPTIONAL_VALUE option may not.
struct LongOption {
    const char* name;
    ValueRule rule;
    int (*apply)(const char* value);   // 0, or -1 when the value is bad; value is nullptr when none was given
    const char* expected = nullptr;    // what a good value is, said after "bad value" where it is not plain
};

int refuse(const char* option, const char* message, const char* expected = nullptr) {
    if (expected != nullptr) std::fprintf(stderr, "vantiko: %s: %s: %s (see --help)\n", option, message, expected);
    else std::fprintf(stderr, "vantiko: %s: %s (see --help)\n", option, message);
    return REFUSED;
}

// The word list must end with nullptr, which stops the loop. The match is exact, case included.
bool oneOf(const char* value, const char* const* words) {
    for (; *words != nullptr; words++)
        if (std::strcmp(value, *words) == 0) return true;
    return false;
}

// A decimal number of digits only, within 1..max.
bool readCount(const char* value, uint64_t max, uint64_t* result) {
    // An empty value would skip the loop and be refused as 0 below; this settles it first.
    if (*value == '\0') return false;
    uint64_t n = 0;
    for (const char* c = value; *c != '\0'; c++) {
        if (*c < '0' || *c > '9') return false;
        n = n * 10 + static_cast<uint64_t>(*c - '0');
        // Testing after each digit keeps n from overflowing, since the callers' limits fit in 32
        // bits. With max 16, "17" gives 1, then 17, and is refused; "016" passes as 16.
        if (n > max) return false;
    }
    if (n == 0) return false;
    *result = n;
    return true;
}

// Century years are leap years only when divisible by 400: 2000 is one, 2100 is not.
bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// YYYY-MM-DDTHH:MM:SS, each field with exactly its digits and a real date.
bool readDateTime(const char* value, int64_t* seconds) {
    int year, month, day, hours, minutes, secs;
    int used = 0;
    // The length is tested first, so the fixed positions read here and below, up to 18, lie inside
    // the string.
    if (std::strlen(value) != 19 || value[4] != '-' || value[7] != '-' || value[10] != 'T' || value[13] != ':' ||
        value[16] != ':')
        return false;
    // sscanf alone would accept a sign or leading blanks inside a field, such as "+5" for a day,
    // so every field position must hold a digit.
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18})
        if (value[i] < '0' || value[i] > '9') return false;
    // %n stores the number of characters consumed and is not counted in the result, hence 6 fields
    // and, separately, all 19 characters.
    if (std::sscanf(value, "%4d-%2d-%2dT%2d:%2d:%2d%n", &year, &month, &day, &hours, &minutes, &secs, &used) != 6 ||
        used != 19)
        return false;
    static const int daysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be known to be 1..12 before it indexes the table below. Lower bounds for the
    // time fields are not needed, because digits alone cannot give a negative number.
    if (month < 1 || month > 12 || hours > 23 || minutes > 59 || secs > 59 || year < 1970) return false;
    // For February 2024 this is 28 + 1 = 29, so day 29 passes; for February 2023 it is 28 and day
    // 29 is refused.
    int monthDays = daysInMonth[month - 1] + (month == 2 && isLeapYear(year) ? 1 : 0);
    if (day < 1 || day > monthDays) return false;
    *seconds = localSecondsOf(year, month, day, hours, minutes, secs);
    return true;
}

int applyHeadless(const char*) { platformOptions.headless = true; return 0; }
int applyFullscreen(const char*) { platformOptions.fullscreen = true; return 0; }
int applyStats(const char*) { platformOptions.stats = true; return 0; }
int applyHelp(const char*) { platformOptions.help = true; return 0; }
int applyVersion(const char*) { platformOptions.version = true; return 0; }

// An empty script is accepted here, unlike an empty file name: the pointer is then not null, so
// the option still counts as given.
int applyKeys(const char* value) {
    platformOptions.keyScript = value;
    return 0;
}

int applyKeysFile(const char* value) {
    if (*value == '\0') return -1;
    platformOptions.keyScriptFile = value;
    return 0;
}

int applyVirtualClock(const char* value) {
    platformOptions.virtualClock = true;
    // Without a value the start time already in the record stays, which is the default unless an
    // earlier option set it.
    if (value == nullptr) return 0;
    return readDateTime(value, &platformOptions.virtualClockStart) ? 0 : -1;
}

int applyAdapter(const char* value) {
    static const char* const adapters[] = {"vga", "ega", "herc", "none", nullptr};
    if (!oneOf(value, adapters)) return -1;
    platformOptions.adapter = value;
    return 0;
}

// A value of 0 is refused by readCount, so fitting the desktop is had by leaving the option out,
// not by --scale=0.
int applyScale(const char* value) {
    uint64_t n;
    if (!readCount(value, 16, &n)) return -1;
    platformOptions.scale = static_cast<int>(n);
    return 0;
}

int applyPhosphor(const char* value) {
    static const char* const colours[] = {"white", "green", "amber", nullptr};
    if (!oneOf(value, colours)) return -1;
    platformOptions.phosphor = value;
    return 0;
}

int applyHeap(const char* value) {
    uint64_t n;
    // The limit makes the cast below lossless. As 0 is refused, a stored 0 still means that no cap
    // was asked for.
    if (!readCount(value, UINT32_MAX, &n)) return -1;
    platformOptions.heapBytes = static_cast<uint32_t>(n);
    return 0;
}

int applyModel(const char* value) {
    // Comparing whole strings refuses "01" and "1x", so the single digit converted below is the
    // entire value.
    if (std::strcmp(value, "0") != 0 && std::strcmp(value, "1") != 0) return -1;
    platformOptions.model = value[0] - '0';
    return 0;
}

int applyNoIntro(const char*) { platformOptions.noIntro = true; return 0; }

int applyExport(const char* value) {
    if (std::strcmp(value, "csv") != 0) return -1;
    platformOptions.exportFormat = value;
    return 0;
}

int applyOutput(const char* value) {
    if (*value == '\0') return -1;
    platformOptions.outputName = value;
    return 0;
}

// sim, audio, audio=NAME or file=PATH, the name and path not empty; whether they exist is the source's to say.
int applySource(const char* value) {
    // Index 6 is read only after the six characters of "audio=" have matched, so it is at worst
    // the terminating NUL. A bare "audio=" is refused, as it equals none of the accepted words
    // either.
    const bool named = std::strncmp(value, "audio=", 6) == 0 && value[6] != '\0';
    const bool file = std::strncmp(value, "file=", 5) == 0 && value[5] != '\0';
    if (std::strcmp(value, "sim") != 0 && std::strcmp(value, "audio") != 0 && !named && !file) return -1;
    platformOptions.source = value;
    return 0;
}

int applyListSources(const char*) { platformOptions.listSources = true; return 0; }

int applyChannel(const char* value) {
    uint64_t n;
    if (!readCount(value, MAX_SOURCE_CHANNELS, &n)) return -1;
    platformOptions.channel = static_cast<int32_t>(n);
    return 0;
}

int applyFullScale(const char* value) {
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // otherwise refuse a good number.
    errno = 0;
    double volts = std::strtod(value, &end);
    // For an empty value end stays at the start, where *end is already NUL, so emptiness needs its
    // own test. "2.5V" stops at the V and is refused; isfinite turns away "inf" and "nan", which
    // strtod accepts.
    if (*value == '\0' || *end != '\0' || errno == ERANGE || !std::isfinite(volts) || volts <= 0.0) return -1;
    platformOptions.fullScale = volts;
    return 0;
}

int applyRate(const char* value) {
    uint64_t n;
    // readCount knows only an upper limit, so the lower one is tested here, after the call has
    // succeeded and n is set: 999 is refused, 1000 passes.
    if (!readCount(value, HIGHEST_FRAME_RATE, &n) || n < LOWEST_FRAME_RATE) return -1;
    platformOptions.frameRate = static_cast<int32_t>(n);
    return 0;
}

// Names stand without their dashes. An entry without expected makes refuse print only "bad value".
// A new option needs an entry here and a function that returns 0 or -1.
const LongOption longOptions[] = {
    {.name = "headless", .rule = NO_VALUE, .apply = applyHeadless},
    {.name = "keys", .rule = NEEDS_VALUE, .apply = applyKeys},
    {.name = "keys-file", .rule = NEEDS_VALUE, .apply = applyKeysFile},
    {.name = "virtual-clock", .rule = OPTIONAL_VALUE, .apply = applyVirtualClock},
    {.name = "adapter", .rule = NEEDS_VALUE, .apply = applyAdapter},
    {.name = "scale", .rule = NEEDS_VALUE, .apply = applyScale},
    {.name = "fullscreen", .rule = NO_VALUE, .apply = applyFullscreen},
    {.name = "phosphor", .rule = NEEDS_VALUE, .apply = applyPhosphor},
    {.name = "heap", .rule = NEEDS_VALUE, .apply = applyHeap},
    {.name = "stats", .rule = NO_VALUE, .apply = applyStats},
    {.name = "source", .rule = NEEDS_VALUE, .apply = applySource, .expected = "must be sim, audio, audio=NAME or file=PATH"},
    {.name = "list-sources", .rule = NO_VALUE, .apply = applyListSources},
    {.name = "channel", .rule = NEEDS_VALUE, .apply = applyChannel, .expected = "must be a channel number from 1 to 256"},
    {.name = "full-scale", .rule = NEEDS_VALUE, .apply = applyFullScale,
     .expected = "must be a positive finite number of volts"},
    {.name = "rate", .rule = NEEDS_VALUE, .apply = applyRate, .expected = "must be a frame rate from 1000 to 1000000 Hz"},
    {.name = "model", .rule = NEEDS_VALUE, .apply = applyModel, .expected = "must be 0 or 1"},
    {.name = "no-intro", .rule = NO_VALUE, .apply = applyNoIntro},
    {.name = "export", .rule = NEEDS_VALUE, .apply = applyExport, .expected = "must be csv"},
    {.name = "output", .rule = NEEDS_VALUE, .apply = applyOutput, .expected = "must name a file"},
    {.name = "help", .rule = NO_VALUE, .apply = applyHelp},
    {.name = "version", .rule = NO_VALUE, .apply = applyVersion},
};

// The argument must start with "--", which the caller has checked. The name ends at the first '=',
// so "--source=audio=NAME" gives the name "source" and the value "audio=NAME".
int parseOne(const char* argument) {
    const char* name = argument + 2;
    const char* equals = std::strchr(name, '=');
    size_t nameLength = equals != nullptr ? static_cast<size_t>(equals - name) : std::strlen(name);
    for (const LongOption& option : longOptions) {
        // Comparing lengths first demands the full name: "--key" does not match "keys", nor does
        // "--keys" match "keys-file".
        if (std::strlen(option.name) != nameLength || std::strncmp(option.name, name, nameLength) != 0) continue;
        // "--scale=" gives an empty string, not nullptr, so it passes the test for a missing value
        // and is left to the option's own function to judge.
        const char* value = equals != nullptr ? equals + 1 : nullptr;
        if (option.rule == NO_VALUE && value != nullptr) return refuse(argument, "takes no value");
        if (option.rule == NEEDS_VALUE && value == nullptr) return refuse(argument, "needs a value after '='");
        if (option.apply(value) != 0) return refuse(argument, "bad value", option.expected);
        return 0;
    }
    return refuse(argument, "unknown option");
}

// Reads the key script file (a regular file or a pipe, or standard input for "-") into *text; prints why on
// standard error when it cannot be had.
bool readKeyScriptFile(const char* name, std::string* text) {
    switch (readWholeFile(name, KEY_SCRIPT_MAX_BYTES, text)) {
    case WHOLE_READ_DONE: return true;
    case WHOLE_READ_FAILED:
        // The reason is taken from errno, so nothing that could change errno may be put between
        // the read and this message.
        std::fprintf(stderr, "vantiko: key script %s cannot be read: %s\n", name, std::strerror(errno));
        return false;
    case WHOLE_READ_NOT_A_FILE:
        std::fprintf(stderr, "vantiko: key script %s cannot be read: not a regular file or a pipe\n", name);
        return false;
    case WHOLE_READ_TOO_LARGE:
        std::fprintf(stderr, "vantiko: key script %s cannot be read: larger than %zu bytes (1 MiB)\n", name,
                     KEY_SCRIPT_MAX_BYTES);
        return false;
    }
    return false;
}

// Having no script is a success. One given is played only after the whole text has parsed, so a
// faulty script types no keys at all.
int loadKeyScript() {
    const PlatformOptions& o = platformOptions;
    if (o.keyScript == nullptr && o.keyScriptFile == nullptr) return 0;
    std::string text;
    bool fromFile = o.keyScriptFile != nullptr;
    if (fromFile) {
        if (!readKeyScriptFile(o.keyScriptFile, &text)) return REFUSED;
    } else {
        text = o.keyScript;
    }
    KeyScript script;
    KeyScriptError error;
    // The length is passed along with the data, so a NUL in a script file does not end the text
    // early but reaches the parser.
    if (parseKeyScript(text.data(), text.size(), fromFile, &script, &error) != 0) {
        std::fprintf(stderr, "vantiko: key script%s%s: at character %zu: %s\n", fromFile ? " " : "",
                     fromFile ? o.keyScriptFile : "", error.offset + 1, error.message);
        return REFUSED;
    }
    playKeyScript(script);
    return 0;
}

}  // namespace

int parsePlatformOptions(int argc, char** argv) {
    for (int i = 1; i < argc; i++) {
        // Other arguments, single-dash options included, are skipped without a message. A bare
        // "--" is not: its empty name matches no entry and is refused as unknown.
        if (std::strncmp(argv[i], "--", 2) != 0) continue;
        if (parseOne(argv[i]) != 0) return REFUSED;
    }
    // This waits until all arguments are read, so the order of the two options does not matter.
    if (platformOptions.keyScript != nullptr && platformOptions.keyScriptFile != nullptr) {
        std::fprintf(stderr, "vantiko: --keys and --keys-file cannot be used together (see --help)\n");
        return REFUSED;
    }
    // --help and --version answer whatever else is given.
    bool answering = platformOptions.help || platformOptions.version;
    // Only this check is waived for --help and --version; a bad option or both script options
    // together have been refused by now.
    if (platformOptions.outputName != nullptr && platformOptions.exportFormat == nullptr && !answering) {
        std::fprintf(stderr, "vantiko: --output names where an export goes; it needs --export (see --help)\n");
        return REFUSED;
    }
    return 0;
}

int startPlatform() {
    if (platformOptions.virtualClock) useVirtualClock(platformOptions.virtualClockStart);
    if (platformOptions.heapBytes != 0) setFarHeapCapacity(platformOptions.heapBytes);
    // The script is loaded before the presenter opens, so a script that is refused ends the start
    // without a window.
    if (int status = loadKeyScript(); status != 0) return status;
    if (!platformOptions.headless) openPresenter();
    startKeyboard();
    return 0;
}

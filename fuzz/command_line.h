// Fuzz entry of the command line: arguments held in memory, read by the platform's long options and then by
// the instrument's own option parser, and the names it takes split as the name set-ups split them.
//
// Input: the arguments, separated by NUL bytes (the program's name comes first and is not part of it).
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/startup.h"
#include "platform/dospath.h"
#include "platform/options.h"
#include "state/state.h"

namespace commandline {

constexpr size_t MOST_ARGUMENTS = 64;

// True when value is one of the texts or points into one of the arguments.
inline bool fromArguments(const char* value, const std::vector<std::string>& args) {
    for (const std::string& a : args)
        if (value >= a.data() && value <= a.data() + a.size()) return true;
    return false;
}

// Splits name as the log, view and configuration set-ups do, joins the parts again and checks the limits.
inline const char* checkName(const char* name) {
    if (std::strlen(name) >= FILE_NAME_SIZE) return nullptr;   // refused by every set-up before it is split
    char drive[MAX_DRIVE], dir[MAX_DIR], stem[MAX_FILE], ext[MAX_EXT], joined[MAX_PATH];
    splitPath(name, drive, dir, stem, ext);
    if (std::strlen(drive) >= MAX_DRIVE || std::strlen(dir) >= MAX_DIR || std::strlen(stem) >= MAX_FILE ||
        std::strlen(ext) >= MAX_EXT)
        return "a split part is longer than its limit";
    mergePath(joined, drive, dir, stem, ext);
    if (std::strlen(joined) >= MAX_PATH) return "a joined path is longer than its limit";
    return nullptr;
}

}  // namespace commandline

inline const char* fuzzCommandLine(const uint8_t* data, size_t size) {
    using namespace commandline;
    std::vector<std::string> args{"vantiko"};
    size_t start = 0;
    for (size_t i = 0; i <= size && args.size() < MOST_ARGUMENTS; i++) {
        if (i < size && data[i] != 0) continue;
        args.emplace_back(reinterpret_cast<const char*>(data) + start, i - start);
        start = i + 1;
    }
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    const int argc = static_cast<int>(argv.size());
    argv.push_back(nullptr);

    resetToPowerOn(state);
    platformOptions = PlatformOptions{};
    const int result = parsePlatformOptions(argc, argv.data());
    if (result != 0 && result != 2) return "long options gave neither 0 nor 2";
    const PlatformOptions& o = platformOptions;
    if (o.scale < 0 || o.scale > 16) return "--scale out of range";
    if (o.keyScript != nullptr && !fromArguments(o.keyScript, args)) return "--keys does not name an argument";
    if (std::strcmp(o.source, "sim") != 0 && !fromArguments(o.source, args))
        return "--source does not name an argument";
    if (o.channel < 1 || o.channel > MAX_SOURCE_CHANNELS) return "--channel out of range";
    if (!(o.fullScale > 0.0) || !std::isfinite(o.fullScale)) return "--full-scale not a positive finite number";
    if (o.frameRate != 0 && (o.frameRate < LOWEST_FRAME_RATE || o.frameRate > HIGHEST_FRAME_RATE))
        return "--rate out of range";
    if (o.model < -1 || o.model > 1) return "--model out of range";
    if (o.exportFormat != nullptr && std::strcmp(o.exportFormat, "csv") != 0) return "--export of an unknown form";
    if (o.outputName != nullptr && (o.outputName[0] == '\0' || !fromArguments(o.outputName, args)))
        return "--output does not name an argument";
    if (result == 0 && o.outputName != nullptr && o.exportFormat == nullptr && !o.help && !o.version)
        return "--output taken without --export";

    static const char DEFAULT_NAME[] = "VNTKLOG";
    StartupOptions opts = {DEFAULT_NAME, DEFAULT_NAME, nullptr, 0, 0};
    parseCommandLine(argc, argv.data(), &opts);
    if (state.deviceInterrupt < 120 || state.deviceInterrupt > 127) return "-I out of range";
    if (state.gainCal < 191 || state.gainCal > 309) return "-R out of range";
    if (state.portAddress <= 0) return "-P not positive";
    if (opts.bufferSize != 0 && (opts.bufferSize < 1100 || opts.bufferSize >= 17000)) return "-B out of range";
    for (const char* name : {opts.logName, opts.viewName, opts.configName}) {
        if (name == nullptr || name == DEFAULT_NAME) continue;
        if (!fromArguments(name, args)) return "a name does not point into the arguments";
        if (const char* broken = checkName(name)) return broken;
    }
    return nullptr;
}

// Fuzz entry of the whole program: the instrument run headless on the virtual clock, as from its command line,
// with a random key script against a random configuration (loaded with -F) and a random log (viewed with -V and
// logged on to with -L), in a scratch directory of this process, bounded in program time.
//
// Input: one byte of options, then the configuration's bytes, a NUL, the log's bytes, a NUL, and the key script
// (up to a NUL, if there is one: a command line holds none).
//   bits 0-1  adapter: vga, ega, herc, vga
//   bit 2     numbered log RUN.000 (logged on to as RUN.001, ...) instead of the single log RUN.LOG
//   bit 3     the script given in a file (--keys-file, line breaks are layout) instead of on the command line
//   bit 4     -C, no joining       bit 5  -M, black background       bit 6  -N, no measurements
//   bit 7     -B1100, the smallest sample buffer
//
// Nothing may leave the scratch directory: the key script loses every '/' and '\', so that no name it types or
// saves a screenshot under can lead elsewhere, and the shell of the setup menu runs nothing (not even "cd").
// Its waits are cut so that they add up to PROGRAM_TIME_MS at most; the run ends when its keys are used up.
// Checks: the exit status is 2 exactly when the script is refused, and otherwise 0 or that of a failed shot;
// once the instrument is set up, every setting is in its range at the end; the run stays in its directory and
// leaves no temporary file of a whole-file write.
// The run ends through exitProgram, whose test hook throws back to here; what the process's end would have
// closed and freed is closed and freed here, so that the next input starts as the program does.
#pragma once

#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/fft.h"
#include "core/poweron.h"
#include "core/startup.h"
#include "display/screen.h"
#include "files/logviewer.h"
#include "files/logwriter.h"
#include "instrument_setup.h"
#include "platform/graphics.h"
#include "platform/heap.h"
#include "platform/keyboard.h"
#include "platform/keyscript.h"
#include "platform/options.h"
#include "platform/process.h"
#include "platform/shell.h"
#include "platform/textfile.h"
#include "state/state.h"

namespace wholeprogram {

constexpr uint64_t PROGRAM_TIME_MS = 10000;

constexpr uint8_t OPTION_ADAPTER = 3;
constexpr uint8_t OPTION_NUMBERED_LOG = 4;
constexpr uint8_t OPTION_SCRIPT_FILE = 8;
constexpr uint8_t OPTION_NO_JOINING = 16;
constexpr uint8_t OPTION_BLACK = 32;
constexpr uint8_t OPTION_NO_MEASUREMENTS = 64;
constexpr uint8_t OPTION_SMALL_BUFFER = 128;

struct ProgramExit {
    int status;
};

[[noreturn]] inline void leaveRun(int status) {
    throw ProgramExit{status};
}

// This process's scratch directory, made at the first input and removed at the process's end (its name lives
// as long as the process, so that it outlasts the static objects destroyed before the removal).
inline const std::string& scratchDirectory() {
    static const std::string& dir = *[] {
        auto* pattern = new std::string((std::filesystem::temp_directory_path() / "vantiko-fuzz-XXXXXX").string());
        if (mkdtemp(pattern->data()) == nullptr) std::abort();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(scratchDirectory(), ignored);
        });
        return pattern;
    }();
    return dir;
}

inline void emptyScratchDirectory() {
    for (const auto& entry : std::filesystem::directory_iterator(scratchDirectory()))
        std::filesystem::remove_all(entry.path());
}

inline void writeFile(const std::string& name, std::string_view bytes) {
    std::ofstream(scratchDirectory() + "/" + name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The part of *rest before the first NUL; *rest moves past it (to nothing when there is none).
inline std::string_view takeSection(std::string_view* rest) {
    size_t end = rest->find('\0');
    std::string_view section = rest->substr(0, end);
    *rest = end == std::string_view::npos ? std::string_view() : rest->substr(end + 1);
    return section;
}

// The script with no directory separator and its waits cut to PROGRAM_TIME_MS in all.
inline std::string boundedScript(std::string_view script) {
    std::string out;
    uint64_t left = PROGRAM_TIME_MS;
    for (size_t i = 0; i < script.size(); i++) {
        const char c = script[i];
        if (c == '/' || c == '\\') continue;
        out += c;
        if (c != '<' || script.size() - i < 7 || strncasecmp(script.data() + i + 1, "wait ", 5) != 0) continue;
        size_t end = i + 6;
        uint64_t ms = 0;
        while (end < script.size() && script[end] >= '0' && script[end] <= '9')
            ms = std::min<uint64_t>(ms * 10 + static_cast<uint64_t>(script[end++] - '0'), PROGRAM_TIME_MS);
        if (end == i + 6 || end == script.size() || script[end] != '>') continue;
        ms = std::min(ms, left);
        left -= ms;
        out.append(script.substr(i + 1, 5)).append(std::to_string(ms)).append(">");
        i = end;
    }
    return out;
}

// Puts everything the program holds across runs where a fresh process has it.
inline void startAsAFreshProcess() {
    resetPowerOnState();
    platformOptions = PlatformOptions{};
    resetKeyboard();
    markRunFailed(0);
    setFarHeapCapacity(FAR_HEAP_DEFAULT_BYTES);
    setExitHook(leaveRun);
    refuseShellLines(true);
}

// Closes and frees what the end of the process would have.
inline void endAsTheProcessWould() {
    closeLogFile();
    closeViewFile();
    shutDownInstrument();
    closeGraphics();
    closeAllTextFiles();
    setExitHook(nullptr);
    refuseShellLines(false);
}

// Runs the program with args (the program's name first); its exit status. Its console output is let go.
inline int runProgram(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::fflush(stdout);
    const int savedOutput = dup(STDOUT_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    if (savedOutput >= 0 && null >= 0) dup2(null, STDOUT_FILENO);
    int status;
    try {
        status = runInstrument(static_cast<int>(args.size()), argv.data());
    } catch (const ProgramExit& exit) {
        status = exit.status;
    }
    std::fflush(stdout);
    std::clearerr(stdout);
    if (savedOutput >= 0) {
        dup2(savedOutput, STDOUT_FILENO);
        close(savedOutput);
    }
    if (null >= 0) close(null);
    return status;
}

// nullptr when the scratch directory holds no temporary file of a whole-file write left behind.
inline const char* leftTemporaryFile() {
    const std::string mark = "." + std::to_string(getpid()) + ".";
    for (const auto& entry : std::filesystem::directory_iterator(scratchDirectory())) {
        const std::string name = entry.path().filename();
        if (name[0] == '.' && name.find(mark) != std::string::npos && name.ends_with(".tmp"))
            return "a temporary file of a whole-file write was left";
    }
    return nullptr;
}

}  // namespace wholeprogram

inline const char* fuzzWholeProgram(const uint8_t* data, size_t size) {
    using namespace wholeprogram;
    if (size == 0) return nullptr;
    const uint8_t options = data[0];
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string_view configuration = takeSection(&rest);
    const std::string_view log = takeSection(&rest);
    const std::string script = boundedScript(takeSection(&rest));
    const bool fromFile = (options & OPTION_SCRIPT_FILE) != 0;
    const bool numbered = (options & OPTION_NUMBERED_LOG) != 0;

    const std::filesystem::path start = std::filesystem::current_path();
    emptyScratchDirectory();
    std::filesystem::current_path(scratchDirectory());
    writeFile("SET.CFG", configuration);
    writeFile(numbered ? "RUN.000" : "RUN.LOG", log);
    static const char* const adapters[] = {"vga", "ega", "herc", "vga"};
    std::vector<std::string> args = {"vantiko", "--headless", "--virtual-clock",
                                     std::string("--adapter=") + adapters[options & OPTION_ADAPTER]};
    if (fromFile) {
        writeFile("KEYS.TXT", script);
        args.push_back("--keys-file=KEYS.TXT");
    } else {
        args.push_back("--keys=" + script);
    }
    const std::string logName = numbered ? "RUN" : "RUN.LOG";
    args.insert(args.end(), {"-FSET", "-L" + logName, "-V" + logName});
    if (options & OPTION_NO_JOINING) args.push_back("-C");
    if (options & OPTION_BLACK) args.push_back("-M");
    if (options & OPTION_NO_MEASUREMENTS) args.push_back("-N");
    if (options & OPTION_SMALL_BUFFER) args.push_back("-B1100");

    startAsAFreshProcess();
    const int status = runProgram(args);
    // A run whose keys end at the model prompt never sets the instrument up: its settings are the power-on ones.
    const bool setUp = state.maxDivisions > 0;
    const char* broken = setUp ? brokenSetting() : nullptr;
    endAsTheProcessWould();
    if (!std::filesystem::equivalent(std::filesystem::current_path(), scratchDirectory()))
        broken = "the run left its directory";
    std::filesystem::current_path(start);
    if (broken != nullptr) return broken;

    KeyScript parsed;
    KeyScriptError error;
    const bool refused = parseKeyScript(script.data(), script.size(), fromFile, &parsed, &error) != 0;
    if (refused != (status == 2)) return refused ? "a refused key script ran" : "a good key script was refused";
    if (status != 0 && status != 2 && status != EXIT_SHOT_FAILED) return "the run ended with a status of failure";
    return leftTemporaryFile();
}

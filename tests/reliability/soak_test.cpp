// The soak: the whole program headless on the virtual clock, model Ip, logging to numbered files for hours of
// program time while a script switches views, time bases, sweep modes, the log view and the setup menu, and
// the oldest files are cleared away as a user would, so that free numbers remain. Resident memory stays flat,
// the file numbers go round past 999 and every file left is one whole record.
//
// The test run takes two hours of program time; scripts/soak sets VANTIKO_SOAK_HOURS for the long run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "reliability/reliability_support.h"
#include "support/run_program.h"

namespace {

// One block of the script and the program time its waits take: the signal view, the spectrum and its average,
// fast time bases in every sweep and DSP mode, other signals, a pause, the log view and the setup menu. Log
// view mode and the menu switch logging off, and leaving log view mode leaves the display paused; the block
// resumes and switches logging on again after each.
const char* const SOAK_BLOCK =
    "<wait 600000>"                                   // ten minutes of slow sweeps in the signal view
    "F<wait 240000>B<wait 60000>F<wait 2000>"         // the spectrum, then its average
    "<Left><Left><wait 30000>PPP<wait 30000>PP<wait 2000>X<wait 30000>XX<wait 2000><Right><Right>"
    "5<wait 30000>6<wait 30000>9<wait 30000>8D7<wait 30000>A0<wait 1000>8"
    " <wait 5000> C<wait 30000>CE<wait 1000>"          // a pause, points not joined, the trace erased
    "V+++--V L<wait 1000>"                            // the log view, resumed, and logging again
    "M0L";                                            // the setup menu, then logging again
constexpr uint64_t SOAK_BLOCK_MS = 600000 + 242000 + 60000 + 96000 + 121000 + 41000 + 1000;

#if defined(__SANITIZE_ADDRESS__)
#define SOAK_UNDER_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_UNDER_ADDRESS_SANITIZER 1
#endif
#endif

// How far resident memory may move between the first round and the end. Under the address sanitizer the
// sanitizer's own stores move too: the frames it keeps off the stack to catch uses after return, and its
// allocator's regions, grow by some 400 kB over the soak and by over a megabyte on a loaded machine. Leaks are
// the leak checker's to find in that run; the plain build holds the program to a megabyte.
#ifdef SOAK_UNDER_ADDRESS_SANITIZER
constexpr long MEMORY_MARGIN_KB = 2048;
#else
constexpr long MEMORY_MARGIN_KB = 1024;
#endif

// The numbered files go round 000..998. A file is cleared once the one 500 numbers on exists: the writer never
// meets a number it cannot use unless it gets 500 files ahead, and at least 500 files always stay.
constexpr int FILE_NUMBERS = 999;
constexpr int FILES_KEPT = 500;

std::string soakFile(const std::string& dir, int number) {
    char name[16];
    std::snprintf(name, sizeof name, "SOAK.%03d", number % FILE_NUMBERS);
    return dir + "/" + name;
}

// Resident memory of a process in kilobytes, 0 when it has ended.
long residentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

TEST(Soak, HoursOfLoggingAndSwitchingKeepMemoryFlatAndEveryFileWhole) {
    const char* hoursText = std::getenv("VANTIKO_SOAK_HOURS");
    const double hours = hoursText != nullptr ? std::atof(hoursText) : 2.0;
    const uint64_t programMs = static_cast<uint64_t>(hours * 3600000.0);
    const std::string dir = makeTempDir();
    {
        std::ofstream script(dir + "/soak.keys");
        script << "1L\n";
        for (uint64_t t = 0; t < programMs; t += SOAK_BLOCK_MS) script << SOAK_BLOCK << "\n";
        script << "<Esc>\n";
    }
#ifdef SOAK_UNDER_ADDRESS_SANITIZER
    // The address sanitizer holds freed blocks back for a while to catch late uses, and that store grows with
    // every file opened; without it the program's resident memory shows what the program itself keeps.
    const char* options = std::getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", (std::string(options != nullptr ? options : "") + ":quarantine_size_mb=0").c_str(), 1);
#endif
    const auto started = std::chrono::steady_clock::now();
    pid_t pid = startProgram({"--headless", "--virtual-clock", "--stats", "--keys-file=soak.keys", "-LSOAK", "-VSOAK"},
                             dir, -1, "stats.txt");
    ASSERT_GT(pid, 0);

    // Resident memory once every view and mode has been used and the numbers have gone round once (file 998
    // exists), and the last reading before the program quits; a day of program time takes a minute or so, a
    // hang is given up after an hour.
    long firstKb = 0, lastKb = 0, mostKb = 0;
    int cleared = 0;
    int status = PROGRAM_HUNG;
    for (int tick = 0; programRunning(pid, &status); tick++) {
        if (tick == 180000) {
            kill(pid, SIGKILL);
            waitForProgram(pid);
            FAIL() << "the soak did not end within an hour";
        }
        long kb = residentKb(pid);
        if (kb > 0) {
            if (firstKb == 0 && cleared >= FILE_NUMBERS - FILES_KEPT) firstKb = kb;   // file 998 was there
            lastKb = kb;
            mostKb = std::max(mostKb, kb);
        }
        while (std::filesystem::exists(soakFile(dir, cleared + FILES_KEPT)))
            std::filesystem::remove(soakFile(dir, cleared++));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    ASSERT_EQ(status, 0) << "the program did not quit normally";
    const std::string stats = readFile(dir + "/stats.txt");
    std::smatch sweeps;
    ASSERT_TRUE(std::regex_search(stats, sweeps, std::regex(R"(sweeps=(\d+))"))) << stats;

    // Every file left is one whole record, and the records went on past the 999 numbers.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().rfind("SOAK.", 0) == 0) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    int whole = 0, highestRecord = 0;
    std::string lastStamp;
    for (const std::string& name : names) {
        std::string bytes = readFile(dir + "/" + name);
        std::vector<ScannedRecord> records = scanRecords(bytes);
        EXPECT_TRUE(records.size() == 1 && records[0].whole) << name;
        whole += records.size() == 1 && records[0].whole ? 1 : 0;
        if (!records.empty()) highestRecord = std::max(highestRecord, records[0].number);
        // The time line of the record, " hh:mm:ss,  mm/dd/yyyy ...": the latest shows how far program time went.
        size_t at = bytes.find("\r\n") + 2;
        at = bytes.find("\r\n", at) + 2;
        std::string stamp = bytes.substr(at + 1, 22);
        std::string sortable = stamp.substr(17, 4) + " " + stamp.substr(11, 5) + " " + stamp.substr(0, 8);
        if (sortable > lastStamp) lastStamp = sortable;
    }
    EXPECT_GE(names.size(), static_cast<size_t>(FILES_KEPT));
    EXPECT_EQ(whole, static_cast<int>(names.size()));
    EXPECT_GT(highestRecord, FILE_NUMBERS);

    // Memory stays flat: nothing grows with the sweeps, records, files or views.
    ASSERT_GT(firstKb, 0);
    EXPECT_LE(lastKb, firstKb + MEMORY_MARGIN_KB) << "resident memory grew from " << firstKb << " kB to " << lastKb << " kB";
    RecordProperty("programHours", std::to_string(hours));
    RecordProperty("wallSeconds", std::to_string(wallSeconds));
    RecordProperty("residentKbStart", std::to_string(firstKb));
    RecordProperty("residentKbEnd", std::to_string(lastKb));
    RecordProperty("residentKbMost", std::to_string(mostKb));
    RecordProperty("latestRecord", lastStamp);
    RecordProperty("sweeps", sweeps[1].str());
    RecordProperty("filesCleared", std::to_string(cleared));
    std::printf("soak: %.1f h of program time in %.1f s, %s sweeps; resident memory %ld kB after the first round, "
                "%ld kB at the end, %ld kB at most; %d whole files, %d cleared, latest record %s\n",
                hours, wallSeconds, sweeps[1].str().c_str(), firstKb, lastKb, mostKb, whole, cleared, lastStamp.c_str());
    std::filesystem::remove_all(dir);
}

}  // namespace

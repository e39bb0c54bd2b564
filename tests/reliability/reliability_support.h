// What the fault and soak tests share: the program started as a child that can be killed or given a file-size
// limit, and an oracle of the record format that tells a whole record from a torn one without the readers.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "support/run_program.h"

// Starts the built program with args in directory dir, its standard streams on /dev/null (standard error in
// errorFile, in dir, when one is named). With a limit of 0 or more, no file the program writes may grow beyond
// that many bytes, and it is not stopped by the signal for it: a write past the limit fails as on a full disk.
inline pid_t startProgram(const std::vector<std::string>& args, const std::string& dir, long fileSizeLimit = -1,
                          const std::string& errorFile = "") {
    pid_t pid = fork();
    if (pid != 0) return pid;
    if (chdir(dir.c_str()) != 0) _exit(127);
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(errorFile.empty() ? null : open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
    if (fileSizeLimit >= 0) {
        rlimit limit{static_cast<rlim_t>(fileSizeLimit), static_cast<rlim_t>(fileSizeLimit)};
        setrlimit(RLIMIT_FSIZE, &limit);
        signal(SIGXFSZ, SIG_IGN);
    }
    execProgram(args);
}

constexpr int PROGRAM_HUNG = -2;

// False once the program has ended, with its exit status (or -1 when a signal ended it) in *status.
inline bool programRunning(pid_t pid, int* status) {
    int raw = 0;
    if (waitpid(pid, &raw, WNOHANG) != pid) return true;
    *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return false;
}

// Waits for the program to end: its exit status, -1 when a signal ended it, or PROGRAM_HUNG (after killing it)
// when it was still running after patienceMs; the patience only keeps a hang from stopping the test run.
inline int waitForProgram(pid_t pid, int patienceMs = 120000) {
    for (int waited = 0;; waited += 5) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (waited >= patienceMs) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return PROGRAM_HUNG;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// One record of a log as the format lays it out.
struct ScannedRecord {
    char kind = 0;          // 'O' signal, 'S' spectrum
    int number = -1;        // record number of the header
    int samples = -1;       // sample lines the header announces
    bool whole = false;     // header line, the 21 lines after it and every announced sample line, each ended by CR LF
};

// Splits a log's bytes into its records and tells for each whether it is whole. Independent of the readers:
// every line is checked against its form in the format.
inline std::vector<ScannedRecord> scanRecords(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(bytes.substr(start, end - start));
    const bool endsWhole = start == bytes.size();
    if (!endsWhole) lines.push_back(bytes.substr(start));   // the unfinished last line

    // The record number is a 16-bit number: after 32767 records in one run it goes on from -32768.
    static const std::regex header(R"(S([SO]), (-?\d{5}),size= \d+, \d{10}, \d{10})");
    static const std::regex signalCount(R"( *(-?\d+), # samples in sweep )");
    static const std::regex sample(R"( *-?\d+\.\d{4})");
    std::vector<ScannedRecord> records;
    for (size_t i = 0; i < lines.size(); i++) {
        if (lines[i].empty() || lines[i][0] != 'S') continue;
        ScannedRecord r;
        std::smatch m;
        const size_t lastLine = endsWhole ? lines.size() : lines.size() - 1;   // lines that have their CR LF
        bool good = std::regex_match(lines[i], m, header) && i + 21 < lastLine;
        if (std::regex_match(lines[i], m, header)) {
            r.kind = m[1].str()[0];
            r.number = std::stoi(m[2].str());
        }
        if (good) {
            if (r.kind == 'S') {
                good = lines[i + 8] == " 128, # sample pts";
                r.samples = 128;
            } else if (std::regex_match(lines[i + 8], m, signalCount)) {
                r.samples = std::stoi(m[1].str());
            } else {
                good = false;
            }
        }
        size_t next = i + 22;   // the header is line 1, its settings and texts lines 2..22
        for (int s = 0; good && s < r.samples; s++, next++)
            good = next < lastLine && std::regex_match(lines[next], sample);
        // A whole record ends the file or is followed by the empty line of the next.
        r.whole = good && (next == lastLine || (next < lines.size() && lines[next].empty()));
        records.push_back(r);
    }
    return records;
}

// Runs the built program as a child process in a directory of the test's choice and collects what it printed.
#pragma once

#include <string>
#include <vector>

struct ProgramRun {
    int status = -1;         // exit status, or -1 when the program did not exit normally
    std::string out;         // standard output
    std::string err;         // standard error
};

// Runs the program with args (the program path is added first) in directory dir, standard input empty.
ProgramRun runProgram(const std::vector<std::string>& args, const std::string& dir = ".");

// In a child process: becomes the built program run with args (the program path is added first); ends the child
// with status 127 when the program cannot be run.
[[noreturn]] void execProgram(const std::vector<std::string>& args);

// A fresh empty directory under the system's temporary directory; removed by the caller if it wishes.
std::string makeTempDir();

// The whole contents of a file, or "" when it cannot be read.
std::string readFile(const std::string& path);

// How many file descriptors this process has open now.
int openDescriptorCount();

// Runs the built program as a child process and collects its output, for whole-program tests.
#include "support/run_program.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Read returns 0 at end of file and -1 on an error; both end the loop, so a descriptor that failed
// to open gives an empty string.
std::string drain(int fd) {
    std::string text;
    char buf[4096];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
    return text;
}

}  // namespace

void execProgram(const std::vector<std::string>& args) {
    std::string program = VANTIKO_BINARY;
    // execv wants writable char pointers, and argv points into these strings, so they must stay
    // unchanged until the call.
    std::vector<std::string> copies(args);
    std::vector<char*> argv{program.data()};
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    // _exit skips the exit handlers and stdio buffers that the forked child inherited from the
    // test process.
    _exit(127);
}

std::string makeTempDir() {
    std::string pattern = (std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
    pattern += "/vantiko-test-XXXXXX";
    // mkdtemp writes the chosen name over the X's, so it needs a writable, null-terminated buffer.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    return mkdtemp(buf.data()) ? std::string(buf.data()) : std::string();
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The count includes the descriptor that the listing itself holds open, so compare two counts.
int openDescriptorCount() {
    int n = 0;
    for (auto it = std::filesystem::directory_iterator("/proc/self/fd"); it != std::filesystem::directory_iterator(); ++it) n++;
    return n;
}

// Output goes to files, not pipes, so the parent can wait first and read afterwards without a full
// pipe blocking the child.
ProgramRun runProgram(const std::vector<std::string>& args, const std::string& dir) {
    std::string scratch = makeTempDir();
    std::string outPath = scratch + "/out";
    std::string errPath = outPath + ".err";
    pid_t pid = fork();
    if (pid == 0) {
        int in = open("/dev/null", O_RDONLY);
        int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        // Changing directory comes after the opens because a relative TMPDIR makes both output
        // paths relative.
        if (chdir(dir.c_str()) != 0) _exit(127);
        execProgram(args);
    }
    ProgramRun run;
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    int fd = open(outPath.c_str(), O_RDONLY);
    run.out = drain(fd);
    close(fd);
    fd = open(errPath.c_str(), O_RDONLY);
    run.err = drain(fd);
    close(fd);
    unlink(outPath.c_str());
    unlink(errPath.c_str());
    // rmdir removes only an empty directory, so both files go first.
    rmdir(scratch.c_str());
    return run;
}

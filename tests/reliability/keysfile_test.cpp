// Key script files that are too large, never end or are not files: refused with exit status 2 and a message,
// never read whole, while the program's memory stays small; regular files, pipes and standard input within the
// limit are read.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/keyscript.h"
#include "support/run_program.h"
#include "support/scratch_nodes.h"

namespace {

// Far above what a run of the program takes and far below what a file read without end takes; a run that
// passes it is stopped at once.
constexpr long MEMORY_BOUND_KB = 128 * 1024;
constexpr int PATIENCE_MS = 120000;

struct BoundedRun {
    int status = -1;            // exit status, -1 when a signal ended it
    bool overMemory = false;    // stopped for passing MEMORY_BOUND_KB
    long peakKb = 0;            // the largest resident size the program had
    std::string err;            // standard error
};

long residentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

// Runs the program in dir with standard input from input, watching its memory until it ends.
BoundedRun runBounded(const std::vector<std::string>& args, const std::string& dir, const std::string& input) {
    const std::string errPath = dir + "/err.txt";
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(127);
        dup2(open(input.c_str(), O_RDONLY), 0);
        dup2(open("/dev/null", O_WRONLY), 1);
        dup2(open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
        execProgram(args);
    }
    BoundedRun run;
    int raw = 0;
    rusage usage{};
    for (int waited = 0;; waited++) {
        if (wait4(pid, &raw, WNOHANG, &usage) == pid) break;
        long kb = residentKb(pid);
        run.peakKb = std::max(run.peakKb, kb);
        if (kb > MEMORY_BOUND_KB || waited > PATIENCE_MS) {
            run.overMemory = kb > MEMORY_BOUND_KB;
            kill(pid, SIGKILL);
            wait4(pid, &raw, 0, &usage);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    run.peakKb = std::max(run.peakKb, usage.ru_maxrss);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.err = readFile(errPath);
    return run;
}

// Writes text, or 'x' without end when text is empty, into the FIFO at path once a reader opens it.
pid_t feedFifo(const std::string& path, const std::string& text) {
    pid_t pid = fork();
    if (pid != 0) return pid;
    int fd = open(path.c_str(), O_WRONLY);
    if (!text.empty()) _exit(write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) ? 0 : 1);
    const std::string chunk(65536, 'x');
    while (write(fd, chunk.data(), chunk.size()) > 0) {}
    _exit(0);   // the reader has gone: the signal of the broken pipe usually ends this first
}

void stopFeeding(pid_t feeder) {
    kill(feeder, SIGKILL);
    waitpid(feeder, nullptr, 0);
}

class KeysFile : public ::testing::Test {
protected:
    void SetUp() override { dir = makeTempDir(); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // A script that starts model 1 and quits, padded with line breaks (layout only) to exactly size bytes.
    std::string paddedScript(const std::string& name, size_t size) const {
        std::string text = "1<wait 200><Esc>";
        text.resize(size, '\n');
        std::ofstream(dir + "/" + name, std::ios::binary) << text;
        return name;
    }
    BoundedRun run(const std::string& file, const std::string& input = "/dev/null") const {
        return runBounded({"--headless", "--virtual-clock", "--keys-file=" + file}, dir, input);
    }
    std::string dir;
};

TEST_F(KeysFile, AFileOverTheLimitADirectoryOrADeviceIsRefusedUnread) {
    const bool device = makeMemoryDeviceNode(dir + "/zero", DEVICE_MINOR_ZERO);
    std::filesystem::create_directory(dir + "/scripts");
    const struct {
        std::string file;
        const char* reason;
    } cases[] = {
        {paddedScript("large.txt", KEY_SCRIPT_MAX_BYTES + 1), "larger than 1048576 bytes"},
        {"scripts", "not a regular file or a pipe"},
        {"zero", "not a regular file or a pipe"},
    };
    for (const auto& c : cases) {
        if (c.file == "zero" && !device) continue;
        BoundedRun r = run(c.file);
        EXPECT_FALSE(r.overMemory) << c.file << ": read without end";
        EXPECT_LT(r.peakKb, MEMORY_BOUND_KB) << c.file;
        EXPECT_EQ(r.status, 2) << c.file << ": " << r.err;
        EXPECT_NE(r.err.find("key script " + c.file + " cannot be read: " + c.reason), std::string::npos) << r.err;
    }
    if (!device) GTEST_SKIP() << "device nodes cannot be made here; the file and the directory were tried";
}

// A pipe and standard input may hold anything: they are read up to the limit and no further.
TEST_F(KeysFile, APipeOrStandardInputWithoutEndIsRefusedAtTheLimit) {
    const std::string fifo = dir + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    pid_t feeder = feedFifo(fifo, "");
    BoundedRun r = run("fifo");
    stopFeeding(feeder);
    EXPECT_FALSE(r.overMemory) << "read without end";
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("key script fifo cannot be read: larger than 1048576 bytes"), std::string::npos) << r.err;

    const std::string zero = dir + "/zero";
    if (!makeMemoryDeviceNode(zero, DEVICE_MINOR_ZERO)) GTEST_SKIP() << "device nodes cannot be made here";
    r = run("-", zero);
    EXPECT_FALSE(r.overMemory) << "read without end";
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("key script - cannot be read: larger than 1048576 bytes"), std::string::npos) << r.err;
}

TEST_F(KeysFile, AFileAtTheLimitAPipeAndStandardInputAreRead) {
    BoundedRun r = run(paddedScript("limit.txt", KEY_SCRIPT_MAX_BYTES));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");

    const std::string fifo = dir + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    pid_t feeder = feedFifo(fifo, "1<wait 200>\n<Esc>\n");
    r = run("fifo");
    stopFeeding(feeder);
    EXPECT_EQ(r.status, 0) << r.err;

    r = run("-", dir + "/" + paddedScript("stdin.txt", 100));
    EXPECT_EQ(r.status, 0) << r.err;
}

}  // namespace

// Running a command line typed by the user through the system's shell, with its output on the text console.
#include "platform/shell.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/console.h"
#include "platform/presenter.h"

extern char** environ;

namespace {

constexpr int PRESENT_INTERVAL_MS = 20;

bool refusing;      // the test hook: no line is run

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string trimmed(const char* text) {
    std::string s(text);
    size_t first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

std::string homeDirectory() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') return home;
    if (const passwd* user = getpwuid(getuid()); user != nullptr) return user->pw_dir;
    return "/";
}

int changeDirectory(const std::string& directory) {
    std::string target = directory.empty() ? homeDirectory() : directory;
    if (chdir(target.c_str()) == 0) return 0;
    consolePrintf("cd: %s: %s\n", target.c_str(), std::strerror(errno));
    return 1;
}

// Shows the complete lines gathered in pending and keeps the unfinished rest.
void showLines(std::string* pending) {
    size_t end;
    while ((end = pending->find('\n')) != std::string::npos) {
        consolePrint(pending->substr(0, end + 1).c_str());
        pending->erase(0, end + 1);
    }
}

// Reads the command's output until it closes its end of the pipe.
void relayOutput(int fd) {
    std::string pending;
    char chunk[1024];
    for (;;) {
        pollfd out{.fd = fd, .events = POLLIN, .revents = 0};
        int ready = poll(&out, 1, PRESENT_INTERVAL_MS);
        servicePresenter();
        if (ready <= 0) continue;
        ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        // A NUL in the output would cut the console text short; it shows as a blank.
        for (ssize_t i = 0; i < got; i++) pending.push_back(chunk[i] == '\0' ? ' ' : chunk[i]);
        showLines(&pending);
    }
    if (!pending.empty()) consolePrint((pending + "\n").c_str());
}

int runCommand(const std::string& command) {
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    // The program lets writes to closed pipes fail; the commands typed expect to be ended by them, as usual.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    char* argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"), const_cast<char*>(command.c_str()), nullptr};
    pid_t child;
    int spawned = posix_spawn(&child, "/bin/sh", &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return -1;
    }
    relayOutput(pipeEnds[0]);
    close(pipeEnds[0]);
    int status;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace

void showShellNotice() {}

int runShellLine(const char* line) {
    if (refusing) return -1;
    std::string command = trimmed(line);
    if (command.empty()) return 0;
    if (command == "cd") return changeDirectory("");
    if (command.size() > 2 && command.compare(0, 2, "cd") == 0 && isBlank(command[2]))
        return changeDirectory(trimmed(command.c_str() + 2));
    // The line goes to the shell exactly as typed, blanks and all.
    return runCommand(line);
}

void refuseShellLines(bool refuse) {
    refusing = refuse;
}

// Names in a test's own scratch directory that are not regular files, for the tests of what the program refuses
// to read or replace: device nodes made there (never a system device), FIFOs, links and directories, each
// described so that a test can tell it was left as it was.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <string>

// The numbers of the memory devices the nodes stand for: writes to the full one fail as on a full disk, the zero
// one reads without end. Both are harmless to open.
constexpr unsigned DEVICE_MAJOR_MEMORY = 1;
constexpr unsigned DEVICE_MINOR_ZERO = 5;
constexpr unsigned DEVICE_MINOR_FULL = 7;

// Makes a character device node at path (in the caller's scratch directory) with the given minor number of the
// memory devices; false when this process may not make device nodes.
inline bool makeMemoryDeviceNode(const std::string& path, unsigned minor) {
    return mknod(path.c_str(), S_IFCHR | 0666, makedev(DEVICE_MAJOR_MEMORY, minor)) == 0;
}

// What the name is, without following a link: its type, device numbers, size and, for a link, its target.
inline std::string describeNode(const std::string& path) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0) return "missing";
    std::string text = S_ISREG(info.st_mode)    ? "file"
                       : S_ISDIR(info.st_mode)  ? "directory"
                       : S_ISCHR(info.st_mode)  ? "character device"
                       : S_ISFIFO(info.st_mode) ? "fifo"
                       : S_ISLNK(info.st_mode)  ? "link"
                                                : "other";
    if (S_ISCHR(info.st_mode)) text += " " + std::to_string(major(info.st_rdev)) + "," + std::to_string(minor(info.st_rdev));
    if (S_ISREG(info.st_mode)) text += " of " + std::to_string(info.st_size) + " bytes";
    if (S_ISLNK(info.st_mode)) {
        char target[4096];
        ssize_t length = readlink(path.c_str(), target, sizeof target);
        if (length > 0) text += " to " + std::string(target, static_cast<size_t>(length));
    }
    return text;
}

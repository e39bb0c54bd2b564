// Looking at names on disk.
#include "platform/filekind.h"

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dospath.h"

// Looks up DOS-style names in their host form and makes them absolute for messages. Because stat
// follows symbolic links, a link counts as its target, and a dangling one as missing.
FileKind fileKindOf(const char* name) {
    struct stat info;
    if (stat(hostPathOf(name).c_str(), &info) != 0) return FILE_KIND_MISSING;
    if (S_ISREG(info.st_mode)) return FILE_KIND_REGULAR;
    if (S_ISDIR(info.st_mode)) return FILE_KIND_DIRECTORY;
    return FILE_KIND_OTHER;
}

void absoluteName(const char* name, char* result, int size) {
    char directory[4096];
    std::string host = hostPathOf(name);
    if (host[0] == '/' || getcwd(directory, sizeof directory) == nullptr) {
        std::snprintf(result, static_cast<size_t>(size), "%s", host.c_str());
        return;
    }
    // In the root directory getcwd gives "/", and a further separator would make "//name".
    const char* separator = directory[1] == '\0' ? "" : "/";
    std::snprintf(result, static_cast<size_t>(size), "%s%s%s", directory, separator, host.c_str());
}

// What a name on disk is: nothing, a regular file, a directory or something else.
#pragma once

enum FileKind {
    FILE_KIND_MISSING,      // nothing of that name (or it cannot be looked at)
    FILE_KIND_REGULAR,
    FILE_KIND_DIRECTORY,
    FILE_KIND_OTHER,        // a device, a FIFO, a socket
};

FileKind fileKindOf(const char* name);

// The absolute form of a name relative to the current directory (the name as it stands when it is absolute
// or the directory cannot be told), for messages that say where a file went.
void absoluteName(const char* name, char* result, int size);

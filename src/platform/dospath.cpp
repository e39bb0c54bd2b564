// Splitting and joining DOS path names with the DOS limits on each part.
#include "platform/dospath.h"

#include <cctype>
#include <cstring>

namespace {

// Takes a path apart from left to right, drive, directory, then name and extension, and joins the
// parts in the same order. Splitting copies through copyPart and joining goes through append; both
// cut at a limit and end the text with a NUL. hostPathOf stands apart: it only turns the
// separators and has no length limit.
bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

// Copies length characters of text into part (when given), cut to the part's limit.
void copyPart(char* part, int limit, const char* text, size_t length) {
    if (part == nullptr) return;
    // One place is kept for the NUL: with a limit of 9, "LONGFILENAME" becomes "LONGFILE".
    size_t kept = length < static_cast<size_t>(limit - 1) ? length : static_cast<size_t>(limit - 1);
    std::memcpy(part, text, kept);
    part[kept] = '\0';
}

// Appends text to path (holding length characters) up to the whole path's limit.
void append(char* path, size_t* length, const char* text, size_t count) {
    // Once the path holds 79 characters, further parts are dropped without an error.
    for (size_t i = 0; i < count && *length < MAX_PATH - 1; i++) path[(*length)++] = text[i];
    path[*length] = '\0';
}

}  // namespace

int splitPath(const char* path, char* drive, char* dir, char* name, char* ext) {
    int found = 0;
    const char* rest = path;
    if (std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':') {
        copyPart(drive, MAX_DRIVE, path, 2);
        found |= PATH_DRIVE;
        rest = path + 2;
    } else {
        // Length 0 stores an empty string, so the caller does not find an old drive in its buffer.
        copyPart(drive, MAX_DRIVE, path, 0);
    }

    const char* last = rest;   // the last component
    for (const char* c = rest; *c != '\0'; c++)
        if (isSeparator(*c)) last = c + 1;
    if (std::strcmp(last, ".") == 0 || std::strcmp(last, "..") == 0) last += std::strlen(last);
    copyPart(dir, MAX_DIR, rest, static_cast<size_t>(last - rest));
    if (last > rest) found |= PATH_DIRECTORY;

    // The search starts at the last component, so the dot in "A.B/C" is not taken for an
    // extension: the name is "C" and ext is empty.
    const char* dot = std::strrchr(last, '.');
    size_t nameLength = dot != nullptr ? static_cast<size_t>(dot - last) : std::strlen(last);
    copyPart(name, MAX_FILE, last, nameLength);
    if (nameLength > 0) found |= PATH_FILENAME;
    copyPart(ext, MAX_EXT, dot != nullptr ? dot : "", dot != nullptr ? std::strlen(dot) : 0);
    if (dot != nullptr) found |= PATH_EXTENSION;

    if (std::strpbrk(last, "*?") != nullptr) found |= PATH_WILDCARDS;
    return found;
}

void mergePath(char* path, const char* drive, const char* dir, const char* name, const char* ext) {
    size_t length = 0;
    path[0] = '\0';
    if (drive != nullptr && drive[0] != '\0') {
        append(path, &length, drive, std::strlen(drive));
        if (drive[std::strlen(drive) - 1] != ':') append(path, &length, ":", 1);
    }
    if (dir != nullptr && dir[0] != '\0') {
        append(path, &length, dir, std::strlen(dir));
        if (!isSeparator(dir[std::strlen(dir) - 1])) append(path, &length, "/", 1);
    }
    if (name != nullptr) append(path, &length, name, std::strlen(name));
    if (ext != nullptr && ext[0] != '\0') {
        // The dot is added only when missing, so the extension splitPath returns, dot included,
        // can be passed straight back.
        if (ext[0] != '.') append(path, &length, ".", 1);
        append(path, &length, ext, std::strlen(ext));
    }
}

std::string hostPathOf(const char* path) {
    std::string host(path);
    for (char& c : host)
        if (c == '\\') c = '/';
    return host;
}

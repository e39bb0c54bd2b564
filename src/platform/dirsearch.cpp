// Directory search: the names of a directory's regular files that fit a DOS wildcard pattern.
#include "platform/dirsearch.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "platform/dospath.h"

namespace {

// Reads a whole directory at once, keeps the regular files whose names fit the pattern, sorts
// them, and then hands them out one at a time. findFirst builds this list on the heap and leaves
// it in the result's handle, and findNext moves through it by way of deliverNext. The list is
// freed when it runs out or when findClose is called, so a caller that stops early must call
// findClose.
struct Found {
    std::string name;
    long size;
};

struct Search {
    std::vector<Found> found;
    size_t next;
};

// A name or extension part: the characters from begin up to end.
struct Part {
    const char* begin;
    const char* end;
};

void splitAtLastDot(const char* text, Part* name, Part* ext) {
    const char* end = text + std::strlen(text);
    const char* dot = std::strrchr(text, '.');
    *name = {text, dot != nullptr ? dot : end};
    *ext = {dot != nullptr ? dot + 1 : end, end};
}

bool sameLetter(char a, char b) {
    return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
}

// Walks both parts together. The pattern "AB?" fits "ab", because '?' takes nothing at the name's
// end, but not "abcd", where 'd' is left over at the final test.
bool matchPart(Part pattern, Part name) {
    const char* n = name.begin;
    for (const char* p = pattern.begin; p < pattern.end; p++) {
        if (*p == '*') return true;
        if (*p == '?') {
            if (n < name.end) n++;
            continue;
        }
        if (n == name.end || !sameLetter(*p, *n)) return false;
        n++;
    }
    return n == name.end;
}

bool deliverNext(FindResult* result) {
    auto* search = static_cast<Search*>(result->handle);
    // Running out clears the handle, so a further findNext ends here again and fails the same way.
    if (search == nullptr || search->next == search->found.size()) {
        findClose(result);
        return false;
    }
    const Found& f = search->found[search->next++];
    std::snprintf(result->name, sizeof result->name, "%s", f.name.c_str());
    result->size = f.size;
    return true;
}

}  // namespace

bool matchesDosPattern(const char* pattern, const char* name) {
    Part patternName, patternExt, nameName, nameExt;
    splitAtLastDot(pattern, &patternName, &patternExt);
    splitAtLastDot(name, &nameName, &nameExt);
    return matchPart(patternName, nameName) && matchPart(patternExt, nameExt);
}

int findFirst(const char* pattern, FindResult* result) {
    result->handle = nullptr;
    std::string path = hostPathOf(pattern);
    size_t slash = path.rfind('/');
    std::string directory = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    std::string namePattern = slash == std::string::npos ? path : path.substr(slash + 1);

    DIR* dir = opendir(directory.c_str());
    if (dir == nullptr) return -1;
    auto* search = new Search{};
    while (dirent* entry = readdir(dir)) {
        // A longer name would be cut in result->name and could no longer be opened, so it is left
        // out.
        if (entry->d_name[0] == '.' || std::strlen(entry->d_name) >= FIND_NAME_SIZE) continue;
        if (!matchesDosPattern(namePattern.c_str(), entry->d_name)) continue;
        struct stat info;
        // stat follows links, so a link to a regular file counts as one; an entry deleted since
        // readdir is passed over.
        if (stat((directory + "/" + entry->d_name).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        search->found.push_back({entry->d_name, static_cast<long>(info.st_size)});
    }
    closedir(dir);
    std::sort(search->found.begin(), search->found.end(),
              [](const Found& a, const Found& b) { return a.name < b.name; });
    result->handle = search;
    return deliverNext(result) ? 0 : -1;
}

int findNext(FindResult* result) {
    return deliverNext(result) ? 0 : -1;
}

void findClose(FindResult* result) {
    delete static_cast<Search*>(result->handle);
    result->handle = nullptr;
}

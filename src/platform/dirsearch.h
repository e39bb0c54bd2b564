// Directory search with DOS wildcards ('*' and '?'), matching names without regard to case as DOS did.
#pragma once

constexpr int FIND_NAME_SIZE = 256;

struct FindResult {
    char name[FIND_NAME_SIZE];   // the file's name as it is on disk, without its directory
    long size;                   // bytes
    void* handle;                // the search in progress; owned by the search
};

// Starts a search for pattern (a directory part is allowed; "*.*" matches every name). Returns 0 with the first
// match in result, or -1 when nothing matches.
int findFirst(const char* pattern, FindResult* result);

// The next match. Returns 0, or -1 when there are no more (the search is then closed).
int findNext(FindResult* result);

// Ends a search early. Safe to call after the search ended on its own.
void findClose(FindResult* result);

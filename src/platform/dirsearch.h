// Directory search with DOS wildcards ('*' and '?'), matching names without regard to case as DOS did.
//
// The pattern's last component is matched in two parts, the name before its last '.' and the extension after
// it, each as DOS matched them: '?' stands for one character, or for none at the end of a part; '*' stands for
// the rest of its part (what follows it in that part is not looked at). A pattern without a '.' matches only
// names without an extension; "*.*" matches every name, and "NAME.*" NAME with any extension or none. Only
// regular files are found, never directories, and no name that begins with '.' (the host's hidden files).
// Matches come in the order of their names (bytes compared), so that a search gives the same answer each time.
#pragma once

constexpr int FIND_NAME_SIZE = 256;

struct FindResult {
    char name[FIND_NAME_SIZE];   // the file's name as it is on disk, without its directory
    long size;                   // bytes
    void* handle;                // the search in progress; owned by the search, nullptr when none
};

// Starts a search for pattern (a directory part is allowed, with '\' or '/'). Returns 0 with the first match in
// result, or -1 when nothing matches (or the directory cannot be read); no search is then left open.
int findFirst(const char* pattern, FindResult* result);

// The next match. Returns 0, or -1 when there are no more (the search is then closed).
int findNext(FindResult* result);

// Ends a search early. Safe to call after the search ended on its own.
void findClose(FindResult* result);

// True when name matches the DOS pattern (a last component only), as the search matches.
bool matchesDosPattern(const char* pattern, const char* name);

// DOS path names: split into drive, directory, name and extension, and joined again, with the DOS limits.
// Both '\' and '/' separate directories.
#pragma once

constexpr int MAX_PATH = 80;    // whole path with its NUL
constexpr int MAX_DRIVE = 3;    // "C:" with its NUL
constexpr int MAX_DIR = 66;     // directory with its NUL
constexpr int MAX_FILE = 9;     // name, 8 characters with its NUL
constexpr int MAX_EXT = 5;      // ".EXT" with its NUL

// Bits of the result of splitPath.
constexpr int PATH_WILDCARDS = 1;
constexpr int PATH_EXTENSION = 2;
constexpr int PATH_FILENAME = 4;
constexpr int PATH_DIRECTORY = 8;
constexpr int PATH_DRIVE = 16;

// Splits path into its parts (each may be nullptr); parts longer than their limits are cut to fit.
// The extension keeps its leading '.'. Returns the bits of the parts found.
int splitPath(const char* path, char* drive, char* dir, char* name, char* ext);

// Joins the parts (each may be nullptr or empty) into path, at most MAX_PATH - 1 characters.
void mergePath(char* path, const char* drive, const char* dir, const char* name, const char* ext);

// DOS path names: split into drive, directory, name and extension, and joined again, with the DOS limits.
// Both '\' and '/' separate directories.
#pragma once

#include <string>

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

// Splits path into its parts (each may be nullptr; each is given at least its MAX_ size). The drive is a letter
// and ':' at the start; the directory runs up to and including the last separator; the extension is the text
// from the last '.' of the last component on, '.' included, so "NAME." has the extension "."; a last component
// "." or ".." belongs to the directory. Parts longer than their limits are cut to fit. The bits tell the parts
// found (not empty), and PATH_WILDCARDS when the name or extension holds '*' or '?'.
int splitPath(const char* path, char* drive, char* dir, char* name, char* ext);

// Joins the parts (each may be nullptr or empty) into path (at least MAX_PATH bytes), at most MAX_PATH - 1
// characters: a ':' is added after a drive letter that lacks it, a '/' after a directory that ends without a
// separator, and a '.' before an extension that lacks it.
void mergePath(char* path, const char* drive, const char* dir, const char* name, const char* ext);

// --- For the platform's file services -------------------------------------------------------------------------

// The name under which the host opens a DOS path: every '\' becomes '/'.
std::string hostPathOf(const char* path);

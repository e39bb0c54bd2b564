// Whole files: a file read in one piece up to a limit, and new contents that take a file's place only once
// they are complete, so that a write that fails leaves what the name held as it was.
#pragma once

#include <cstddef>
#include <string>

enum WholeReadResult {
    WHOLE_READ_DONE,
    WHOLE_READ_FAILED,          // cannot be opened or read; errno tells why
    WHOLE_READ_NOT_A_FILE,      // neither a regular file nor a pipe (a directory, a device, a socket)
    WHOLE_READ_TOO_LARGE,       // holds more than the limit
};

// Reads all of name (a host path; "-" is standard input, whatever it is) into *text, replacing its contents.
// A named file must be a regular file or a pipe, and is checked before it is opened, so that no device is ever
// opened. Never holds more than limit bytes and a little more: a larger file is refused, whatever its source.
WholeReadResult readWholeFile(const char* name, size_t limit, std::string* text);

// Creates an empty temporary file beside hostName for contents that are to take its place, with the mode the
// file there has (or that a new file gets). Returns its descriptor, open for writing, with its path in
// *temporary; -1 with nothing created when hostName is there as anything but a regular file this process may
// write (a directory, a device, a FIFO, a link), or the temporary file cannot be made.
int createReplacement(const std::string& hostName, std::string* temporary);

// Renames the finished temporary file over hostName. 0, or -1 with the temporary file removed and hostName as it
// was when hostName has meanwhile become anything but a regular file or the rename fails.
int commitReplacement(const std::string& temporary, const std::string& hostName);

// Removes a temporary file that is not to be used.
void discardReplacement(const std::string& temporary);

// Text files as the DOS run time gave them: CR LF written for every line break, CR LF or LF accepted on reading.
// A file can also be served from memory, so that the record readers can be run on a buffer.
#pragma once

#include <cstddef>
#include <cstdint>

struct TextFile;

// Opens name for reading ("r"), writing ("w", created or truncated), appending ("a") or writing a new file
// ("wx", created only where nothing of that name exists: never through a link, not even one that leads
// nowhere); a 't' at the end is allowed and changes nothing. nullptr on failure or for any other mode.
// Never waits: a FIFO without its other end is refused, and only a regular file is opened for reading.
TextFile* openTextFile(const char* name, const char* mode);

// Opens name for writing as a new file that takes name's place only when it is complete: what is written goes to
// a temporary file beside name, which closeTextFile flushes to the disk and renames over name when every write
// succeeded, or removes, leaving name as it was. nullptr, with nothing created, when name is there as anything
// but a regular file that may be written (a directory, a device, a FIFO, a link) or no file can be made beside it.
TextFile* openReplacementFile(const char* name);

// Opens a read-only file over size bytes of memory (not copied; must outlive the file).
TextFile* openMemoryFile(const char* data, size_t size);

// Flushes and closes (a replacement file takes its name's place now); returns 0, or -1 when data could not be
// written (now or by an earlier write). nullptr is ignored (returns -1).
int closeTextFile(TextFile* file);

// Formatted output; every '\n' is written as CR LF. Returns the characters produced (line breaks counted
// once), or -1 on a write error or on a file not open for writing.
int filePrintf(TextFile* file, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Writes text as it stands ('\n' as CR LF). Returns 0, or -1 on a write error.
int filePuts(TextFile* file, const char* text);

// Writes size bytes as they stand, without line-break translation. Returns 0, or -1 on a write error.
int fileWrite(TextFile* file, const void* bytes, size_t size);

// Makes size bytes the whole contents of name through openReplacementFile. Returns 0, or -1 with name as it was.
int writeWholeFile(const char* name, const void* bytes, size_t size);

// Pushes everything written since the last flush to the disk in one write (up to 192 KiB are held back: more
// than the largest sweep record), retrying a write cut short. Returns 0, or -1 on error.
int flushTextFile(TextFile* file);

// Reads one line as fgets does in text mode: at most size - 1 characters, up to and including '\n' (a CR
// just before the LF is dropped, so CR LF counts as the one character '\n'; a lone CR is kept), NUL-terminated.
// A Ctrl-Z byte reads as the end of the file, as in DOS text mode. Returns buffer, or nullptr at end of file
// with nothing read (and for a size below 1 or a file not open for reading).
char* readLine(TextFile* file, char* buffer, int size);

// Byte position in the file (CR LF counts two), and a seek back to such a position. seek returns 0, or -1.
long fileTell(TextFile* file);
int fileSeek(TextFile* file, long position);

// True once a read has met the end of the file (cleared by fileSeek).
bool fileAtEnd(TextFile* file);

// Nonzero when a regular file of that name exists.
int fileExists(const char* name);

// Nonzero when anything at all has that name: a file of any kind, a directory, or a link, even a dangling one.
int nameTaken(const char* name);

// Removes the file name (never a directory). Returns 0, or -1.
int removeFile(const char* name);

// Bytes the file will hold once what has been written to it is flushed; -1 for a file not open for writing.
long textFileLength(TextFile* file);

// Takes back everything written to the file after its first length bytes, on the disk or not yet flushed, and
// forgets an earlier write failure. Returns 0, or -1 when the file cannot be cut (it then stays failed).
int cutTextFile(TextFile* file, long length);

// Flushes and closes every file still open (exitProgram does this). Returns 0, or -1 when one of them had
// data that could not be written.
int closeAllTextFiles();

// --- Test hook ------------------------------------------------------------------------------------------------

// After bytes more bytes have been written (to any file), every further write fails as on a full disk.
// A negative value ends the fault.
void setTextFileWriteFault(long bytes);

// Text files on disk and in memory, with DOS line breaks, and the list of open files for the exit.
#include "platform/textfile.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/dospath.h"
#include "platform/wholefile.h"

struct TextFile {
    FILE* stream;           // nullptr for a memory file
    const char* data;       // memory file
    size_t size;
    size_t position;
    bool writing;
    bool atEnd;
    bool failed;            // a write failed: the file cannot be trusted to hold what was written
    char* writeBuffer;      // files open for writing: what has been written since the last flush
    std::string replacing;  // a replacement file: the host name it is to take the place of
    std::string temporary;  // and the temporary file that holds it meanwhile
    TextFile* next;         // the list of open files
    TextFile* previous;
};

namespace {

constexpr int END = -1;
constexpr int CTRL_Z = 0x1A;

// Holds the largest sweep record (16999 sample lines of 10 bytes and its header), so that a record written and
// then flushed goes to the disk in one write: a kill or a crash cannot leave half of it there.
constexpr size_t WRITE_BUFFER_SIZE = 192 * 1024;

TextFile* openFiles;
long faultBytes = -1;       // bytes left until the injected write fault, -1 for none

TextFile* newFile() {
    auto* file = new TextFile{};
    file->next = openFiles;
    if (openFiles != nullptr) openFiles->previous = file;
    openFiles = file;
    return file;
}

void unlinkFile(TextFile* file) {
    if (file->previous != nullptr) file->previous->next = file->next;
    else openFiles = file->next;
    if (file->next != nullptr) file->next->previous = file->previous;
}

// Writes length bytes as they stand; false when not all of them could be written.
bool writeBytes(TextFile* file, const char* bytes, size_t length) {
    size_t allowed = length;
    if (faultBytes >= 0 && static_cast<size_t>(faultBytes) < length) allowed = static_cast<size_t>(faultBytes);
    size_t written = std::fwrite(bytes, 1, allowed, file->stream);
    if (faultBytes >= 0) faultBytes -= static_cast<long>(written);
    if (written != length) {
        file->failed = true;
        return false;
    }
    return true;
}

// Writes text with every '\n' as CR LF.
bool writeText(TextFile* file, const char* text, size_t length) {
    size_t start = 0;
    for (size_t i = 0; i < length; i++) {
        if (text[i] != '\n') continue;
        if (!writeBytes(file, text + start, i - start) || !writeBytes(file, "\r\n", 2)) return false;
        start = i + 1;
    }
    return writeBytes(file, text + start, length - start);
}

int readByte(TextFile* file) {
    int byte;
    if (file->stream != nullptr) {
        byte = std::getc(file->stream);
        if (byte == EOF) byte = END;
    } else {
        byte = file->position < file->size ? static_cast<unsigned char>(file->data[file->position++]) : END;
    }
    if (byte == CTRL_Z) {
        if (file->stream != nullptr) std::ungetc(byte, file->stream);
        else file->position--;
        byte = END;
    }
    if (byte == END) file->atEnd = true;
    return byte;
}

void unreadByte(TextFile* file, int byte) {
    if (file->stream != nullptr) std::ungetc(byte, file->stream);
    else file->position--;
}

bool writable(TextFile* file) {
    return file != nullptr && file->writing && file->stream != nullptr;
}

// The open file over fd, with its stream in streamMode; nullptr (fd closed) when no stream can be had.
TextFile* fileOnDescriptor(int fd, const char* streamMode) {
    FILE* stream = fdopen(fd, streamMode);
    if (stream == nullptr) {
        close(fd);
        return nullptr;
    }
    TextFile* file = newFile();
    file->stream = stream;
    file->writing = streamMode[0] != 'r';
    if (file->writing) {
        file->writeBuffer = new char[WRITE_BUFFER_SIZE];
        std::setvbuf(stream, file->writeBuffer, _IOFBF, WRITE_BUFFER_SIZE);
    }
    return file;
}

// Flushes a replacement file to the disk and closes it; true when all of it is there.
bool closeReplacement(TextFile* file) {
    bool good = !file->failed && std::fflush(file->stream) == 0 && fsync(fileno(file->stream)) == 0;
    return std::fclose(file->stream) == 0 && good;
}

}  // namespace

TextFile* openTextFile(const char* name, const char* mode) {
    const char* streamMode;
    int flags;
    switch (mode[0]) {
    case 'r': streamMode = "rb"; flags = O_RDONLY; break;
    case 'w': streamMode = "wb"; flags = O_WRONLY | O_CREAT | O_TRUNC; break;
    case 'a': streamMode = "ab"; flags = O_WRONLY | O_CREAT | O_APPEND; break;
    default: return nullptr;
    }
    const char* rest = mode + 1;
    if (mode[0] == 'w' && *rest == 'x') {
        // Exclusive creation refuses any name already there, a link too: nothing is written through it.
        flags = O_WRONLY | O_CREAT | O_EXCL;
        rest++;
    }
    if (*rest != '\0' && (*rest != 't' || rest[1] != '\0')) return nullptr;
    // Opened without waiting, so that a FIFO without its other end is refused instead of stopping the
    // instrument. Records are read only from regular files: a FIFO or a device would block or never end, and
    // the log viewer seeks back to the records it counted. Any file that takes writes may receive them.
    int fd = open(hostPathOf(name).c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    struct stat info;
    if (fstat(fd, &info) != 0 || (mode[0] == 'r' && !S_ISREG(info.st_mode)) ||
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        close(fd);
        return nullptr;
    }
    return fileOnDescriptor(fd, streamMode);
}

TextFile* openReplacementFile(const char* name) {
    std::string host = hostPathOf(name);
    std::string temporary;
    int fd = createReplacement(host, &temporary);
    if (fd < 0) return nullptr;
    TextFile* file = fileOnDescriptor(fd, "wb");
    if (file == nullptr) {
        discardReplacement(temporary);
        return nullptr;
    }
    file->replacing = host;
    file->temporary = temporary;
    return file;
}

TextFile* openMemoryFile(const char* data, size_t size) {
    TextFile* file = newFile();
    file->data = data;
    file->size = size;
    return file;
}

int closeTextFile(TextFile* file) {
    if (file == nullptr) return -1;
    unlinkFile(file);
    bool good = !file->failed;
    if (!file->temporary.empty()) {
        good = closeReplacement(file);
        if (good) good = commitReplacement(file->temporary, file->replacing) == 0;
        else discardReplacement(file->temporary);
    } else if (file->stream != nullptr && std::fclose(file->stream) != 0) {
        good = false;
    }
    delete[] file->writeBuffer;
    delete file;
    return good ? 0 : -1;
}

int filePrintf(TextFile* file, const char* format, ...) {
    if (!writable(file)) return -1;
    char small[512];
    va_list args;
    va_start(args, format);
    int length = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (length < 0) return -1;
    const char* text = small;
    std::vector<char> large;
    if (static_cast<size_t>(length) >= sizeof small) {
        large.resize(static_cast<size_t>(length) + 1);
        va_start(args, format);
        std::vsnprintf(large.data(), large.size(), format, args);
        va_end(args);
        text = large.data();
    }
    return writeText(file, text, static_cast<size_t>(length)) ? length : -1;
}

int filePuts(TextFile* file, const char* text) {
    if (!writable(file)) return -1;
    return writeText(file, text, std::strlen(text)) ? 0 : -1;
}

int fileWrite(TextFile* file, const void* bytes, size_t size) {
    if (!writable(file)) return -1;
    return writeBytes(file, static_cast<const char*>(bytes), size) ? 0 : -1;
}

int writeWholeFile(const char* name, const void* bytes, size_t size) {
    TextFile* file = openReplacementFile(name);
    if (file == nullptr) return -1;
    bool written = fileWrite(file, bytes, size) == 0;
    return closeTextFile(file) == 0 && written ? 0 : -1;
}

int flushTextFile(TextFile* file) {
    if (!writable(file)) return -1;
    if (std::fflush(file->stream) != 0) file->failed = true;
    return file->failed ? -1 : 0;
}

char* readLine(TextFile* file, char* buffer, int size) {
    if (file == nullptr || file->writing || size < 1) return nullptr;
    int length = 0;
    while (length < size - 1) {
        int byte = readByte(file);
        if (byte == END) break;
        if (byte == '\r') {
            int following = readByte(file);
            if (following == '\n') byte = '\n';
            else if (following != END) unreadByte(file, following);
        }
        buffer[length++] = static_cast<char>(byte);
        if (byte == '\n') break;
    }
    buffer[length] = '\0';
    return length == 0 && size > 1 ? nullptr : buffer;
}

long fileTell(TextFile* file) {
    if (file == nullptr) return -1;
    if (file->stream == nullptr) return static_cast<long>(file->position);
    return std::ftell(file->stream);
}

int fileSeek(TextFile* file, long position) {
    if (file == nullptr || position < 0) return -1;
    if (file->stream == nullptr) {
        if (static_cast<size_t>(position) > file->size) return -1;
        file->position = static_cast<size_t>(position);
    } else if (std::fseek(file->stream, position, SEEK_SET) != 0) {
        return -1;
    }
    file->atEnd = false;
    return 0;
}

bool fileAtEnd(TextFile* file) {
    return file != nullptr && file->atEnd;
}

int fileExists(const char* name) {
    struct stat info;
    return stat(hostPathOf(name).c_str(), &info) == 0 && S_ISREG(info.st_mode) ? 1 : 0;
}

int nameTaken(const char* name) {
    struct stat info;
    return lstat(hostPathOf(name).c_str(), &info) == 0 ? 1 : 0;
}

int removeFile(const char* name) {
    return unlink(hostPathOf(name).c_str()) == 0 ? 0 : -1;
}

long textFileLength(TextFile* file) {
    if (!writable(file)) return -1;
    struct stat info;
    if (fstat(fileno(file->stream), &info) != 0) return -1;
    return static_cast<long>(info.st_size) + static_cast<long>(__fpending(file->stream));
}

int cutTextFile(TextFile* file, long length) {
    if (!writable(file) || length < 0) return -1;
    // What is still held back is dropped unwritten; what reached the disk is cut off there.
    __fpurge(file->stream);
    if (ftruncate(fileno(file->stream), static_cast<off_t>(length)) != 0 ||
        std::fseek(file->stream, length, SEEK_SET) != 0)
        return -1;
    std::clearerr(file->stream);
    file->failed = false;
    return 0;
}

int closeAllTextFiles() {
    int result = 0;
    while (openFiles != nullptr) {
        if (closeTextFile(openFiles) != 0) result = -1;
    }
    return result;
}

void setTextFileWriteFault(long bytes) {
    faultBytes = bytes < 0 ? -1 : bytes;
}

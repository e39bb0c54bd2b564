// The web page's command shell: a browser has no system shell, so the setup menu's shell offers the few DOS
// commands that make sense over the page's file store (the program's current directory).
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/dirsearch.h"
#include "platform/shell.h"
#include "platform/textfile.h"

namespace {

// Runs one typed line at a time as a small DOS-like shell over the page's file store. runShellLine
// trims the line, splits off the first word and hands the rest, as one argument, to the lister,
// the typer or the deleter. Each of these collects its matches through filesMatching before it
// acts, prints its results and errors on the console, and returns 0 or NOT_RUN. The only state
// kept between lines is the refusing flag.
constexpr int NOT_RUN = 1;
constexpr int LINE_SIZE = 256;

bool refusing;      // the test hook: no line is run

// A blank text returns early, so the last search below is sure to find a character.
std::string trimmed(const char* text) {
    std::string s(text);
    size_t first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// Only word is folded to upper case, so command must be given in capitals: "dir" matches "DIR".
bool isCommand(const std::string& word, const char* command) {
    if (word.size() != std::strlen(command)) return false;
    for (size_t i = 0; i < word.size(); i++)
        if (std::toupper(static_cast<unsigned char>(word[i])) != command[i]) return false;
    return true;
}

// The names in the store that fit a DOS pattern, in the order of their names.
std::vector<FindResult> filesMatching(const char* pattern) {
    // The search is run to its end first, so deleteFiles removes nothing while findNext is still
    // stepping.
    std::vector<FindResult> files;
    FindResult found;
    for (int more = findFirst(pattern, &found); more == 0; more = findNext(&found)) files.push_back(found);
    return files;
}

int listFiles(const std::string& pattern) {
    std::vector<FindResult> files = filesMatching(pattern.empty() ? "*.*" : pattern.c_str());
    if (files.empty()) {
        consolePrint("File not found\n");
        return NOT_RUN;
    }
    long bytes = 0;
    for (const FindResult& file : files) {
        consolePrintf("%-20s %10ld\n", file.name, file.size);
        bytes += file.size;
    }
    consolePrintf("%8zu file(s) %10ld bytes\n", files.size(), bytes);
    return 0;
}

// Shows the files a name fits, found as the instrument finds its files: without regard to case.
int typeFiles(const std::string& name) {
    if (name.empty()) {
        consolePrint("Required parameter missing\n");
        return NOT_RUN;
    }
    std::vector<FindResult> files = filesMatching(name.c_str());
    if (files.empty()) {
        consolePrint("File not found\n");
        return NOT_RUN;
    }
    for (const FindResult& found : files) {
        TextFile* file = openTextFile(found.name, "r");
        if (file == nullptr) {
            // The first unreadable file ends the command; files after it are not shown.
            consolePrintf("%s cannot be read\n", found.name);
            return NOT_RUN;
        }
        char line[LINE_SIZE];
        bool lineOpen = false;
        while (readLine(file, line, sizeof line) != nullptr) {
            consolePrint(line);
            // A line over 255 characters arrives in pieces, so only the last piece tells whether
            // the text ended in a line break.
            lineOpen = line[0] != '\0' && line[std::strlen(line) - 1] != '\n';
        }
        if (lineOpen) consolePrint("\n");
        closeTextFile(file);
    }
    return 0;
}

int deleteFiles(const std::string& pattern) {
    if (pattern.empty()) {
        consolePrint("Required parameter missing\n");
        return NOT_RUN;
    }
    std::vector<FindResult> files = filesMatching(pattern.c_str());
    if (files.empty()) {
        consolePrint("File not found\n");
        return NOT_RUN;
    }
    int status = 0;
    for (const FindResult& file : files) {
        // A failure is remembered in the status, but the remaining matches are still tried.
        if (std::remove(file.name) != 0) {
            consolePrintf("%s cannot be deleted\n", file.name);
            status = NOT_RUN;
        }
    }
    return status;
}

}  // namespace

void showShellNotice() {
    consolePrint("A browser has no system shell. This one works on the page's file store:\n"
                 "DIR [pattern] lists its files, TYPE name shows one, DEL pattern deletes.\n");
}

// Returns -1 when refused, 0 for a blank line or a command that succeeded, otherwise NOT_RUN.
int runShellLine(const char* line) {
    if (refusing) return -1;
    std::string command = trimmed(line);
    if (command.empty()) return 0;
    size_t end = command.find_first_of(" \t");
    std::string word = command.substr(0, end);
    // For "del  *.tmp", end is 3, word is "del" and the argument "*.tmp"; spaces inside an
    // argument stay part of it.
    std::string argument = end == std::string::npos ? "" : trimmed(command.c_str() + end);
    if (isCommand(word, "DIR")) return listFiles(argument);
    if (isCommand(word, "TYPE")) return typeFiles(argument);
    if (isCommand(word, "DEL")) return deleteFiles(argument);
    consolePrint("Bad command or file name\n");
    return NOT_RUN;
}

void refuseShellLines(bool refuse) {
    refusing = refuse;
}

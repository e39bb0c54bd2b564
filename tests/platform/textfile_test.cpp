// Text files: CR LF on writing, CR LF and LF on reading, long lines, positions, memory files and write errors.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "platform/textfile.h"
#include "support/run_program.h"
#include "support/scratch_nodes.h"

namespace {

// These tests drive the text file layer through files in a scratch directory and through memory
// files, and compare the raw bytes on disk with what was written or read. Line breaks, piecewise
// reading and positions come first, then refused opens, write failures and replacement of whole
// files. Failures come from setTextFileWriteFault, which lets a given number of bytes through and
// then fails; -1 takes it off. That setting belongs to no single file, so it outlives the file it
// was meant for, and TearDown clears it even when an assertion ended the test early.
class TextFiles : public ::testing::Test {
protected:
    void SetUp() override { dir = makeTempDir(); }
    void TearDown() override {
        setTextFileWriteFault(-1);
        std::filesystem::remove_all(dir);   // links and nodes go themselves, never what they name
    }
    std::string path() const { return dir + "/f.txt"; }
    std::string dir;
};

// Files written whole, in a directory the test empties: what the directory holds shows any temporary file left.
class ReplacementFiles : public TextFiles {
protected:
    void TearDown() override {
        TextFiles::TearDown();
        std::filesystem::remove_all(dir);
    }
    // Bare names in a set, so comparisons don't depend on the order in which the directory is
    // listed. Names that start with a dot are included, so a hidden temporary file shows too.
    std::set<std::string> entries() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) names.insert(entry.path().filename());
        return names;
    }
    // Goes through plain stdio, so the bytes land as given, with no CR added. The name is a full
    // path.
    void writeOld(const std::string& name, const std::string& text) const {
        std::FILE* raw = std::fopen(name.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), raw);
        std::fclose(raw);
    }
    // The name is refused for a replacement and left as it was, with nothing made beside it.
    void expectRefused(const std::string& name) const {
        // The node and the listing are recorded first, then both ways of replacing are tried, so a
        // change made by either one shows in the comparisons after them.
        const std::string before = describeNode(name);
        const std::set<std::string> names = entries();
        EXPECT_EQ(openReplacementFile(name.c_str()), nullptr) << before;
        EXPECT_EQ(writeWholeFile(name.c_str(), "new", 3), -1) << before;
        EXPECT_EQ(describeNode(name), before);
        EXPECT_EQ(entries(), names) << before;
    }
};

// Every line that readLine gives, in order, with a buffer of size bytes.
std::vector<std::string> readAll(TextFile* file, int size) {
    // Size counts the terminating zero, so a buffer of 4 gives pieces of at most 3 characters. A
    // line that doesn't fit appears as several entries, and the loop ends at the first null.
    std::vector<std::string> lines;
    std::vector<char> buffer(static_cast<size_t>(size));
    while (readLine(file, buffer.data(), size) != nullptr) lines.emplace_back(buffer.data());
    return lines;
}

TEST_F(TextFiles, EveryLineBreakIsWrittenAsCrLfAndAppendingAddsToTheEnd) {
    TextFile* f = openTextFile(path().c_str(), "w");
    ASSERT_NE(f, nullptr);
    // The count is that of the formatted text before any CR is added: "S 00012" is 7, then a
    // break, "a", a break and "b" make 11, while 13 bytes go to the file.
    EXPECT_EQ(filePrintf(f, "S %05d\n%s", 12, "a\nb"), 11);
    EXPECT_EQ(filePuts(f, "\n\nend"), 0);
    EXPECT_EQ(closeTextFile(f), 0);
    EXPECT_EQ(readFile(path()), "S 00012\r\na\r\nb\r\n\r\nend");

    f = openTextFile(path().c_str(), "at");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(filePuts(f, "+\n"), 0);
    // The file is still open when it is read back below, so what is held back must be flushed
    // first.
    EXPECT_EQ(flushTextFile(f), 0);
    EXPECT_EQ(readFile(path()), "S 00012\r\na\r\nb\r\n\r\nend+\r\n");
    EXPECT_EQ(closeTextFile(f), 0);
}

TEST_F(TextFiles, ReadingAcceptsCrLfAndLfAndKeepsALoneCr) {
    // Holds each kind of ending in turn: CR LF, a bare LF, a CR inside a line, an empty line and a
    // last line without a break.
    const std::string text = "one\r\ntwo\nthree\rx\r\n\nlast";
    const std::vector<std::string> expected = {"one\n", "two\n", "three\rx\n", "\n", "last"};
    TextFile* memory = openMemoryFile(text.data(), text.size());
    EXPECT_EQ(readAll(memory, 172), expected);
    EXPECT_TRUE(fileAtEnd(memory));
    closeTextFile(memory);

    // Written raw, because openTextFile would turn the bare LFs into CR LF and the disk half would
    // no longer test them.
    std::FILE* raw = std::fopen(path().c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), raw);
    std::fclose(raw);
    TextFile* disk = openTextFile(path().c_str(), "r");
    ASSERT_NE(disk, nullptr);
    EXPECT_EQ(readAll(disk, 172), expected);
    closeTextFile(disk);
}

TEST_F(TextFiles, ALineLongerThanTheBufferComesInPiecesAndCrLfNeverSplits) {
    // With size 4, "abcdefg\r\nh" gives "abc", "def", then "g\n", because the break ends the line
    // before the buffer is full, and "h". In "ab\r\nd" the pair counts as one character, so "ab\n"
    // just fits. The Ctrl-Z literal is split in two because a hex escape takes in all hex digits
    // that follow, and c and d are hex digits.
    struct Case {
        const char* text;
        int size;
        std::vector<std::string> pieces;
    } cases[] = {
        {"abcdefg\r\nh", 4, {"abc", "def", "g\n", "h"}},
        {"abc\r\nd", 4, {"abc", "\n", "d"}},   // the break falls on the buffer's edge: CR LF still reads as one
        {"ab\r\nd", 4, {"ab\n", "d"}},
        {"abc", 2, {"a", "b", "c"}},
        {"\r", 4, {"\r"}},
        {"ab\x1A" "cd", 10, {"ab"}},          // Ctrl-Z ends a DOS text file
    };
    for (const Case& c : cases) {
        std::string text(c.text);
        TextFile* f = openMemoryFile(text.data(), text.size());
        EXPECT_EQ(readAll(f, c.size), c.pieces) << c.text;
        closeTextFile(f);
    }
}

TEST_F(TextFiles, TellAndSeekReturnToALine) {
    const std::string text = "first\r\nsecond\r\nthird\r\n";
    for (bool memory : {true, false}) {
        TextFile* f;
        if (memory) {
            f = openMemoryFile(text.data(), text.size());
        } else {
            // The writer turns each LF into CR LF, so the disk file holds the same bytes as the
            // memory text and the same offsets apply to both.
            TextFile* w = openTextFile(path().c_str(), "w");
            filePuts(w, "first\nsecond\nthird\n");
            closeTextFile(w);
            f = openTextFile(path().c_str(), "r");
        }
        ASSERT_NE(f, nullptr);
        char line[32];
        readLine(f, line, sizeof line);
        long second = fileTell(f);
        // Positions count bytes as stored: "first" is 5 and its CR LF 2, though the line read back
        // was only 6 characters long.
        EXPECT_EQ(second, 7);
        // Reads on to the end so that the seek below has an end-of-file state to clear.
        readAll(f, sizeof line);
        EXPECT_TRUE(fileAtEnd(f));
        EXPECT_EQ(fileSeek(f, second), 0);
        EXPECT_FALSE(fileAtEnd(f));
        ASSERT_NE(readLine(f, line, sizeof line), nullptr);
        EXPECT_STREQ(line, "second\n");
        // Only the memory file is checked for refusing a position past its end; a negative one
        // must be refused by both.
        if (memory) {
            EXPECT_EQ(fileSeek(f, static_cast<long>(text.size()) + 1), -1);
        }
        EXPECT_EQ(fileSeek(f, -1), -1);
        closeTextFile(f);
    }
}

TEST_F(TextFiles, RefusedOpensAndWrongUses) {
    EXPECT_EQ(openTextFile((dir + "/missing.txt").c_str(), "r"), nullptr);
    EXPECT_EQ(openTextFile((dir + "/no/such/dir.txt").c_str(), "w"), nullptr);
    // Opening for update is refused like an unknown mode: a file is either read or written, as the
    // two wrong uses below also show.
    EXPECT_EQ(openTextFile(path().c_str(), "r+"), nullptr);
    EXPECT_EQ(openTextFile(path().c_str(), "x"), nullptr);
    EXPECT_EQ(closeTextFile(nullptr), -1);

    const char text[] = "x\n";
    TextFile* memory = openMemoryFile(text, 2);
    EXPECT_EQ(filePuts(memory, "y"), -1);
    EXPECT_EQ(filePrintf(memory, "%d", 1), -1);
    char tiny[1];
    // With size 0 there is no room even for the terminating zero, so nothing may be stored.
    EXPECT_EQ(readLine(memory, tiny, 0), nullptr);
    closeTextFile(memory);

    TextFile* writer = openTextFile(path().c_str(), "w");
    char line[8];
    EXPECT_EQ(readLine(writer, line, sizeof line), nullptr);
    closeTextFile(writer);

    // The file exists because the writer above created it, empty. A directory doesn't count as a
    // file here, unlike in nameTaken.
    EXPECT_EQ(fileExists(path().c_str()), 1);
    EXPECT_EQ(fileExists(dir.c_str()), 0);
    EXPECT_EQ(fileExists((dir + "/missing.txt").c_str()), 0);
}

TEST_F(TextFiles, BackslashesSeparateDirectories) {
    // On this platform a backslash is an ordinary character in a name, so without translation the
    // file would be made beside the directory under an odd name, and reading path() below would
    // fail.
    TextFile* f = openTextFile((dir + "\\f.txt").c_str(), "w");
    ASSERT_NE(f, nullptr);
    filePuts(f, "x");
    EXPECT_EQ(closeTextFile(f), 0);
    EXPECT_EQ(readFile(path()), "x");
    EXPECT_EQ(fileExists((dir + "\\f.txt").c_str()), 1);
}

TEST_F(TextFiles, WriteErrorsAreReportedUpToTheClose) {
    // A full disk that takes 5 more bytes: the second write is cut short and everything after fails.
    TextFile* f = openTextFile(path().c_str(), "w");
    ASSERT_NE(f, nullptr);
    // "abc" uses 3 of the 5 bytes, so "de" still fits and the line break doesn't. From then on the
    // failure sticks to the file: the later write, the flush and the close all report it.
    setTextFileWriteFault(5);
    EXPECT_EQ(filePuts(f, "abc"), 0);
    EXPECT_EQ(filePrintf(f, "%s\n", "de"), -1);
    EXPECT_EQ(filePuts(f, "f"), -1);
    EXPECT_EQ(flushTextFile(f), -1);
    EXPECT_EQ(closeTextFile(f), -1);
    setTextFileWriteFault(-1);
    EXPECT_EQ(readFile(path()), "abcde");

    // The real thing: a node of the device that is always full, made here, fails at the flush or the close at
    // the latest.
    const std::string node = dir + "/full";
    // Making device nodes needs privileges, so the test may be skipped from here on; the checks
    // above have run by then.
    if (!makeMemoryDeviceNode(node, DEVICE_MINOR_FULL)) GTEST_SKIP() << "this process may not make device nodes";
    TextFile* full = openTextFile(node.c_str(), "w");
    ASSERT_NE(full, nullptr);
    // The result isn't checked, because the text may just be held back and the device not yet
    // asked.
    filePuts(full, "record\n");
    int flushed = flushTextFile(full);
    int closed = closeTextFile(full);
    EXPECT_EQ(flushed, -1);
    EXPECT_EQ(closed, -1);
}

TEST_F(TextFiles, ANewFileIsCreatedOnlyWhereNothingHasItsName) {
    const std::string target = dir + "/target.txt";
    const std::string link = dir + "/link.txt";
    const std::string dangling = dir + "/dangling.txt";
    std::FILE* raw = std::fopen(target.c_str(), "wb");
    std::fputs("old", raw);
    std::fclose(raw);
    std::filesystem::create_symlink(target, link);
    // A check that follows links would call this name free, since the target doesn't exist. The
    // name is taken all the same, and opening it must not create nowhere.txt through the link.
    std::filesystem::create_symlink(dir + "/nowhere.txt", dangling);
    for (const std::string& name : {target, link, dangling, dir}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(nameTaken(name.c_str()), 1);
        EXPECT_EQ(openTextFile(name.c_str(), "wx"), nullptr);
    }
    EXPECT_EQ(readFile(target), "old");
    EXPECT_FALSE(std::filesystem::exists(dir + "/nowhere.txt"));

    EXPECT_EQ(nameTaken(path().c_str()), 0);
    TextFile* f = openTextFile(path().c_str(), "wxt");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(filePuts(f, "new\n"), 0);
    EXPECT_EQ(closeTextFile(f), 0);
    EXPECT_EQ(readFile(path()), "new\r\n");

    EXPECT_EQ(removeFile(link.c_str()), 0);     // the link goes, its target stays
    EXPECT_EQ(readFile(target), "old");
    EXPECT_EQ(removeFile(dir.c_str()), -1);     // never a directory
    EXPECT_EQ(removeFile(link.c_str()), -1);
}

TEST_F(TextFiles, WhatWasWrittenAfterALengthIsTakenBackOnDiskAndHeldBack) {
    TextFile* f = openTextFile(path().c_str(), "a");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(filePuts(f, "kept\n"), 0);
    // "kept" and its CR LF make 6: the length includes bytes still held back.
    EXPECT_EQ(textFileLength(f), 6);   // not flushed yet
    EXPECT_EQ(flushTextFile(f), 0);
    const long start = textFileLength(f);
    EXPECT_EQ(start, 6);

    // Part of a record reaches the disk, the rest is still held back when the disk is full.
    setTextFileWriteFault(8);
    EXPECT_EQ(filePuts(f, "torn"), 0);
    EXPECT_EQ(flushTextFile(f), 0);
    EXPECT_EQ(filePuts(f, "record\n"), -1);
    EXPECT_EQ(flushTextFile(f), -1);
    setTextFileWriteFault(-1);
    EXPECT_EQ(readFile(path()), "kept\r\ntornreco");

    // Cutting back to 6 must drop the torn bytes on disk and also the rest held back, or that rest
    // would turn up in front of "next".
    EXPECT_EQ(cutTextFile(f, start), 0);
    EXPECT_EQ(readFile(path()), "kept\r\n");
    EXPECT_EQ(flushTextFile(f), 0);   // the failure is forgotten with what it spoilt
    EXPECT_EQ(filePuts(f, "next\n"), 0);
    EXPECT_EQ(closeTextFile(f), 0);
    EXPECT_EQ(readFile(path()), "kept\r\nnext\r\n");

    TextFile* memory = openMemoryFile("abc", 3);
    EXPECT_EQ(textFileLength(memory), -1);
    EXPECT_EQ(cutTextFile(memory, 0), -1);
    closeTextFile(memory);
}

TEST_F(TextFiles, CloseAllClosesEveryOpenFileAndReportsAFailure) {
    TextFile* a = openTextFile(path().c_str(), "w");
    ASSERT_NE(a, nullptr);
    filePuts(a, "kept\n");
    // This closes a as well, so the pointer must not be used or closed again.
    EXPECT_EQ(closeAllTextFiles(), 0);
    EXPECT_EQ(readFile(path()), "kept\r\n");

    TextFile* b = openTextFile(path().c_str(), "w");
    ASSERT_NE(b, nullptr);
    setTextFileWriteFault(0);
    filePuts(b, "lost");
    // The fault is gone before the close, so the -1 below can only come from a failure remembered
    // since the write.
    setTextFileWriteFault(-1);
    EXPECT_EQ(closeAllTextFiles(), -1);
}

TEST_F(ReplacementFiles, ANewFileTakesTheNamesPlaceOnlyOnceItIsClosedWhole) {
    writeOld(path(), "old");
    // Differs from the 0644 that a new file gets under the common umask of 022, so a mode that
    // wasn't carried over shows.
    chmod(path().c_str(), 0640);
    TextFile* f = openReplacementFile(path().c_str());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(filePuts(f, "new\n"), 0);
    // Puts the new text on disk before the check, so the old contents seen below aren't just due
    // to buffering.
    EXPECT_EQ(flushTextFile(f), 0);
    EXPECT_EQ(readFile(path()), "old") << "the name keeps its contents while the new ones are written";
    EXPECT_EQ(closeTextFile(f), 0);
    EXPECT_EQ(readFile(path()), "new\r\n");
    struct stat info;
    ASSERT_EQ(stat(path().c_str(), &info), 0);
    // The mask leaves out the file type bits and keeps the permissions with the set-id and sticky
    // bits.
    EXPECT_EQ(info.st_mode & 07777, 0640u) << "the file keeps its mode";
    EXPECT_EQ(entries(), std::set<std::string>{"f.txt"});

    // Whole bytes as they stand, onto a name that was not there.
    const std::string fresh = dir + "/fresh.bin";
    // The five bytes include an LF, which must not gain a CR, and a zero, which must not end the
    // text; hence the explicit length here and in the expected string.
    EXPECT_EQ(writeWholeFile(fresh.c_str(), "a\nb\0c", 5), 0);
    EXPECT_EQ(readFile(fresh), std::string("a\nb\0c", 5));
    EXPECT_EQ(entries(), (std::set<std::string>{"f.txt", "fresh.bin"}));
}

TEST_F(ReplacementFiles, AFailedWriteKeepsTheOldFileAndLeavesNothingBeside) {
    writeOld(path(), "old");
    // A full disk after 3 more bytes, met by a write and then only at the close.
    for (const char* text : {"longer than three", "ab"}) {
        TextFile* f = openReplacementFile(path().c_str());
        ASSERT_NE(f, nullptr);
        // Set after the open, so that the replacement itself starts well. The long text passes the
        // limit of 3 at once; "ab" fits with 2, and its line break brings the total to 4.
        setTextFileWriteFault(3);
        filePuts(f, text);
        filePuts(f, "\n");
        EXPECT_EQ(closeTextFile(f), -1) << text;
        setTextFileWriteFault(-1);
        EXPECT_EQ(readFile(path()), "old") << text;
        EXPECT_EQ(entries(), std::set<std::string>{"f.txt"}) << text;
    }
    setTextFileWriteFault(0);
    EXPECT_EQ(writeWholeFile(path().c_str(), "new", 3), -1);
    setTextFileWriteFault(-1);
    EXPECT_EQ(readFile(path()), "old");
    EXPECT_EQ(entries(), std::set<std::string>{"f.txt"});
    // Here the directory is missing, so there is no place for the new file at all.
    EXPECT_EQ(writeWholeFile((dir + "/no/such/dir.txt").c_str(), "new", 3), -1);
}

TEST_F(ReplacementFiles, ANameThatIsNotARegularFileIsNeverReplaced) {
    writeOld(path(), "target");
    const std::string directory = dir + "/directory", link = dir + "/link", dangling = dir + "/dangling",
                      fifo = dir + "/fifo";
    ASSERT_EQ(mkdir(directory.c_str(), 0755), 0);
    // A relative target is looked up from the link's own directory, so this one names the file
    // written above.
    ASSERT_EQ(symlink("f.txt", link.c_str()), 0);
    ASSERT_EQ(symlink("nowhere", dangling.c_str()), 0);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    // The trailing slash checks another spelling of a directory's name. The FIFO has no reader, so
    // an ordinary open for writing would wait forever instead of refusing.
    for (const std::string& name : {directory, link, dangling, fifo, directory + "/"}) expectRefused(name);
    EXPECT_EQ(readFile(path()), "target") << "a link's target is never written";
}

// A device node made here with the numbers of the always-full device, standing in for a disk that fills up.
TEST_F(ReplacementFiles, ADeviceIsNeverReplaced) {
    const std::string node = dir + "/full.png";
    if (!makeMemoryDeviceNode(node, DEVICE_MINOR_FULL)) GTEST_SKIP() << "device nodes cannot be made here";
    // Besides the refusal, this checks that the node is still a node and not a regular file put in
    // its place.
    expectRefused(node);
}

}  // namespace

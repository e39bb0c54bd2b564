// DOS path names: splitting into drive, directory, name and extension with their limits, and joining again.
#include <gtest/gtest.h>

#include <string>

#include "platform/dospath.h"

namespace {

// Checks that splitPath and mergePath are inverses with fixed limits. Splitting cuts a path into
// four buffers and returns a bit for each part it found; merging puts the parts back together and
// supplies separators that are absent. The directory keeps its trailing separator and the
// extension keeps its dot, and this is what lets the last test split a path and get the same text
// back.
TEST(DosPath, SplitFindsEachPartAndItsBit) {
    struct Case {
        const char* path;
        const char* drive;
        const char* dir;
        const char* name;
        const char* ext;
        int bits;
    } cases[] = {
        {"VNTKLOG", "", "", "VNTKLOG", "", PATH_FILENAME},
        {"RUN.LOG", "", "", "RUN", ".LOG", PATH_FILENAME | PATH_EXTENSION},
        {"C:\\DATA\\VNTKLOG.005", "C:", "\\DATA\\", "VNTKLOG", ".005",
         PATH_DRIVE | PATH_DIRECTORY | PATH_FILENAME | PATH_EXTENSION},
        {"logs/sub/run.log", "", "logs/sub/", "run", ".log", PATH_DIRECTORY | PATH_FILENAME | PATH_EXTENSION},
        {"a.b.c", "", "", "a.b", ".c", PATH_FILENAME | PATH_EXTENSION},
        {"NAME.", "", "", "NAME", ".", PATH_FILENAME | PATH_EXTENSION},
        {"dir.x/NAME", "", "dir.x/", "NAME", "", PATH_DIRECTORY | PATH_FILENAME},
        {"VNTKLOG.???", "", "", "VNTKLOG", ".???", PATH_FILENAME | PATH_EXTENSION | PATH_WILDCARDS},
        {"*.*", "", "", "*", ".*", PATH_FILENAME | PATH_EXTENSION | PATH_WILDCARDS},
        {"d?r/x", "", "d?r/", "x", "", PATH_DIRECTORY | PATH_FILENAME},
        {"..", "", "..", "", "", PATH_DIRECTORY},
        {"sub/.", "", "sub/.", "", "", PATH_DIRECTORY},
        {"A:", "A:", "", "", "", PATH_DRIVE},
        {"1:x", "", "", "1:x", "", PATH_FILENAME},
        {"", "", "", "", "", 0},
        {"/", "", "/", "", "", PATH_DIRECTORY},
    };
    // The last dot starts the extension, so "a.b.c" gives "a.b" and ".c", while a dot before the
    // last separator belongs to the directory. "." and ".." count as directories, a drive must be
    // a letter ("1:x" is a plain name), and a wildcard in the directory part does not set
    // PATH_WILDCARDS.
    for (const Case& c : cases) {
        char drive[MAX_DRIVE], dir[MAX_DIR], name[MAX_FILE], ext[MAX_EXT];
        EXPECT_EQ(splitPath(c.path, drive, dir, name, ext), c.bits) << c.path;
        EXPECT_STREQ(drive, c.drive) << c.path;
        EXPECT_STREQ(dir, c.dir) << c.path;
        EXPECT_STREQ(name, c.name) << c.path;
        EXPECT_STREQ(ext, c.ext) << c.path;
    }
}

TEST(DosPath, PartsLongerThanTheirLimitsAreCut) {
    std::string longDir = std::string(70, 'd') + "/";
    std::string path = longDir + "verylongname.extension";
    char drive[MAX_DRIVE], dir[MAX_DIR], name[MAX_FILE], ext[MAX_EXT];
    int bits = splitPath(path.c_str(), drive, dir, name, ext);
    EXPECT_EQ(bits, PATH_DIRECTORY | PATH_FILENAME | PATH_EXTENSION);
    // The limits count the terminating null, so at most MAX_DIR - 1 characters remain. In the same
    // way the name is cut to eight characters and the extension to its dot and three more.
    EXPECT_EQ(std::string(dir), longDir.substr(0, MAX_DIR - 1));
    EXPECT_STREQ(name, "verylong");
    EXPECT_STREQ(ext, ".ext");
    // Null buffers mean that the caller wants just the bits, which must not change.
    EXPECT_EQ(splitPath(path.c_str(), nullptr, nullptr, nullptr, nullptr), bits);
}

TEST(DosPath, MergeJoinsWithTheMissingSeparatorsAndStaysWithinTheLimit) {
    struct Case {
        const char* drive;
        const char* dir;
        const char* name;
        const char* ext;
        const char* path;
    } cases[] = {
        {"", "", "VNTKLOG", ".000", "VNTKLOG.000"},
        {"C:", "\\DATA\\", "VNTKLOG", ".001", "C:\\DATA\\VNTKLOG.001"},
        {"C", "logs", "run", "log", "C:logs/run.log"},
        {nullptr, "logs/", "run", nullptr, "logs/run"},
        {nullptr, nullptr, nullptr, nullptr, ""},
        {"", "", "NAME", ".", "NAME."},
    };
    // "C", "logs", "run" and "log" gain a colon, a slash and a dot, while parts that already have
    // them gain no second one. Null and empty parts add nothing.
    for (const Case& c : cases) {
        char path[MAX_PATH];
        mergePath(path, c.drive, c.dir, c.name, c.ext);
        EXPECT_STREQ(path, c.path);
    }
    // This directory has the greatest length a split can return and no trailing separator, so the
    // added slash counts towards MAX_PATH too.
    std::string dir(MAX_DIR - 1, 'd');
    char path[MAX_PATH];
    mergePath(path, "C:", dir.c_str(), "NAMENAME", ".EXT");
    EXPECT_EQ(std::string(path), ("C:" + dir + "/NAMENAME.EXT").substr(0, MAX_PATH - 1));
}

TEST(DosPath, SplitThenMergeGivesTheNameBack) {
    for (const char* original : {"C:\\DATA\\VNTKLOG.005", "logs/run.log", "VNTKLOG", "x/y/z.", "..\\UP.CFG"}) {
        char drive[MAX_DRIVE], dir[MAX_DIR], name[MAX_FILE], ext[MAX_EXT], path[MAX_PATH];
        splitPath(original, drive, dir, name, ext);
        mergePath(path, drive, dir, name, ext);
        EXPECT_STREQ(path, original);
    }
}

}  // namespace

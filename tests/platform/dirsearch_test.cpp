// Wildcard directory search: DOS matching of names and extensions without regard to case, over a real directory.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "platform/dirsearch.h"
#include "support/run_program.h"

namespace {

// Checks the DOS wildcard rules first on bare strings from a table, then by searching a temporary
// directory that holds real files. The fixture fills that directory before a test and removes it
// afterwards, and its search helper walks findFirst and findNext to the end, collecting names. A
// return of 0 means the result holds a match, and an ended search has a null handle.
TEST(DosPattern, MatchesAsDosDid) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    } cases[] = {
        {"*.*", "VNTKLOG.000", true},     {"*.*", "README", true},          {"*.*", "a.b.c", true},
        {"VNTKLOG.*", "VNTKLOG", true},   {"VNTKLOG.*", "vntklog.Abc", true}, {"VNTKLOG.*", "VNTKLOGX.1", false},
        {"VNTKLOG.???", "VNTKLOG.000", true}, {"VNTKLOG.???", "VNTKLOG.7", true}, {"VNTKLOG.???", "VNTKLOG", true},
        {"VNTKLOG.???", "VNTKLOG.0000", false}, {"vntk?og.0?0", "VNTKLOG.010", true}, {"A?B", "AB", false},
        {"AB?", "AB", true},              {"*", "NOEXT", true},             {"*", "RUN.LOG", false},
        {"RUN", "run", true},             {"RUN", "RUN.LOG", false},        {"A*Z.TXT", "ABC.TXT", true},
        {"*.LOG", "run.log", true},       {"*.LOG", "run.logs", false},     {"?.C", "ab.c", false},
    };
    // A question mark may match nothing at the end of a part, so "AB?" takes "AB", but "A?B" does
    // not. Text after a star is ignored: "A*Z.TXT" takes "ABC.TXT". Without a dot, "*" refuses
    // "RUN.LOG".
    for (const Case& c : cases) EXPECT_EQ(matchesDosPattern(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
}

class DirSearch : public ::testing::Test {
protected:
    void SetUp() override {
        dir = makeTempDir();
        for (const char* name : {"VNTKLOG.000", "vntklog.007", "VNTKLOG.ABC", "VNTKLOG", "RUN.LOG", ".hidden.000"}) {
            std::FILE* f = std::fopen((dir + "/" + name).c_str(), "w");
            std::fputs("12345", f);
            std::fclose(f);
            created.push_back(dir + "/" + name);
        }
        mkdir((dir + "/VNTKLOG.DIR").c_str(), 0700);
    }
    void TearDown() override {
        for (const std::string& f : created) std::remove(f.c_str());
        // rmdir removes only empty directories, so the files go first and the outer directory
        // last.
        rmdir((dir + "/VNTKLOG.DIR").c_str());
        rmdir(dir.c_str());
    }
    std::vector<std::string> search(const std::string& pattern) {
        std::vector<std::string> names;
        FindResult result;
        for (int r = findFirst(pattern.c_str(), &result); r == 0; r = findNext(&result)) {
            names.emplace_back(result.name);
            EXPECT_EQ(result.size, 5);
        }
        // Nothing here calls findClose: a search that runs out, or finds nothing at all, must
        // leave the handle null itself.
        EXPECT_EQ(result.handle, nullptr);
        return names;
    }
    std::string dir;
    std::vector<std::string> created;
};

TEST_F(DirSearch, FindsRegularFilesInNameOrderAsOnDisk) {
    using Names = std::vector<std::string>;
    // The order is by byte value, so capitals come before "vntklog.007".
    EXPECT_EQ(search(dir + "/VNTKLOG.???"), (Names{"VNTKLOG", "VNTKLOG.000", "VNTKLOG.ABC", "vntklog.007"}));
    EXPECT_EQ(search(dir + "/*.*"), (Names{"RUN.LOG", "VNTKLOG", "VNTKLOG.000", "VNTKLOG.ABC", "vntklog.007"}));
    EXPECT_EQ(search(dir + "\\run.*"), (Names{"RUN.LOG"}));
    EXPECT_EQ(search(dir + "/*"), (Names{"VNTKLOG"}));
    EXPECT_EQ(search(dir + "/VNTKLOG.0?7"), (Names{"vntklog.007"}));
    EXPECT_TRUE(search(dir + "/*.TXT").empty());
    EXPECT_TRUE(search(dir + "/missing/*.*").empty());
}

TEST_F(DirSearch, ASearchClosedEarlyCanBeClosedAgain) {
    FindResult result;
    ASSERT_EQ(findFirst((dir + "/*.*").c_str(), &result), 0);
    EXPECT_STREQ(result.name, "RUN.LOG");
    findClose(&result);
    EXPECT_EQ(result.handle, nullptr);
    findClose(&result);
    EXPECT_EQ(findNext(&result), -1);
}

}  // namespace

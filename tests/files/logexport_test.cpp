// vantiko --export=csv: golden logs of both kinds, single and numbered, a torn record passed over with a
// message, the output written whole, and every kind of bad input refused with exit status 2.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "support/run_program.h"
#include "support/scratch_dir.h"

namespace {

const std::string GOLDEN = std::string(VANTIKO_SOURCE_DIR) + "/tests/files/golden/";

std::string golden(const std::string& name) {
    return readFile(GOLDEN + name);
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The rows of a CSV without its header row.
std::string body(const std::string& csv) {
    return csv.substr(csv.find('\n') + 1);
}

std::set<std::string> filesIn(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.insert(entry.path().filename().string());
    return names;
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

TEST(LogExport, EachGoldenRecordGivesItsExpectedCsvByteForByte) {
    ScratchDir scratch;
    const std::string& dir = scratch.path;
    for (const char* name : {"signal_initial", "spectrum_250us"}) {
        writeFile(dir + "/" + name + ".rec", golden(std::string(name) + ".rec"));
        ProgramRun run = runProgram({"--export=csv", std::string(name) + ".rec"}, dir);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_TRUE(run.out == golden(std::string(name) + ".csv")) << name;
    }
}

// A single log of three records whose second was cut short in its samples, as a crash leaves it: that one is
// passed over with a line naming the file and the record, and the other two are exported.
TEST(LogExport, ATornRecordIsSkippedWithAMessageAndTheRestExported) {
    ScratchDir scratch;
    const std::string& dir = scratch.path;
    std::string spectrum = golden("spectrum_250us.rec");
    std::string numbered3 = replaceAll(golden("signal_initial.rec"), "SO, 00001", "SO, 00003");
    writeFile(dir + "/RUN.LOG", golden("signal_initial.rec") + spectrum.substr(0, spectrum.size() / 2) + numbered3);
    ProgramRun run = runProgram({"--export=csv", "RUN.LOG"}, dir);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "vantiko: RUN.LOG: record 2 of the file (number 00007) is cut short; skipped\n");
    std::string signal = golden("signal_initial.csv");
    std::string third = replaceAll("\n" + body(signal), "\n1,", "\n3,").substr(1);
    EXPECT_TRUE(run.out == signal + third) << "the CSV differs";
}

// A log whose last record ends inside its header, and one holding only such a record.
TEST(LogExport, ARecordCutInItsHeaderIsSkippedAndALogOfNothingElseExportsNothing) {
    ScratchDir scratch;
    const std::string& dir = scratch.path;
    std::string signal = golden("signal_initial.rec");
    writeFile(dir + "/A.LOG", signal + signal.substr(0, 200));
    writeFile(dir + "/B.LOG", signal.substr(0, 200));
    ProgramRun a = runProgram({"--export=csv", "A.LOG"}, dir);
    EXPECT_EQ(a.status, 0);
    EXPECT_TRUE(a.out == golden("signal_initial.csv"));
    EXPECT_NE(a.err.find("A.LOG: record 2 of the file"), std::string::npos) << a.err;
    ProgramRun b = runProgram({"--export=csv", "B.LOG"}, dir);
    EXPECT_EQ(b.status, 2);
    EXPECT_EQ(b.out, "");
    EXPECT_NE(b.err.find("B.LOG: record 1 of the file"), std::string::npos) << b.err;
}

// A stem takes its numbered files in the order of their numbers, matched without regard to case; a header
// row comes again wherever the kind of record changes.
TEST(LogExport, AStemTakesAllItsNumberedFilesInOrder) {
    ScratchDir scratch;
    const std::string& dir = scratch.path;
    writeFile(dir + "/VNTKLOG.000", golden("signal_initial.rec"));
    writeFile(dir + "/vntklog.001", golden("spectrum_250us.rec"));
    writeFile(dir + "/VNTKLOG.010", golden("signal_initial.rec"));
    writeFile(dir + "/VNTKLOG.ABC", "not a numbered file");
    std::string expected = golden("signal_initial.csv") + golden("spectrum_250us.csv") + golden("signal_initial.csv");
    ProgramRun run = runProgram({"--export=csv", "VNTKLOG"}, dir);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(run.out == expected);
    // Several names go into one CSV, a named numbered file alone, its name in any case.
    ProgramRun two = runProgram({"--export=csv", "vntklog.010", "VNTKLOG.001"}, dir);
    EXPECT_EQ(two.status, 0) << two.err;
    EXPECT_TRUE(two.out == golden("signal_initial.csv") + golden("spectrum_250us.csv"));
}

TEST(LogExport, OutputGoesToTheNamedFileWholeAndReplacesOneThatWasThere) {
    ScratchDir scratch;
    const std::string& dir = scratch.path;
    writeFile(dir + "/RUN.LOG", golden("spectrum_250us.rec"));
    writeFile(dir + "/out.csv", "an older export");
    ProgramRun run = runProgram({"--export=csv", "RUN.LOG", "--output=out.csv"}, dir);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(readFile(dir + "/out.csv") == golden("spectrum_250us.csv"));
    EXPECT_EQ(filesIn(dir), (std::set<std::string>{"RUN.LOG", "out.csv"}));
}

struct BadCase {
    std::vector<std::string> args;
    const char* message;
};

// Nothing exported: a clear message, status 2, and no output file, not even half of one.
TEST(LogExport, BadInputIsRefusedWithAMessageAndStatus2LeavingNothingBehind) {
    ScratchDir scratch;
    const std::string& dir = scratch.path;
    std::filesystem::create_directory(dir + "/logs");
    writeFile(dir + "/notes.txt", "these are notes\nand not a log\n");
    writeFile(dir + "/RUN.LOG", golden("signal_initial.rec"));
    const BadCase cases[] = {
        {{"--export=csv", "missing.log", "--output=out.csv"}, "vantiko: missing.log: no such file\n"},
        {{"--export=csv", "MISSING", "--output=out.csv"}, "MISSING: no such file, and no numbered files"},
        {{"--export=csv", "logs", "--output=out.csv"}, "vantiko: logs: is a directory, not a log\n"},
        {{"--export=csv", "notes.txt", "--output=out.csv"}, "notes.txt: holds no sweep record, so it is not a log"},
        {{"--export=csv", "RUN.LOG", "--output=nowhere/out.csv"}, "vantiko: nowhere/out.csv: cannot be written: No such file or directory"},
        {{"--export=csv", "RUN.LOG", "--output=logs"}, "vantiko: logs: cannot be written"},
        {{"--export=csv"}, "needs the names of the logs"},
        {{"--export=xml", "RUN.LOG"}, "--export=xml: bad value"},
        {{"--output=out.csv", "RUN.LOG"}, "it needs --export"},
    };
    for (const BadCase& c : cases) {
        ProgramRun run = runProgram(c.args, dir);
        EXPECT_EQ(run.status, 2) << c.args[1];
        EXPECT_EQ(run.out, "") << c.args[1];
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(filesIn(dir), (std::set<std::string>{"logs", "notes.txt", "RUN.LOG"})) << c.args[1];
        EXPECT_TRUE(std::filesystem::is_empty(dir + "/logs"));
    }
    // One good name among bad ones is enough to export, and the faults are still said.
    ProgramRun mixed = runProgram({"--export=csv", "missing.log", "RUN.LOG", "logs"}, dir);
    EXPECT_EQ(mixed.status, 0);
    EXPECT_TRUE(mixed.out == golden("signal_initial.csv"));
    EXPECT_EQ(mixed.err, "vantiko: missing.log: no such file\nvantiko: logs: is a directory, not a log\n");
}

}  // namespace

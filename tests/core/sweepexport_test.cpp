// F2 saves the sweep on the screen as CSV, in every view: live, paused, viewed from the log, signal and
// spectrum; the file gets the next free number and the footer line says where it went for two seconds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/picture.h"
#include "support/run_program.h"
#include "support/scratch_dir.h"

namespace {

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
}

// A field of a CSV row.
std::string field(const std::string& row, int index) {
    std::istringstream in(row);
    std::string f;
    for (int i = 0; i <= index; i++) std::getline(in, f, ',');
    return f;
}

ProgramRun runKeys(const std::string& dir, const std::string& keys) {
    return runProgram({"--headless", "--virtual-clock", "--keys=" + keys}, dir);
}

// Paused, the sweep F2 saves is the sweep that L logs: the same rows under the same header, with the number
// 0 where the log's record has its own.
TEST(SweepExport, APausedSweepIsSavedAsItsLogRecordWouldBeExported) {
    ScratchDir scratch;
    const std::string& dir = scratch.path;
    ProgramRun run = runKeys(dir, "1<wait 1500> <wait 1500>L<wait 200><F2><wait 100><Esc>");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Sweep saved to " + dir + "/vantiko000.csv\n"), std::string::npos) << run.out;
    ProgramRun exported = runProgram({"--export=csv", "VNTKLOG.000"}, dir);
    ASSERT_EQ(exported.status, 0) << exported.err;
    std::vector<std::string> logged = lines(exported.out), saved = lines(readFile(dir + "/vantiko000.csv"));
    ASSERT_EQ(saved.size(), 501u);
    ASSERT_EQ(logged.size(), saved.size());
    EXPECT_EQ(saved[0], "record,date,time,seconds,volts");
    for (size_t i = 1; i < saved.size(); i++) {
        EXPECT_EQ(field(saved[i], 0), "0");
        EXPECT_EQ(saved[i].substr(1), logged[i].substr(1)) << i;
    }
}

TEST(SweepExport, TheSpectrumViewSavesItsBinsAndTheNextFreeNumberIsTaken) {
    ScratchDir scratch;
    const std::string& dir = scratch.path;
    std::filesystem::create_directory(dir + "/vantiko000.csv");   // taken, even by something that is no file
    ProgramRun run = runKeys(dir, "1<wait 1500>F<wait 6000><F2><F2><Esc>");
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::string> saved = lines(readFile(dir + "/vantiko001.csv"));
    ASSERT_EQ(saved.size(), 129u);
    EXPECT_EQ(saved[0], "record,date,time,hertz,decibels");
    EXPECT_EQ(field(saved[1], 3), "0");
    EXPECT_EQ(field(saved[2], 3), "1.953125");   // 100 ms/div: 500 samples a second over 256 points
    EXPECT_EQ(field(saved[128], 3), "248.046875");
    EXPECT_TRUE(readFile(dir + "/vantiko002.csv") == readFile(dir + "/vantiko001.csv"));
}

// A slow sweep still being drawn gives the samples acquired so far, and no more.
TEST(SweepExport, ALiveSlowSweepGivesWhatHasBeenAcquired) {
    ScratchDir scratch;
    const std::string& dir = scratch.path;
    ProgramRun run = runKeys(dir, "1<wait 1400><F2><Esc>");
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::string> saved = lines(readFile(dir + "/vantiko000.csv"));
    ASSERT_GT(saved.size(), 10u);
    EXPECT_LT(saved.size(), 501u);
    // Rows run on from the sweep's start, one sample interval (2 ms at 100 ms/div) apart.
    char last[32];
    std::snprintf(last, sizeof last, "%.6f", static_cast<double>(saved.size() - 2) * 0.002);
    EXPECT_EQ(field(saved.back(), 3), last);
}

// Viewed from the log, the record's own number, date and time go with the samples as the viewer holds them:
// within one count of the logged values.
TEST(SweepExport, AViewedRecordIsSavedWithItsNumberAndTime) {
    ScratchDir scratch;
    const std::string& dir = scratch.path;
    ProgramRun run = runKeys(dir, "1<wait 1500> <wait 1500>L<wait 200>V<wait 100><F2>V<Esc>");
    EXPECT_EQ(run.status, 0) << run.err;
    ProgramRun exported = runProgram({"--export=csv", "VNTKLOG.000"}, dir);
    ASSERT_EQ(exported.status, 0) << exported.err;
    std::vector<std::string> logged = lines(exported.out), saved = lines(readFile(dir + "/vantiko000.csv"));
    ASSERT_EQ(saved.size(), logged.size());
    for (size_t i = 1; i < saved.size(); i++) {
        EXPECT_EQ(field(saved[i], 0), "1");
        for (int f : {1, 2, 3}) EXPECT_EQ(field(saved[i], f), field(logged[i], f)) << i;
        EXPECT_LE(std::fabs(std::stod(field(saved[i], 4)) - std::stod(field(logged[i], 4))), 0.2345) << i;
    }
}

// The footer line says where the file went, and two seconds of program time later it is the footer again.
TEST(SweepExport, TheFooterLineSaysWhereTheSweepWentForTwoSeconds) {
    ScratchDir scratch;
    const std::string& dir = scratch.path;
    ProgramRun run = runKeys(dir, "1<wait 1500> <wait 1500><shot before.png><F2><wait 50><shot notice.png>"
                                  "<wait 2100><shot after.png><Esc>");
    EXPECT_EQ(run.status, 0) << run.err;
    Picture before = readPicture(dir + "/before.png"), notice = readPicture(dir + "/notice.png"),
            after = readPicture(dir + "/after.png");
    ASSERT_GT(before.width, 0);
    EXPECT_FALSE(notice.rgb == before.rgb);
    EXPECT_TRUE(after.rgb == before.rgb);
    // Only the footer's line changed: the band's rows above it are as they were.
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < before.width; x++) ASSERT_EQ(notice.at(x, y), before.at(x, y)) << x << "," << y;
}

}  // namespace

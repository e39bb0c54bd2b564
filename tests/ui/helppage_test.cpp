// The key help on F1: a page of its own for each model on every adapter, closed by any key, which does
// nothing else, with the screen back exactly as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/picture.h"
#include "support/run_program.h"
#include "support/scratch_dir.h"
#include "support/sound_files.h"

namespace {

struct HelpCase {
    const char* adapter;
    char model;
    uint32_t frame;         // the colour of the page's frame: the grid colour of the adapter
    uint32_t background;
};

// Paused first, so that the screen stands still while the page is open and after it closes.
TEST(KeyHelp, F1ShowsThePageOfTheModelAndAnyKeyPutsTheScreenBackExactly) {
    const HelpCase cases[] = {
        {"vga", '0', 0xAAAAAA, 0x0000AA}, {"vga", '1', 0xAAAAAA, 0x0000AA}, {"ega", '0', 0xAAAAAA, 0x0000AA},
        {"ega", '1', 0xAAAAAA, 0x0000AA}, {"herc", '0', 0xFFFFFF, 0x000000}, {"herc", '1', 0xFFFFFF, 0x000000},
    };
    for (const HelpCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.adapter << " model " << c.model);
        ScratchDir scratch;
        const std::string& dir = scratch.path;
        // Esc closes the page: were it acted on, the program would end before the last shot.
        std::string keys = std::string(1, c.model) + "<wait 1500> <wait 1500><shot before.png><F1><shot help.png>" +
                           "<Esc><shot after.png><F1><shot help2.png>V<shot after2.png><Esc>";
        ProgramRun run = runProgram({"--headless", "--virtual-clock", std::string("--adapter=") + c.adapter, "--keys=" + keys}, dir);
        EXPECT_EQ(run.status, 0) << run.err;
        std::string before = readFile(dir + "/before.png");
        ASSERT_FALSE(before.empty());
        EXPECT_EQ(readFile(dir + "/after.png"), before);
        EXPECT_EQ(readFile(dir + "/after2.png"), before);   // V (log view on model Ip) was not acted on either
        EXPECT_EQ(readFile(dir + "/help2.png"), readFile(dir + "/help.png"));

        Picture help = readPicture(dir + "/help.png");
        ASSERT_GT(help.width, 0);
        EXPECT_EQ(help.at(3, 3), c.frame);
        EXPECT_EQ(help.at(help.width - 4, help.height - 4), c.frame);
        EXPECT_EQ(help.at(1, 1), c.background);
        // Lines of text down the left side: the key column.
        int lit = 0;
        for (int y = 40; y < help.height - 40; y++)
            for (int x = 12; x < 40; x++) lit += help.at(x, y) != c.background;
        EXPECT_GT(lit, 200);
    }
}

// The page of model Ip is longer: it has the keys of the panel, cursors and log view, and the cursor drag.
TEST(KeyHelp, TheTwoModelsHaveTheirOwnPages) {
    ScratchDir scratch;
    const std::string& dir = scratch.path;
    for (char model : {'0', '1'}) {
        std::string keys = std::string(1, model) + "<wait 500><F1><shot help" + model + ".png><Esc><Esc>";
        ProgramRun run = runProgram({"--headless", "--virtual-clock", "--keys=" + keys}, dir);
        EXPECT_EQ(run.status, 0) << run.err;
    }
    Picture basic = readPicture(dir + "/help0.png");
    Picture full = readPicture(dir + "/help1.png");
    ASSERT_GT(basic.width, 0);
    ASSERT_GT(full.width, 0);
    // The lowest line of text before the closing line lies further down on model Ip's page.
    auto lowestText = [](const Picture& p) {
        for (int y = p.height - 60; y > 40; y--)
            for (int x = 12; x < p.width - 12; x++)
                if (p.at(x, y) != p.at(1, 1)) return y;
        return 0;
    };
    EXPECT_GT(lowestText(full), lowestText(basic) + 20);
}

// A real signal does not obey the simulator's five keys: its page gives them one line saying so, in place of two.
TEST(KeyHelp, ARealSignalsPageSaysTheSimulatorsKeysDoNothing) {
    ScratchDir scratch;
    const std::string& dir = scratch.path;
    sound::writeBytes(dir + "/quiet.wav", sound::wavBytes({8000, 1, sound::PCM_16, 8000}, {sound::silence()}));
    const std::string keys = "1<wait 500><F1><shot help.png><Esc><Esc>";
    ProgramRun simulated = runProgram({"--headless", "--virtual-clock", "--keys=" + keys}, dir);
    ASSERT_EQ(simulated.status, 0) << simulated.err;
    std::filesystem::rename(dir + "/help.png", dir + "/simulated.png");
    ProgramRun real = runProgram({"--headless", "--virtual-clock", "--source=file=quiet.wav", "--keys=" + keys}, dir);
    ASSERT_EQ(real.status, 0) << real.err;
    Picture sim = readPicture(dir + "/simulated.png");
    Picture file = readPicture(dir + "/help.png");
    ASSERT_GT(sim.width, 0);
    ASSERT_EQ(file.width, sim.width);
    // Lines of text: runs of rows with a lit pixel inside the frame.
    auto textLines = [](const Picture& p) {
        int lines = 0;
        bool inLine = false;
        for (int y = 8; y < p.height - 8; y++) {
            bool lit = false;
            for (int x = 8; x < p.width - 8 && !lit; x++) lit = p.at(x, y) != p.at(1, 1);
            lines += lit && !inLine;
            inLine = lit;
        }
        return lines;
    };
    EXPECT_EQ(textLines(file), textLines(sim) - 1);
}

}  // namespace

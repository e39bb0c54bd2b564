// The window's title with a real source, in a real window on a virtual X display (source_window_xvfb.sh).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/run_program.h"
#include "support/sound_files.h"

namespace {

using namespace sound;

constexpr int SCRIPT_SKIPPED = 77;   // a tool the script needs is not installed

TEST(SourceWindow, TheTitleNamesTheModelTheSourceAndItsRate) {
    std::string dir = makeTempDir();
    writeBytes(dir + "/tone.wav", wavBytes({48000, 1, PCM_16, 48000}, {sine(1000, 0.5)}));
    std::string script = std::string(VANTIKO_SOURCE_DIR) + "/tests/acquisition/source_window_xvfb.sh";
    std::string command = "bash '" + script + "' '" + VANTIKO_BINARY + "' '" + dir + "' >'" + dir + "/log.txt' 2>&1";
    int status = std::system(command.c_str());
    std::string log = readFile(dir + "/log.txt");
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(WIFEXITED(status)) << log;
    if (WEXITSTATUS(status) == SCRIPT_SKIPPED) GTEST_SKIP() << log;
    EXPECT_EQ(WEXITSTATUS(status), 0) << log;
}

}  // namespace

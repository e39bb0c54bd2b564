// The program in a real window on a virtual X display, driven by window_xvfb.sh beside this file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

#include "support/run_program.h"
#include "support/sound_files.h"

namespace {

constexpr int SCRIPT_SKIPPED = 77;   // a tool the script needs is not installed

TEST(PresenterWindow, RealWindowShowsTheScreenAsA43MonitorAndTakesTypedKeys) {
    std::string dir = makeTempDir();
    sound::writeBytes(dir + "/tone.wav", sound::wavBytes({48000, 1, sound::PCM_16, 48000}, {sound::sine(1000, 0.5)}));
    std::string script = std::string(VANTIKO_SOURCE_DIR) + "/tests/platform/window_xvfb.sh";
    std::string command = "bash '" + script + "' '" + VANTIKO_BINARY + "' '" + dir + "' >'" + dir +
                          "/log.txt' 2>&1";
    int status = std::system(command.c_str());
    std::string log = readFile(dir + "/log.txt");
    ASSERT_TRUE(WIFEXITED(status)) << log;
    if (WEXITSTATUS(status) == SCRIPT_SKIPPED) {
        std::filesystem::remove_all(dir);
        GTEST_SKIP() << log;
    }
    ASSERT_EQ(WEXITSTATUS(status), 0) << log << "(pictures kept in " << dir << ")";
    std::filesystem::remove_all(dir);
}

}  // namespace

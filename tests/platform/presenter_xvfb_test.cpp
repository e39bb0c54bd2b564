// The program in real windows on a virtual X display, driven by window_xvfb.sh and quit_xvfb.sh beside this file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

#include "support/run_program.h"
#include "support/sound_files.h"

namespace {

constexpr int SCRIPT_SKIPPED = 77;   // a tool the script needs is not installed

// Runs the script of this folder on the program in a scratch directory, with the further arguments given.
void runWindowScript(const std::string& name, const std::string& arguments = "") {
    std::string dir = makeTempDir();
    // The sound file whose window title window_xvfb.sh checks.
    sound::writeBytes(dir + "/tone.wav", sound::wavBytes({48000, 1, sound::PCM_16, 48000}, {sound::sine(1000, 0.5)}));
    std::string script = std::string(VANTIKO_SOURCE_DIR) + "/tests/platform/" + name;
    std::string command = "bash '" + script + "' '" + VANTIKO_BINARY + "' '" + dir + "' " + arguments + " >'" +
                          dir + "/log.txt' 2>&1";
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

TEST(PresenterWindow, RealWindowShowsTheScreenAsA43MonitorAndTakesTypedKeys) {
    runWindowScript("window_xvfb.sh");
}

// Each quit waits for the window and its graphics screen, never for a time; half of them with the program's
// second display connection held back, which made a quit end with status 1 whenever the program had sent an
// event to its window over that connection.
TEST(PresenterWindow, QuittingAWindowAlwaysEndsTheProgramWithStatusZero) {
    runWindowScript("quit_xvfb.sh", std::string("'") + VANTIKO_XHOLD + "' 2");
}

}  // namespace

// The program on the desktop: its desktop entry, what the install puts where, the manual page, and the README
// with its pictures, each checked against the program itself.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/picture.h"
#include "support/run_program.h"
#include "support/scratch_dir.h"

namespace {

// The checked-in files are read from this source tree, while VANTIKO_BINARY names the built
// program they are compared with.
const std::string SOURCE = VANTIKO_SOURCE_DIR;

// A status of -1 means that the command could not be started or did not exit normally; otherwise
// it is the shell's exit code, such as 127 for a command not found.
struct CommandRun {
    int status = -1;
    std::string output;   // standard output and standard error together
};

// Runs a shell command line and collects what it printed.
CommandRun runCommand(const std::string& command) {
    CommandRun run;
    // The text goes through the shell, so callers must quote paths with shellQuoted.
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, got);
    // The pipe has been read to its end before this, so a command with much output cannot block on
    // a full pipe while pclose waits for it. The result is a wait status, which has to be unpacked
    // to get the exit code.
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The shell resolves the name without running the tool, so a test can skip itself where the tool
// is missing. The name is not quoted and must be a plain word.
bool haveTool(const char* tool) {
    return runCommand(std::string("command -v ") + tool).status == 0;
}

// A word for the shell; the paths of the tests hold no quote.
std::string shellQuoted(const std::string& text) {
    return "'" + text + "'";
}

// Links are followed, and an empty file counts as missing, so an install that only creates the
// name does not pass.
bool isFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0;
}

// A path without a slash comes back whole, not as a dot.
std::string directoryOf(const std::string& path) {
    return path.substr(0, path.rfind('/'));
}

// Without a slash, rfind gives npos and adding 1 wraps to 0, so the whole text is returned.
std::string baseName(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

// The keys of the desktop entry (its one group).
std::map<std::string, std::string> readDesktopEntry(const std::string& path) {
    std::map<std::string, std::string> keys;
    std::istringstream lines(readFile(path));
    std::smatch kv;
    // The whole line must match, and the key may hold letters only, which leaves out group
    // headers, comments and translated keys such as Name[de]. The value starts after the first
    // equals sign, so Exec=a b=c gives "a b=c". A repeated key keeps its last value.
    for (std::string line; std::getline(lines, line);)
        if (std::regex_match(line, kv, std::regex("([A-Za-z]+)=(.*)"))) keys[kv[1].str()] = kv[2].str();
    return keys;
}

// Takes the version from the build script, so the tests need no edit when it changes. The pattern
// expects the project call on one line with this spacing; anything else gives an empty string.
std::string projectVersion() {
    std::smatch m;
    std::string project = readFile(SOURCE + "/CMakeLists.txt");
    return std::regex_search(project, m, std::regex("project\\(vantiko VERSION ([0-9.]+)")) ? m[1].str() : "";
}

// The long options (without their dashes) that --help lists.
std::set<std::string> helpLongOptions() {
    std::string help = runProgram({"--help"}).out;
    std::set<std::string> names;
    // Only names that start a line after two blanks count, so an option mentioned in running text
    // is not collected. The match ends at the first character that is neither a lower-case letter
    // nor a dash, so "  --keys=..." gives "keys".
    std::regex option("\n  --([a-z][a-z-]*)");
    for (auto m = std::sregex_iterator(help.begin(), help.end(), option); m != std::sregex_iterator(); ++m)
        names.insert((*m)[1].str());
    return names;
}

// This list is kept by hand, since helpLongOptions finds only the double-dash names. A new letter
// is checked against the manual and README only once it is added here.
const char* const INSTRUMENT_OPTIONS[] = {"B", "C", "F", "I", "L", "M", "N", "P", "R", "V"};

TEST(Desktop, TheDesktopEntryValidates) {
    if (!haveTool("desktop-file-validate")) GTEST_SKIP() << "desktop-file-validate is not installed";
    CommandRun run = runCommand("desktop-file-validate " + shellQuoted(SOURCE + "/packaging/vantiko.desktop"));
    EXPECT_EQ(run.status, 0) << run.output;
    // Checked apart from the status, because a warning or hint need not make the validator fail.
    EXPECT_EQ(run.output, "") << "no errors, warnings or hints";
}

TEST(Desktop, InstallPutsEveryFileInItsStandardPlaceAndTheEntryFindsProgramAndIcon) {
    if (!haveTool("cmake")) GTEST_SKIP() << "cmake is not on the path";
    ScratchDir scratch;
    const std::string& prefix = scratch.path;
    // cmake --install wants the build tree, taken here as the directory that holds the binary. The
    // prefix sends the files to the scratch directory instead of the system.
    CommandRun install =
        runCommand("cmake --install " + shellQuoted(directoryOf(VANTIKO_BINARY)) + " --prefix " + shellQuoted(prefix));
    ASSERT_EQ(install.status, 0) << install.output;

    const std::string program = baseName(VANTIKO_BINARY);
    for (const char* path : {"/share/man/man1/vantiko.1.gz", "/share/applications/vantiko.desktop",
                             "/share/icons/hicolor/scalable/apps/vantiko.svg", "/share/doc/vantiko/README.md",
                             "/share/doc/vantiko/copyright", "/share/doc/vantiko/LICENSE.hershey",
                             "/share/doc/vantiko/docs/images/signal.png"})
        EXPECT_TRUE(isFile(prefix + path)) << path;

    std::string installed = prefix + "/bin/" + program;
    CommandRun version = runCommand(shellQuoted(installed) + " --version");
    EXPECT_EQ(version.status, 0);
    // The output includes standard error, so this exact comparison also fails if the installed
    // program prints a message there.
    EXPECT_EQ(version.output, "vantiko " + projectVersion() + "\n");

    // The page is compared after unpacking, since compressed bytes can differ for the same text.
    CommandRun manual = runCommand("gzip -dc " + shellQuoted(prefix + "/share/man/man1/vantiko.1.gz"));
    EXPECT_EQ(manual.status, 0);
    EXPECT_EQ(manual.output, readFile(SOURCE + "/docs/vantiko.1")) << "the installed manual page is the current one";

    for (int size : {48, 128, 256}) {
        std::string icon = prefix + "/share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) +
                           "/apps/vantiko.png";
        Picture picture = readPicture(icon);
        // A width of 0 stands for a picture that could not be read, which is reported apart from a
        // wrong size.
        EXPECT_GT(picture.width, 0) << icon;
        EXPECT_EQ(picture.width, size) << icon;
        EXPECT_EQ(picture.height, size) << icon;
    }

    // Looking up a missing key in this map adds an empty value, so an entry without Type or
    // Terminal fails its comparison below rather than stopping the test.
    std::map<std::string, std::string> entry = readDesktopEntry(prefix + "/share/applications/vantiko.desktop");
    EXPECT_EQ(entry["Type"], "Application");
    EXPECT_EQ(entry["Terminal"], "false") << "the program shows its text screen in its own window";
    // Exec may carry arguments: "vantiko %f" is cut at the blank to "vantiko". Without a blank,
    // find gives npos and the whole value is compared.
    EXPECT_EQ(entry["Exec"].substr(0, entry["Exec"].find(' ')), program) << "Exec starts the installed program";
    EXPECT_TRUE(isFile(prefix + "/share/icons/hicolor/scalable/apps/" + entry["Icon"] + ".svg")) << entry["Icon"];
}

TEST(Desktop, TheManualPageParsesWithoutWarnings) {
    std::string page = shellQuoted(SOURCE + "/docs/vantiko.1");
    CommandRun run;
    // With -z groff formats the page but prints none of it, and -ww turns on all warnings, so text
    // collected from it is a complaint.
    if (haveTool("groff"))
        run = runCommand("groff -man -z -ww " + page);
    else if (haveTool("man"))
        run = runCommand("MANWIDTH=80 man --warnings -l -Tutf8 " + page + " >/dev/null");
    else
        GTEST_SKIP() << "neither groff nor man is installed";
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "") << "no warnings";
}

TEST(Desktop, TheManualPageAndTheReadmeDescribeEveryOptionTheProgramLists) {
    std::string manual = readFile(SOURCE + "/docs/vantiko.1");
    std::string readme = readFile(SOURCE + "/README.md");
    ASSERT_FALSE(manual.empty());
    ASSERT_FALSE(readme.empty());
    std::set<std::string> options = helpLongOptions();
    // Guards the loop below: if the layout of --help changed and no names were found, the loop
    // would check nothing and still pass.
    EXPECT_GE(options.size(), 12u);
    for (const std::string& name : options) {
        // In troff every dash of the option is written \- and the option is set in bold.
        std::string troff = std::regex_replace("--" + name, std::regex("-"), "\\\\-");
        // For "keys" the pattern holds \\-\\-keys, which matches \-\-keys in the page. The
        // character required after the name keeps a longer option with the same beginning from
        // standing in for this one.
        EXPECT_TRUE(std::regex_search(manual, std::regex("\n\\.B[IR]? " + troff + "[= \n\\[]")))
            << "the manual page lacks --" << name;
        EXPECT_TRUE(std::regex_search(readme, std::regex("`--" + name + "[`=\\[]"))) << "the README lacks --" << name;
    }
    for (const char* letter : INSTRUMENT_OPTIONS) {
        EXPECT_TRUE(std::regex_search(manual, std::regex("\n\\.BI? \\\\-" + std::string(letter) + "[ a-z\n]")))
            << "the manual page lacks -" << letter;
        // The README lists these as table rows, with the letter and an optional lower-case
        // placeholder between backquotes, as in `-Bsize`.
        EXPECT_TRUE(std::regex_search(readme, std::regex("\\| `-" + std::string(letter) + "[a-z]*` \\|")))
            << "the README lacks -" << letter;
    }
    std::smatch th;
    // Must hold before th[1] is read, since a failed search leaves no group to compare.
    ASSERT_TRUE(std::regex_search(manual, th, std::regex("\n\\.TH VANTIKO 1 \"[0-9-]+\" \"vantiko ([0-9.]+)\"")));
    EXPECT_EQ(th[1].str(), projectVersion());
    size_t exitStatus = manual.find(".SH EXIT STATUS");
    ASSERT_NE(exitStatus, std::string::npos);
    // Cuts the section off at the next heading, so a code mentioned elsewhere does not count. If
    // this is the last section, the length comes out huge and substr stops at the end of the text.
    std::string statuses = manual.substr(exitStatus, manual.find(".SH", exitStatus + 1) - exitStatus);
    for (const char* code : {"\n.B 0\n", "\n.B 2\n", "\n.B 255\n", "\n.B 205\n"})
        EXPECT_NE(statuses.find(code), std::string::npos) << code;
}

TEST(Desktop, TheReadmesPicturesAreTheProgramsScreenAsItIsNow) {
    if (!haveTool("bash")) GTEST_SKIP() << "bash is not installed";
    std::string readme = readFile(SOURCE + "/README.md");
    EXPECT_NE(readme.find("./scripts/run "), std::string::npos);
    EXPECT_NE(readme.find("./scripts/test "), std::string::npos);
    std::set<std::string> shown;
    // Only pictures linked in this form, with names of lower-case letters and dashes, are compared
    // below.
    std::regex picture("\\]\\(docs/images/([a-z-]+\\.png)\\)");
    for (auto m = std::sregex_iterator(readme.begin(), readme.end(), picture); m != std::sregex_iterator(); ++m)
        shown.insert((*m)[1].str());
    for (const char* view : {"signal.png", "spectrum.png", "setup-menu.png"})
        EXPECT_TRUE(shown.count(view)) << "the README shows no " << view;

    ScratchDir scratch;
    const std::string& fresh = scratch.path;
    CommandRun make = runCommand("bash " + shellQuoted(SOURCE + "/scripts/screenshots.sh") + " " + shellQuoted(VANTIKO_BINARY) +
                                 " " + shellQuoted(fresh));
    ASSERT_EQ(make.status, 0) << make.output;
    for (const std::string& name : shown) {
        std::string committed = SOURCE + "/docs/images/" + name;
        Picture now = readPicture(fresh + "/" + name);
        Picture then = readPicture(committed);
        // Separates a picture the script did not make from one that merely looks different.
        ASSERT_GT(now.width, 0) << "scripts/screenshots.sh makes no " << name;
        ASSERT_GT(then.width, 0) << committed;
        bool same = now.width == then.width && now.height == then.height && now.rgb == then.rgb;
        // The new picture is copied out of the scratch directory to sit beside the committed one:
        // signal.png loses its last 4 characters and becomes signal.ACTUAL.png. ADD_FAILURE lets
        // the loop go on, so one run reports every picture that differs.
        if (!same) {
            std::string actual = committed.substr(0, committed.size() - 4) + ".ACTUAL.png";
            runCommand("cp " + shellQuoted(fresh + "/" + name) + " " + shellQuoted(actual));
            ADD_FAILURE() << name << " no longer shows the program's screen (the screen now is " << actual
                          << "); run scripts/screenshots.sh and commit docs/images";
        }
    }
}

}  // namespace

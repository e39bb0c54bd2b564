// The program's answers about itself: --help against what the program really accepts, --version, and the
// refusal of long options and key scripts that it cannot take.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/keyscript.h"
#include "support/run_program.h"
#include "support/scratch_dir.h"

namespace {

// The program runs once, at the first call, and each later call returns a reference to the same
// string. It lives until the test program ends, so regex matches and iterators into it stay valid.
const std::string& helpText() {
    static const std::string text = runProgram({"--help"}).out;
    return text;
}

// The text from the line that starts with first up to the line that starts with next (or the end).
std::string section(const std::string& text, const std::string& first, const std::string& next) {
    // The newline in front ties the heading to the start of a line, so a heading on the very first
    // line of the text is not found. It also keeps "Keys" apart from "Key scripts", which differ
    // at the fourth character.
    size_t begin = text.find("\n" + first);
    // ASSERT_NE returns without a value and cannot be used in a function that returns a string,
    // hence EXPECT_NE and a return of its own.
    EXPECT_NE(begin, std::string::npos) << "no section " << first;
    if (begin == std::string::npos) return "";
    // A next of "\n" makes this a search for two newlines, so the section then ends at the first
    // blank line. The newline before next is left out: with begin 10 and end 50 the result is
    // characters 11 to 49.
    size_t end = text.find("\n" + next, begin + 1);
    return text.substr(begin + 1, end == std::string::npos ? std::string::npos : end - begin - 1);
}

// The entry of an option: its line, which starts with two blanks and the option, and the lines that continue it
// (indented further, not starting another option).
std::string optionEntry(const std::string& text, const std::string& option) {
    // The option is matched as the beginning of the line, so "--scale" finds its entry whatever
    // value text follows it. An option that is not listed gives an empty string, which the callers
    // must check.
    size_t begin = text.find("\n  " + option);
    if (begin == std::string::npos) return "";
    std::string entry;
    std::istringstream lines(text.substr(begin + 1));
    std::string line;
    while (std::getline(lines, line)) {
        // The rfind at position 0 is a prefix test for four blanks. The test for npos must come
        // before the index, since a line of blanks alone has no first character to look at; such a
        // line ends the entry.
        bool continuation = line.rfind("    ", 0) == 0 && line.find_first_not_of(' ') != std::string::npos &&
                            line[line.find_first_not_of(' ')] != '-';
        // The option's own line starts with two blanks and is no continuation; it gets in because
        // the entry is still empty.
        if (!entry.empty() && !continuation) break;
        entry += line + "\n";
    }
    return entry;
}

// Words are split at white space alone, so punctuation stays attached: "Up," is not found as "Up".
std::set<std::string> words(const std::string& text) {
    std::set<std::string> found;
    std::istringstream in(text);
    for (std::string w; in >> w;) found.insert(w);
    return found;
}

// With --help behind it, an option that is accepted leads to the help text and status 0 instead of
// a running instrument, and a refused one still gives status 2. The status alone therefore tells
// whether the option was taken.
ProgramRun runWithHelp(const std::string& argument) {
    return runProgram({argument, "--help"});
}

TEST(Usage, HelpGoesToStandardOutputFitsAnEightyColumnTerminalAndStartsNothing) {
    ProgramRun run = runProgram({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out.find("This Demo Program"), std::string::npos);
    // Without any output the loop below would have no line to check and the test would pass.
    ASSERT_FALSE(run.out.empty());
    std::istringstream lines(run.out);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        number++;
        EXPECT_LE(line.size(), 80u) << "line " << number << ": " << line;
        EXPECT_EQ(line.find('\t'), std::string::npos) << "line " << number;
    }
}

TEST(Usage, HelpGivesEveryInstrumentOptionWithItsRangeOrDefault) {
    const struct {
        const char* option;
        std::vector<const char*> facts;
    } cases[] = {
        {"-Bn", {"1100..16999", "17000"}},
        {"-C", {"join"}},
        {"-Fname", {".CFG"}},
        {"-In", {"120..127", "120"}},
        {"-Lname", {"VNTKLOG", "NAME.000"}},
        {"-M", {"black background"}},
        {"-N", {"measurements"}},
        {"-Pn", {"888"}},
        {"-Rn", {"191..309", "250"}},
        {"-Vname", {"VNTKLOG"}},
    };
    // Cutting out this section first keeps an entry of another section from standing in for a
    // missing instrument option.
    std::string options = section(helpText(), "Instrument options", "Run options");
    EXPECT_NE(options.find("'-' or '/'"), std::string::npos) << "both option characters are named";
    EXPECT_NE(options.find("ignored"), std::string::npos) << "the rule for bad values is given";
    for (const auto& c : cases) {
        std::string entry = optionEntry(options, c.option);
        ASSERT_FALSE(entry.empty()) << c.option << " is not listed";
        for (const char* fact : c.facts) EXPECT_NE(entry.find(fact), std::string::npos) << c.option << ": " << fact;
    }
}

// Each long option of a run with a value the program must take.
const struct {
    // Written without the two dashes, as the regular expression in the test below captures it.
    const char* name;
    const char* sample;  // nullptr for an option without a value
} LONG_OPTIONS[] = {
    {"headless", nullptr},  {"keys", "1"},          {"keys-file", "keys.txt"}, {"virtual-clock", "2024-02-29T23:59:59"},
    {"adapter", "ega"},     {"scale", "2"},         {"fullscreen", nullptr},   {"phosphor", "amber"},
    {"heap", "100000"},     {"stats", nullptr},     {"help", nullptr},         {"version", nullptr},
    {"source", "sim"},      {"list-sources", nullptr}, {"channel", "2"},     {"full-scale", "2.5"},
    {"rate", "48000"},
    {"model", "1"},         {"no-intro", nullptr},  {"export", "csv"},         {"output", "out.csv"},
};

// The table is compared in both directions: its names must be in the help and be accepted, and
// names found in the help must be in the table. A new long option therefore needs a row with a
// valid sample as well as its help entry.
TEST(Usage, EveryLongOptionIsListedAndEveryOneListedIsAccepted) {
    std::string options = section(helpText(), "Run options", "Key scripts");
    std::set<std::string> known;
    for (const auto& o : LONG_OPTIONS) {
        known.insert(o.name);
        EXPECT_NE(options.find("\n  --" + std::string(o.name)), std::string::npos) << "--" << o.name;
        // An option without a sample stays bare, as "--headless"; one with a sample becomes
        // "--keys=1".
        std::string argument = "--" + std::string(o.name) + (o.sample ? "=" + std::string(o.sample) : "");
        ProgramRun run = runWithHelp(argument);
        EXPECT_EQ(run.status, 0) << argument << ": " << run.err;
    }
    // The search covers the whole help, not just the run options, so a misspelt option in the
    // example or in running text is caught too.
    const std::string& help = helpText();
    // The expression needs a name of its own because sregex_iterator keeps a pointer to it; a
    // temporary would be gone before the second match. The hyphen in the class makes "--keys-file"
    // one name.
    std::regex longOption("--([a-z][a-z-]*)");
    for (auto m = std::sregex_iterator(help.begin(), help.end(), longOption); m != std::sregex_iterator(); ++m)
        EXPECT_TRUE(known.count((*m)[1].str())) << "the help names --" << (*m)[1].str() << ", which is not an option";
}

// The words after "--name=" in the help, split at '|'.
std::vector<std::string> listedChoices(const std::string& name) {
    std::smatch m;
    // The match holds iterators into this string, so it must outlive m.
    std::string help = helpText();
    std::vector<std::string> choices;
    // The class admits lower-case letters and bars, so the list ends at the first other character:
    // "=a|b " gives a and b. Without a match the result is empty, and the caller's minimum of
    // three choices fails.
    if (!std::regex_search(help, m, std::regex("--" + name + "=([a-z|]+)"))) return choices;
    std::istringstream in(m[1].str());
    for (std::string c; std::getline(in, c, '|');) choices.push_back(c);
    return choices;
}

TEST(Usage, TheChoicesAndRangesTheHelpGivesAreExactlyTheOnesTaken) {
    const struct {
        const char* name;
        const char* unlisted;
    } choiceOptions[] = {{"adapter", "cga"}, {"phosphor", "blue"}};
    for (const auto& o : choiceOptions) {
        std::vector<std::string> choices = listedChoices(o.name);
        // An empty or cut-off list would make the loop below pass without trying much, so a
        // minimum is required first.
        EXPECT_GE(choices.size(), 3u) << o.name;
        for (const std::string& c : choices) EXPECT_EQ(runWithHelp("--" + std::string(o.name) + "=" + c).status, 0) << c;
        EXPECT_EQ(runWithHelp("--" + std::string(o.name) + "=" + o.unlisted).status, 2) << o.unlisted;
    }
    // The limits are read from the help itself and tried at both edges: low and high must be
    // taken, low - 1 and high + 1 refused. A limit changed in the program but not in the help, or
    // the reverse, fails here.
    for (const char* name : {"scale", "heap"}) {
        std::smatch m;
        std::string entry = optionEntry(section(helpText(), "Run options", "Key scripts"), "--" + std::string(name));
        ASSERT_TRUE(std::regex_search(entry, m, std::regex("([0-9]+)\\.\\.([0-9]+)"))) << entry;
        // These are unsigned, so a lower limit of 0 would make low - 1 the largest 64-bit value,
        // not -1.
        uint64_t low = std::stoull(m[1].str()), high = std::stoull(m[2].str());
        std::string option = "--" + std::string(name) + "=";
        EXPECT_EQ(runWithHelp(option + std::to_string(low)).status, 0) << name << " " << low;
        EXPECT_EQ(runWithHelp(option + std::to_string(high)).status, 0) << name << " " << high;
        EXPECT_EQ(runWithHelp(option + std::to_string(low - 1)).status, 2) << name << " " << low - 1;
        EXPECT_EQ(runWithHelp(option + std::to_string(high + 1)).status, 2) << name << " " << high + 1;
    }
}

TEST(Usage, HelpNamesEveryKeyOfTheInstrumentTheSetupMenuAndTheWindow) {
    std::string keys = section(helpText(), "Keys", "Files:");
    // Keys are looked up as whole words, since a single letter such as "A" could turn up inside
    // other text. The phrases further down contain blanks and are searched as plain text.
    std::set<std::string> named = words(keys);
    for (const char* key : {"Esc", "Space", "0", "5", "6", "7", "8", "9", "A", "B", "C", "D", "E", "F", "H", "L", "M",
                            "P", "R", "S", "T", "V", "X", "+", "-", "Up", "Down", "Left", "Right", "PgUp", "PgDn"})
        EXPECT_TRUE(named.count(key)) << "the key " << key << " is not in the help";
    for (const char* phrase : {"Model Ip only", "Setup menu:", "1..8", "EXIT", "Enter accepts", "Esc abandons",
                               "Backspace", "keypad", "Num Lock", "Print Screen", "Ctrl+F5", "Alt+Enter",
                               "closing the window"})
        EXPECT_NE(keys.find(phrase), std::string::npos) << phrase;
    // Heading and codes run up to the first blank line.
    std::string status = section(helpText(), "Exit status", "\n");
    for (const char* code : {"0", "2", "255", "205"}) EXPECT_NE(status.find(code), std::string::npos) << code;
}

// The named steps of the help's key script section as scripts, "<F1>..<F10>" spelt out and the arguments of
// <wait N> and <shot FILE> filled in.
std::vector<std::string> keyScriptNames(const std::string& text) {
    std::vector<std::string> names;
    // Group 1 is the name, group 2 an argument with its leading blank, group 3 the tail of a range
    // and group 4 the last number of that range. "<F1>..<F10>" is thus consumed as one match with
    // F1 and 10.
    std::regex name("<([A-Za-z0-9]+)( [A-Z]+)?>(\\.\\.<F([0-9]+)>)?");
    for (auto m = std::sregex_iterator(text.begin(), text.end(), name); m != std::sregex_iterator(); ++m) {
        std::string word = (*m)[1].str();
        if ((*m)[3].matched) {
            // The number behind the F starts the count, so F1 and 10 give ten scripts, "<F1>" to
            // "<F10>".
            for (int f = std::stoi(word.substr(1)); f <= std::stoi((*m)[4].str()); f++)
                names.push_back("<F" + std::to_string(f) + ">");
        } else if ((*m)[2].matched) {
            // "<wait N>" becomes "<wait 5>"; another argument word, as in "<shot FILE>", becomes a
            // file name.
            names.push_back("<" + word + ((*m)[2].str() == " N" ? " 5>" : " a.png>"));
        } else {
            names.push_back("<" + word + ">");
        }
    }
    return names;
}

TEST(Usage, EveryKeyScriptStepIsInTheHelpAndEveryOneThereIsTaken) {
    std::string scripts = section(helpText(), "Key scripts", "Keys");
    std::vector<std::string> names = keyScriptNames(scripts);
    std::set<std::string> listed(names.begin(), names.end());
    for (const char* step : {"<Esc>", "<Enter>", "<Bksp>", "<Tab>", "<lt>", "<Up>", "<Down>", "<Left>", "<Right>",
                             "<PgUp>", "<PgDn>", "<Home>", "<End>", "<Ins>", "<Del>", "<F1>", "<F5>", "<F10>",
                             "<wait 5>", "<shot a.png>"})
        EXPECT_TRUE(listed.count(step)) << step << " is not in the help";
    for (const std::string& step : names) {
        KeyScript script;
        KeyScriptError error{};
        EXPECT_EQ(parseKeyScript(step.data(), step.size(), false, &script, &error), 0) << step << ": " << error.message;
        // Exactly one step shows that the name was read as a key or command, not as a run of
        // single characters.
        EXPECT_EQ(script.steps.size(), 1u) << step;
    }
}

TEST(Usage, TheHelpsExampleRunsAndSavesItsScreenshot) {
    std::smatch m;
    const std::string& help = helpText();
    // The example must stand on a line of its own, indented by two blanks. Group 1 holds the two
    // options, group 2 the script between the quotes.
    ASSERT_TRUE(std::regex_search(help, m, std::regex("\n  vantiko (--headless --virtual-clock) --keys='([^']*)'\n")));
    std::string keys = m[2].str();
    std::smatch shot;
    ASSERT_TRUE(std::regex_search(keys, shot, std::regex("<shot ([^>]+)>"))) << keys;
    ScratchDir scratch;
    const std::string& dir = scratch.path;
    // The example's options are repeated here, with the script passed without its quotes. The run
    // gets the scratch directory, where the screenshot's relative name is then looked up.
    ProgramRun run = runProgram({"--headless", "--virtual-clock", "--keys=" + keys}, dir);
    EXPECT_EQ(run.status, 0) << run.err;
    // A PNG file starts with the byte 0x89 and the letters PNG. The hex escape ends before the P,
    // which is no hex digit.
    EXPECT_EQ(readFile(dir + "/" + shot[1].str()).substr(0, 4), "\x89PNG");
}

TEST(Usage, VersionIsTheProjectsVersionAlone) {
    std::smatch m;
    // The expected number comes from the project line of the build script, so a new version needs
    // no change here.
    std::string project = readFile(std::string(VANTIKO_SOURCE_DIR) + "/CMakeLists.txt");
    ASSERT_TRUE(std::regex_search(project, m, std::regex("project\\(vantiko VERSION ([0-9.]+)")));
    ProgramRun run = runProgram({"--version"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "vantiko " + m[1].str() + "\n");
    EXPECT_EQ(run.err, "");
}

// Each case must stop before anything reaches standard output. 2023 has no 29 February, and a
// blank cannot replace the T between date and time. Characters of a key script count from 1: in
// "1<Bogus>" the bad step starts at character 2.
TEST(Usage, ARefusedLongOptionOrKeyScriptStopsWithStatus2AndSaysWhy) {
    const struct {
        std::vector<std::string> args;
        const char* named;    // what the message must name
        const char* reason;   // and why it refuses
    } cases[] = {
        {{"--frobnicate"}, "--frobnicate", "unknown option"},
        {{"--Headless"}, "--Headless", "unknown option"},
        {{"--"}, "--", "unknown option"},
        {{"--frobnicate", "--help"}, "--frobnicate", "unknown option"},
        {{"--help=yes"}, "--help=yes", "takes no value"},
        {{"--adapter"}, "--adapter", "needs a value"},
        {{"--adapter=cga"}, "--adapter=cga", "bad value"},
        {{"--scale=2x"}, "--scale=2x", "bad value"},
        {{"--heap=64k"}, "--heap=64k", "bad value"},
        {{"--virtual-clock=2023-02-29T00:00:00"}, "--virtual-clock=2023-02-29T00:00:00", "bad value"},
        {{"--virtual-clock=2024-01-01 00:00:00"}, "--virtual-clock=2024-01-01 00:00:00", "bad value"},
        {{"--keys-file="}, "--keys-file=", "bad value"},
        {{"--keys=1", "--keys-file=keys.txt"}, "--keys-file", "together"},
        {{"--headless", "--keys-file=/nonexistent/keys.txt"}, "/nonexistent/keys.txt", "cannot be read"},
        {{"--headless", "--keys=1<Bogus>"}, "key script", "at character 2"},
    };
    for (const auto& c : cases) {
        ProgramRun run = runProgram(c.args);
        // The label shows at most two arguments, which covers the longest case in the table.
        std::string label = c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : "");
        EXPECT_EQ(run.status, 2) << label;
        EXPECT_EQ(run.out, "") << label << ": nothing may start";
        EXPECT_NE(run.err.find(c.named), std::string::npos) << label << ": " << run.err;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << label << ": " << run.err;
    }
}

TEST(Usage, TheInstrumentsOwnOptionsKeepTheirRuleThatBadValuesAreIgnored) {
    ScratchDir scratch;
    const std::string& dir = scratch.path;
    // By the ranges in the help, 99 is below 1100, 999 above 127 and 5 below 191. Unknown letters,
    // a lone option character and a stray word follow. Unlike a bad long option, none of them may
    // change the status or cause a message; the script ends the run with Esc.
    ProgramRun run = runProgram({"--headless", "--virtual-clock", "--keys=1<wait 500><Esc>", "-B99", "-I999", "-R5",
                                 "-P-1", "-Q", "/Zx", "-", "/", "stray"},
                                dir);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
}

}  // namespace

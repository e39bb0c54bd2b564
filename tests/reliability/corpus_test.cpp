// Replays every input of the fuzz corpora through the entry of its fuzz target, built with the ordinary compiler:
// the seeds from golden records and every input that ever found a fault stay a regression suite wherever the
// fuzzers themselves do not run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../../fuzz/command_line.h"
#include "../../fuzz/configuration.h"
#include "../../fuzz/key_script.h"
#include "../../fuzz/record_reader.h"
#include "../../fuzz/whole_program.h"
#include "../../fuzz/sound_file.h"

namespace {

struct Target {
    const char* name;   // the folder of its corpus under fuzz/corpus
    const char* (*entry)(const uint8_t* data, size_t size);
    size_t seeds;       // inputs the corpus holds at least: a corpus gone missing must not pass in silence
};

const Target targets[] = {
    {.name = "record_reader", .entry = fuzzRecordReader, .seeds = 6},
    {.name = "configuration", .entry = fuzzConfiguration, .seeds = 4},
    {.name = "key_script", .entry = fuzzKeyScript, .seeds = 4},
    {.name = "command_line", .entry = fuzzCommandLine, .seeds = 3},
    {.name = "whole_program", .entry = fuzzWholeProgram, .seeds = 10},
    {.name = "sound_file", .entry = fuzzSoundFile, .seeds = 11},
};

class CorpusReplay : public ::testing::TestWithParam<Target> {};

TEST_P(CorpusReplay, EveryInputPassesItsTargetsChecks) {
    const Target& target = GetParam();
    const std::filesystem::path folder = std::filesystem::path(VANTIKO_SOURCE_DIR) / "fuzz" / "corpus" / target.name;
    std::vector<std::filesystem::path> inputs;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file()) inputs.push_back(entry.path());
    std::sort(inputs.begin(), inputs.end());
    ASSERT_GE(inputs.size(), target.seeds) << folder;
    for (const auto& input : inputs) {
        std::ifstream in(input, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const char* broken = target.entry(bytes.data(), bytes.size());
        EXPECT_EQ(broken, nullptr) << input.filename() << ": " << (broken != nullptr ? broken : "");
    }
}

INSTANTIATE_TEST_SUITE_P(Fuzz, CorpusReplay, ::testing::ValuesIn(targets),
                         [](const ::testing::TestParamInfo<Target>& info) { return std::string(info.param.name); });

}  // namespace

// A source that cannot be had, whole-program: every bad file, channel, full scale, source and capture device is
// refused with one line on standard error naming it and exit status 2, before anything of the screen starts;
// in the program's own process nothing is left open. The list of capture devices.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "acquisition/source.h"
#include "platform/options.h"
#include "acquisition/source_fixture.h"
#include "support/scratch_dir.h"

namespace {

using namespace sound;

// A sound file nothing is wrong with: 4800 frames at 48 kHz are a tenth of a second of a 1 kHz
// sine, the same in every channel. In mono that makes 4800 * 2 = 9600 bytes of sound. The refusal
// cases damage a copy of it in one place, so that nothing else can be the cause of the refusal.
std::string aTone(int16_t channels = 1) {
    std::vector<Signal> signals(channels, sine(1000, 0.5));
    return wavBytes({48000, channels, PCM_16, 4800}, signals);
}

// Overwrites size bytes at offset at with value, low byte first as WAV stores its numbers, and
// leaves the length of the file as it was. The bytes come in by value, so the caller's string is
// untouched and calls can be nested to patch several fields. The offset must lie within the
// string, or replace throws. The value is 64 bits wide so that 4000000000, too big for a signed
// 32-bit number, passes through to a 4-byte field.
std::string patched(std::string bytes, size_t at, uint64_t value, int size) {
    std::string field;
    putLittle(&field, value, size);
    return bytes.replace(at, static_cast<size_t>(size), field);
}

// One way to ask for a source that must be refused.
struct Refusal {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    // Added after the arguments that every case shares.
    std::vector<std::string> args;
    void (*make)(const std::string& dir);   // what the case needs in its folder
    const char* message;                     // what the one line must say
    bool diskAudio;                          // a capture device stands by, fed from dir/feed.raw
};

// Stands in for make where a case needs no file. The test calls make without checking it, so the
// field must not be null.
void nothing(const std::string&) {}

// The expected messages also fix the order of the checks. ChannelZero names a tone.wav that was
// never made, yet must be told of its bad channel and not of the missing file.
// CaptureDeviceThatCannotOpen has a device standing by but no feed.raw behind it, while
// NoCaptureDeviceOfThatName writes the feed, which leaves the name as the only thing wrong.
const Refusal REFUSALS[] = {
    {"MissingFile", {"--source=file=tone.wav"}, nothing, "sound file tone.wav does not exist", false},
    {"Directory", {"--source=file=tone.wav"}, [](const std::string& d) { std::filesystem::create_directory(d + "/tone.wav"); },
     "sound file tone.wav is a directory", false},
    {"Fifo", {"--source=file=tone.wav"}, [](const std::string& d) { mkfifo((d + "/tone.wav").c_str(), 0600); },
     "sound file tone.wav is not a regular file", false},
    {"EmptyFile", {"--source=file=tone.wav"}, [](const std::string& d) { writeBytes(d + "/tone.wav", ""); },
     "sound file tone.wav is empty", false},
    {"NotASoundFile", {"--source=file=tone.wav"}, [](const std::string& d) { writeBytes(d + "/tone.wav", "RIFF?"); },
     "sound file tone.wav is not a sound file", false},
    {"TruncatedHeader", {"--source=file=tone.wav"},
     [](const std::string& d) { writeBytes(d + "/tone.wav", aTone().substr(0, 30)); },
     "sound file tone.wav is not a sound file", false},
    {"HeaderWithoutSound", {"--source=file=tone.wav"},
     [](const std::string& d) {
         // The bare header is made consistent with holding nothing: data size 0, and at offset 4
         // the RIFF size, which counts what follows its first 8 bytes, 44 - 8 = 36. The file is
         // thus well formed but empty of sound, a different refusal from the truncated header.
         writeBytes(d + "/tone.wav", patched(patched(aTone().substr(0, WAV_HEADER_SIZE), WAV_DATA_SIZE_AT, 0, 4), 4, 36, 4));
     },
     "sound file tone.wav holds no sound", false},
    {"DataSizeFarBeyondTheFile", {"--source=file=tone.wav"},
     [](const std::string& d) { writeBytes(d + "/tone.wav", patched(aTone(), WAV_DATA_SIZE_AT, 4000000000u, 4)); },
     "sound file tone.wav has a header that declares far more sound than the file holds", false},
    {"ZeroChannels", {"--source=file=tone.wav"},
     [](const std::string& d) { writeBytes(d + "/tone.wav", patched(aTone(), WAV_CHANNELS_AT, 0, 2)); },
     "sound file tone.wav has no channels", false},
    {"ZeroRate", {"--source=file=tone.wav"},
     [](const std::string& d) { writeBytes(d + "/tone.wav", patched(aTone(), WAV_RATE_AT, 0, 4)); },
     "sound file tone.wav has a frame rate of 0 Hz", false},
    {"AbsurdRate", {"--source=file=tone.wav"},
     [](const std::string& d) { writeBytes(d + "/tone.wav", patched(aTone(), WAV_RATE_AT, 2000000000, 4)); },
     "sound file tone.wav has a frame rate of 2000000000 Hz, outside 1000..1000000 Hz", false},
    {"ChannelTheFileLacks", {"--source=file=tone.wav", "--channel=3"},
     [](const std::string& d) { writeBytes(d + "/tone.wav", aTone(2)); }, "--channel=3: sound file tone.wav has 2 channels",
     false},
    {"ChannelZero", {"--source=file=tone.wav", "--channel=0"}, nothing, "--channel=0: bad value", false},
    {"FullScaleZero", {"--full-scale=0"}, nothing, "--full-scale=0: bad value: must be a positive finite number", false},
    {"FullScaleNegative", {"--full-scale=-1"}, nothing, "--full-scale=-1: bad value", false},
    {"FullScaleNotANumber", {"--full-scale=nan"}, nothing, "--full-scale=nan: bad value", false},
    {"FullScaleInfinite", {"--full-scale=inf"}, nothing, "--full-scale=inf: bad value", false},
    {"FullScaleOverflowing", {"--full-scale=1e999"}, nothing, "--full-scale=1e999: bad value", false},
    {"FullScaleNotDecimal", {"--full-scale=2V"}, nothing, "--full-scale=2V: bad value", false},
    {"UnknownSource", {"--source=line"}, nothing, "--source=line: bad value: must be sim, audio, audio=NAME or file=PATH",
     false},
    {"FileWithoutPath", {"--source=file="}, nothing, "--source=file=: bad value", false},
    {"RateOutOfRange", {"--source=audio", "--rate=500"}, nothing, "--rate=500: bad value", false},
    {"CaptureDeviceThatCannotOpen", {"--source=audio"}, nothing,
     "--source=audio: the capture device cannot be opened", true},
    {"NoCaptureDeviceOfThatName", {"--source=audio=Nowhere"},
     [](const std::string& d) { writeBytes(d + "/feed.raw", std::string(4096, '\0')); },
     "--source=audio=Nowhere: no capture device's name starts with \"Nowhere\"", true},
    {"ChannelTheDeviceLacks", {"--source=audio", "--channel=3"},
     [](const std::string& d) { writeBytes(d + "/feed.raw", std::string(1 << 20, '\0')); },
     "--channel=3: the capture device has 2 channels", true},
};

class SourceRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(SourceRefusal, OneLineNamesTheProblemAndTheRunEndsWith2BeforeItStarts) {
    const Refusal& c = GetParam();
    ScratchDir scratch;
    c.make(scratch.path);
    // The keys pick a model and leave at once, so a source taken by mistake ends the run and fails
    // the checks instead of hanging the test.
    std::vector<std::string> args = {"--headless", "--keys=1<Esc>"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // Declared out here because the device below lives only inside its block, and the result is
    // needed after it.
    ProgramRun run;
    if (c.diskAudio) {
        // Must exist before the program starts and last until it has ended.
        DiskAudio device(scratch.path + "/feed.raw");
        run = runProgram(args, scratch.path);
    } else {
        run = runProgram(args, scratch.path);
    }
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "") << "the introduction came: the run started";
    // SDL's disk driver announces itself on standard error; the program's own line is the only "vantiko:" one.
    size_t lines = 0;
    std::string line;
    // Stepping at on by one after each hit keeps the search from finding the same one again. If
    // the last line has no newline, find gives npos and substr takes all the rest.
    for (size_t at = 0; (at = run.err.find("vantiko: ", at)) != std::string::npos; at++) {
        lines++;
        line = run.err.substr(at, run.err.find('\n', at) - at);
    }
    EXPECT_EQ(lines, 1u) << run.err;
    // Only a part of the line has to match, so a message in the table may leave out its end.
    EXPECT_NE(line.find(c.message), std::string::npos) << run.err;
}

// Names each test after its case instead of its index in the table.
INSTANTIATE_TEST_SUITE_P(Sources, SourceRefusal, ::testing::ValuesIn(REFUSALS),
                         [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// In the program's own process: a source refused leaves no descriptor open and the simulator in charge; one
// taken is real until it is closed, and closing gives back every descriptor.
TEST(SourceOpening, ARefusedSourceLeavesNothingOpenAndAClosedOneGivesEverythingBack) {
    ScratchDir scratch;
    const std::string bad = scratch.path + "/bad.wav", good = scratch.path + "/good.wav";
    writeBytes(bad, patched(aTone(), WAV_CHANNELS_AT, 0, 2));
    writeBytes(good, aTone());
    // Kept in named strings because platformOptions.source is set to their c_str() pointers, which
    // must stay valid through every open below.
    const std::string badSource = "file=" + bad, goodSource = "file=" + good;
    // Counted once the files are written, so that a later difference can only come from opening or
    // closing a source.
    const int before = openDescriptorCount();

    platformOptions.source = badSource.c_str();
    EXPECT_EQ(openSignalSource(), 2);
    EXPECT_FALSE(sourceIsReal());
    EXPECT_EQ(openDescriptorCount(), before);

    platformOptions.source = goodSource.c_str();
    platformOptions.channel = 2;
    EXPECT_EQ(openSignalSource(), 2) << "a mono file has no channel 2";
    EXPECT_EQ(openDescriptorCount(), before);

    // The same file that was just refused for channel 2 now opens, so a refusal must not stand in
    // the way of the next attempt.
    platformOptions.channel = 1;
    ASSERT_EQ(openSignalSource(), 0);
    EXPECT_TRUE(sourceIsReal());
    // The title shows the file's name without its folder, though the source was given with the
    // full path.
    EXPECT_STREQ(sourceTitle(), "file good.wav 48000 Hz");
    closeSignalSource();
    EXPECT_FALSE(sourceIsReal());
    EXPECT_STREQ(sourceTitle(), "");
    EXPECT_EQ(openDescriptorCount(), before);
    // The options are shared by the whole process, and source still points into a string that ends
    // with this test.
    platformOptions = PlatformOptions{};
}

TEST(SourceList, TheCaptureDevicesAreListedOneALine) {
    ScratchDir scratch;
    // No feed.raw is written here: the list must come out without any sound to capture.
    DiskAudio device(scratch.path + "/feed.raw");
    ProgramRun run = runProgram({"--list-sources"}, scratch.path);
    EXPECT_EQ(run.status, 0) << run.err;
    // The disk driver has one capture device, the system's default.
    EXPECT_EQ(run.out, "System audio capture device\n");
}

}  // namespace

// The sound-file reader: every encoding read back as floats of full scale, what it refuses and why (without
// waiting on a FIFO and without a descriptor left open), non-finite samples made harmless, and seeking.
#include "platform/soundfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/sound_files.h"

namespace {

using namespace sound;

// These tests write small sound files into a scratch folder, open them with openSoundFile and
// check the info, the reason and the frames that come back. A well-formed file comes from
// wavBytes, which samples signals at the wanted rate and encoding; patched then spoils a header
// field, or a substr cuts the bytes short. The bad inputs are rows of a table, and a single
// parameterized test runs once for each row. The fixture is built anew for each test, so each has
// its own folder, removed in TearDown. A file that opens must be closed with closeSoundFile by the
// test itself.
class SoundFileReader : public ::testing::Test {
protected:
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    std::string path(const std::string& name) const { return dir + "/" + name; }

    std::string dir = makeTempDir();
};

std::string aSine(int64_t frames = 1000) {
    return wavBytes({8000, 1, PCM_16, frames}, {sine(100, 0.5)});
}

// Works on its own copy of the bytes. The field is swapped for one of the same size, so the file
// keeps its length and the offsets after it still hold; at must lie within the bytes, or replace
// throws.
std::string patched(std::string bytes, size_t at, uint64_t value, int size) {
    std::string field;
    putLittle(&field, value, size);
    return bytes.replace(at, static_cast<size_t>(size), field);
}

// What each bad input is, made in the scratch folder under the name "input".
struct BadInput {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    // A plain function pointer, so the lambdas in the table can't capture anything; all they get
    // is the path to fill.
    void (*make)(const std::string& path);
    const char* reason;   // what the reason must say
};

// The size cases rest on aSine() holding 1000 frames of 2 bytes, which is 2000 bytes of sound: a
// declared 1000000000 is 500000 times what is there.
const BadInput BAD_INPUTS[] = {
    {"Missing", [](const std::string&) {}, "does not exist"},
    {"Directory", [](const std::string& p) { std::filesystem::create_directory(p); }, "is a directory"},
    {"Fifo", [](const std::string& p) { mkfifo(p.c_str(), 0600); }, "is not a regular file"},
    {"Empty", [](const std::string& p) { writeBytes(p, ""); }, "is empty"},
    {"Text", [](const std::string& p) { writeBytes(p, "not a sound at all\n"); }, "is not a sound file"},
    {"HeaderCutInTheRiffChunk", [](const std::string& p) { writeBytes(p, aSine().substr(0, 10)); },
     "is not a sound file"},
    {"HeaderCutInTheFormatChunk", [](const std::string& p) { writeBytes(p, aSine().substr(0, 30)); },
     "is not a sound file"},
    // Cut inside the data chunk's size: its RIFF size still promises the whole file.
    {"HeaderCutBeforeTheData", [](const std::string& p) { writeBytes(p, aSine().substr(0, WAV_HEADER_SIZE - 2)); },
     "declares far more sound than the file holds"},
    {"DataSizeFarBeyondTheFile", [](const std::string& p) { writeBytes(p, patched(aSine(), WAV_DATA_SIZE_AT, 1000000000, 4)); },
     "declares far more sound than the file holds"},
    {"ZeroChannels", [](const std::string& p) { writeBytes(p, patched(aSine(), WAV_CHANNELS_AT, 0, 2)); },
     "has no channels"},
    {"ZeroRate", [](const std::string& p) { writeBytes(p, patched(aSine(), WAV_RATE_AT, 0, 4)); },
     "has a frame rate of 0 Hz"},
};

class SoundFileRefusal : public SoundFileReader, public ::testing::WithParamInterface<BadInput> {};

TEST_P(SoundFileRefusal, IsRefusedWithItsReasonAndNothingLeftOpen) {
    const BadInput& bad = GetParam();
    bad.make(path("input"));
    // Counted after the input is made, so that the comparison at the end covers openSoundFile
    // alone.
    const int before = openDescriptorCount();
    SoundFileInfo info{};
    // Starts empty, so a refusal that gives no reason fails the search below. For the FIFO nobody
    // holds the writing end, and an open that waited for a writer would hang here.
    char reason[SOUND_FILE_REASON_SIZE] = "";
    EXPECT_EQ(openSoundFile(path("input").c_str(), &info, reason), nullptr);
    EXPECT_NE(std::string(reason).find(bad.reason), std::string::npos) << reason;
    EXPECT_EQ(std::string(reason).find('\n'), std::string::npos);
    EXPECT_EQ(openDescriptorCount(), before);
}

INSTANTIATE_TEST_SUITE_P(BadInput, SoundFileRefusal, ::testing::ValuesIn(BAD_INPUTS),
                         [](const ::testing::TestParamInfo<BadInput>& info) { return std::string(info.param.name); });

// Every encoding gives the signal back to within its own step.
TEST_F(SoundFileReader, EveryEncodingReadsBackAsFloatsOfFullScale) {
    // The step is the tolerance: 8 bits give 128 levels on either side of zero, hence 1/128. For
    // floats it only has to cover rounding from double, at most about 3e-8 for values below 1.
    const struct {
        Encoding encoding;
        double step;
    } encodings[] = {{PCM_U8, 1.0 / 128}, {PCM_16, 1.0 / 32768}, {PCM_24, 1.0 / 8388608}, {FLOAT_32, 1e-7}};
    // The channels differ in shape, frequency and sign, so swapped or mixed channels can't pass.
    const Signal left = sine(250, 0.75), right = square(125, -0.5);
    for (const auto& e : encodings) {
        SCOPED_TRACE(bytesPerSample(e.encoding));
        writeBytes(path("stereo.wav"), wavBytes({16000, 2, e.encoding, 640}, {left, right}));
        SoundFileInfo info{};
        char reason[SOUND_FILE_REASON_SIZE] = "";
        SoundFile* file = openSoundFile(path("stereo.wav").c_str(), &info, reason);
        ASSERT_NE(file, nullptr) << reason;
        EXPECT_EQ(info.frameRate, 16000);
        EXPECT_EQ(info.channels, 2);
        EXPECT_EQ(info.frames, 640);
        // Room for 700 frames of two samples, more than the 640 in the file, so the read has to
        // stop at the end and report what it got.
        std::vector<float> frames(2 * 700);
        EXPECT_EQ(readSoundFileFrames(file, frames.data(), 700), 640);
        for (int n = 0; n < 640; n++) {
            // Samples are interleaved: frame n has its left sample at 2n and its right one at 2n +
            // 1.
            EXPECT_NEAR(frames[2 * n], left(n / 16000.0), e.step) << n;
            EXPECT_NEAR(frames[2 * n + 1], right(n / 16000.0), e.step) << n;
        }
        EXPECT_EQ(readSoundFileFrames(file, frames.data(), 10), 0) << "at the end";
        closeSoundFile(file);
    }
}

TEST_F(SoundFileReader, SeekingReadsTheSameFramesAgain) {
    writeBytes(path("a.wav"), aSine());
    SoundFileInfo info{};
    char reason[SOUND_FILE_REASON_SIZE] = "";
    SoundFile* file = openSoundFile(path("a.wav").c_str(), &info, reason);
    ASSERT_NE(file, nullptr) << reason;
    std::vector<float> first(100), again(100);
    ASSERT_EQ(seekSoundFile(file, 400), 0);
    ASSERT_EQ(readSoundFileFrames(file, first.data(), 100), 100);
    // The read moved the position on to frame 500, so without this second seek the next 100 frames
    // would be different ones.
    ASSERT_EQ(seekSoundFile(file, 400), 0);
    ASSERT_EQ(readSoundFileFrames(file, again.data(), 100), 100);
    EXPECT_EQ(first, again);
    EXPECT_EQ(seekSoundFile(file, 5000), -1) << "beyond the end";
    closeSoundFile(file);
}

// A float file may hold infinities and NaNs; they read as silence, and the finite samples as they are.
TEST_F(SoundFileReader, SamplesThatAreNotFiniteReadAsZero) {
    const double values[] = {0.25, std::numeric_limits<double>::infinity(), std::nan(""),
                             -std::numeric_limits<double>::infinity(), -0.5};
    // The time is turned back into a sample index by rounding; cutting off the fraction could pick
    // the previous value when t * 8000 falls just short of a whole number.
    writeBytes(path("odd.wav"),
               wavBytes({8000, 1, FLOAT_32, 5}, {[&](double t) { return values[std::lround(t * 8000)]; }}));
    SoundFileInfo info{};
    char reason[SOUND_FILE_REASON_SIZE] = "";
    SoundFile* file = openSoundFile(path("odd.wav").c_str(), &info, reason);
    ASSERT_NE(file, nullptr) << reason;
    float frames[5];
    ASSERT_EQ(readSoundFileFrames(file, frames, 5), 5);
    // Exact comparison works because 0.25 and -0.5 have exact float forms, and a NaN let through
    // would fail it, being equal to nothing.
    EXPECT_EQ(std::vector<float>(frames, frames + 5), (std::vector<float>{0.25f, 0.0f, 0.0f, 0.0f, -0.5f}));
    closeSoundFile(file);
}

// A recording cut short declares more than it holds: within twice as much it plays as far as it goes.
TEST_F(SoundFileReader, ARecordingCutShortPlaysAsFarAsItGoes) {
    std::string whole = aSine(1000);
    // 1200 bytes of sound remain of the 2000 declared, a ratio of about 1.7, and at 2 bytes a
    // frame they make 600 frames.
    writeBytes(path("cut.wav"), whole.substr(0, WAV_HEADER_SIZE + 1200));
    SoundFileInfo info{};
    char reason[SOUND_FILE_REASON_SIZE] = "";
    SoundFile* file = openSoundFile(path("cut.wav").c_str(), &info, reason);
    ASSERT_NE(file, nullptr) << reason;
    EXPECT_EQ(info.frames, 600);
    closeSoundFile(file);
}

}  // namespace

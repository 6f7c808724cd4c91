#include <gtest/gtest.h>

#include "tests/support/byte_patch.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/audio/wav_reader.h"
#include "tools/cuetool/cue_sheet_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Stereo() { return cuetool::WriteWav(2, 22050, {100, -100, 200, -200, 32767, -32768}); }

TEST(WavReaderTest, ReadsWhatTheWriterWrote) {
    const Bytes bytes = Stereo();
    platform::audio::PcmData pcm;
    platform::audio::AudioError error;
    ASSERT_TRUE(platform::audio::ReadWav(bytes.data(), bytes.size(), &pcm, &error)) << error.text;
    EXPECT_EQ(pcm.channels, 2);
    EXPECT_EQ(pcm.sampleRate, 22050u);
    EXPECT_EQ(pcm.frameCount, 3u);
    EXPECT_FLOAT_EQ(pcm.SampleAt(2, 0), 32767.0f / 32768.0f);
    EXPECT_FLOAT_EQ(pcm.SampleAt(2, 1), -1.0f);
}

TEST(WavReaderTest, SkipsUnknownChunksWithTheirPadding) {
    Bytes bytes = Stereo();
    // An odd-sized chunk before the format chunk, padded to an even size.
    const Bytes extra = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    bytes.insert(bytes.begin() + 12, extra.begin(), extra.end());
    test_support::PutLittleEndian32(bytes, 4, static_cast<uint32_t>(bytes.size() - 8));
    platform::audio::PcmData pcm;
    ASSERT_TRUE(platform::audio::ReadWav(bytes.data(), bytes.size(), &pcm, nullptr));
    EXPECT_EQ(pcm.frameCount, 3u);
}

struct BadWav {
    const char* what;
    void (*spoil)(Bytes& bytes);
    const char* message;  // part of the error text
};

class WavRefusalTest : public ::testing::TestWithParam<BadWav> {};

TEST_P(WavRefusalTest, RefusesWithAReason) {
    Bytes bytes = Stereo();
    GetParam().spoil(bytes);
    platform::audio::PcmData pcm;
    platform::audio::AudioError error;
    EXPECT_FALSE(platform::audio::ReadWav(bytes.data(), bytes.size(), &pcm, &error));
    EXPECT_NE(std::string(error.text).find(GetParam().message), std::string::npos) << error.text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, WavRefusalTest,
    ::testing::Values(
        BadWav{"short", [](Bytes& b) { b.resize(8); }, "too short"},
        BadWav{"tag", [](Bytes& b) { b[8] = 'X'; }, "not a RIFF WAVE"},
        BadWav{"riff size", [](Bytes& b) { test_support::PutLittleEndian32(b, 4, 0x7FFFFFF0u); }, "runs past the file"},
        BadWav{"data size", [](Bytes& b) { test_support::PutLittleEndian32(b, 40, 0x10000u); }, "runs past the file"},
        BadWav{"compressed", [](Bytes& b) { b[20] = 2; }, "not PCM"},
        BadWav{"channels", [](Bytes& b) { b[22] = 6; }, "channels"},
        BadWav{"bits", [](Bytes& b) { b[34] = 24; }, "bits per sample"},
        BadWav{"block", [](Bytes& b) { b[32] = 3; }, "block size"},
        BadWav{"rate", [](Bytes& b) { test_support::PutLittleEndian32(b, 24, 5); }, "sample rate"},
        BadWav{"no data", [](Bytes& b) { std::memcpy(b.data() + 36, "junk", 4); }, "no data chunk"},
        BadWav{"no format", [](Bytes& b) { std::memcpy(b.data() + 12, "junk", 4); }, "no format chunk"}),
    [](const ::testing::TestParamInfo<BadWav>& info) {
        std::string name = info.param.what;
        for (char& c : name) c = c == ' ' ? '_' : c;
        return name;
    });

}  // namespace

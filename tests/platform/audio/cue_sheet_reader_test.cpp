#include <gtest/gtest.h>

#include "tests/support/byte_patch.h"

#include <string>
#include <vector>

#include "platform/audio/cue_sheet_reader.h"
#include "tools/cuetool/cue_sheet_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::vector<cuetool::CueSpec> TwoCues() {
    cuetool::CueSpec a;
    a.name = "se_a";
    a.waveName = "a.wav";
    a.lengthMs = 150;
    a.categories = {2};
    cuetool::CueSpec b;
    b.name = "bgm_b";
    b.waveName = "a.wav";  // waves may be shared
    b.lengthMs = platform::audio::kEndlessLength;
    b.flags = platform::audio::CueRecord::kFlagStreamed;
    b.blockCount = 3;
    b.categories = {0, 5};
    b.minDistance = 1.5f;
    b.maxDistance = 30.0f;
    return {a, b};
}

TEST(CueSheetReaderTest, ReadsBackEveryFieldTheWriterWrote) {
    const Bytes bytes = cuetool::WriteCueSheet("sheet", TwoCues());
    const char* name = nullptr;
    std::vector<platform::audio::CueEntry> cues;
    platform::audio::AudioError error;
    ASSERT_TRUE(platform::audio::ReadCueSheet(bytes.data(), bytes.size(), &name, &cues, &error)) << error.text;
    EXPECT_STREQ(name, "sheet");
    ASSERT_EQ(cues.size(), 2u);
    EXPECT_STREQ(cues[0].name, "se_a");
    EXPECT_STREQ(cues[1].waveName, "a.wav");
    EXPECT_EQ(cues[1].lengthMs, -1);
    EXPECT_EQ(cues[1].flags, platform::audio::CueRecord::kFlagStreamed);
    EXPECT_EQ(cues[1].blockCount, 3);
    ASSERT_EQ(cues[1].categoryCount, 2);
    EXPECT_EQ(cues[1].categories[1], 5);
    EXPECT_FLOAT_EQ(cues[1].maxDistance, 30.0f);
}

TEST(CueSheetReaderTest, SettingsReadBackWithAndWithoutABus) {
    const Bytes with = cuetool::WriteSettings({{0, 1.0f, "BGM"}, {7, 0.25f, "SE"}}, "bus_default");
    std::vector<platform::audio::SettingsEntry> categories;
    const char* bus = nullptr;
    ASSERT_TRUE(platform::audio::ReadSettings(with.data(), with.size(), &categories, &bus, nullptr));
    ASSERT_EQ(categories.size(), 2u);
    EXPECT_EQ(categories[1].id, 7u);
    EXPECT_FLOAT_EQ(categories[1].defaultVolume, 0.25f);
    EXPECT_STREQ(categories[1].name, "SE");
    EXPECT_STREQ(bus, "bus_default");

    const Bytes without = cuetool::WriteSettings({}, "");
    ASSERT_TRUE(platform::audio::ReadSettings(without.data(), without.size(), &categories, &bus, nullptr));
    EXPECT_TRUE(categories.empty());
    EXPECT_EQ(bus, nullptr);
}

struct BadSheet {
    const char* what;
    void (*spoil)(Bytes& bytes);
    const char* message;
};

class CueSheetRefusalTest : public ::testing::TestWithParam<BadSheet> {};

TEST_P(CueSheetRefusalTest, RefusesWithAReason) {
    Bytes bytes = cuetool::WriteCueSheet("sheet", TwoCues());
    GetParam().spoil(bytes);
    const char* name = nullptr;
    std::vector<platform::audio::CueEntry> cues;
    platform::audio::AudioError error;
    EXPECT_FALSE(platform::audio::ReadCueSheet(bytes.data(), bytes.size(), &name, &cues, &error));
    EXPECT_NE(std::string(error.text).find(GetParam().message), std::string::npos) << error.text;
    EXPECT_TRUE(cues.empty());
}

constexpr size_t kFirstCue = sizeof(platform::audio::CueSheetHeader);

INSTANTIATE_TEST_SUITE_P(
    Table, CueSheetRefusalTest,
    ::testing::Values(
        BadSheet{"short", [](Bytes& b) { b.resize(20); }, "too short"},
        BadSheet{"tag", [](Bytes& b) { b[0] = 'X'; }, "wrong file tag"},
        BadSheet{"version", [](Bytes& b) { test_support::PutLittleEndian32(b, 4, 9); }, "version"},
        BadSheet{"truncated", [](Bytes& b) { b.resize(b.size() - 1); }, "does not match"},
        BadSheet{"cue count", [](Bytes& b) { test_support::PutLittleEndian32(b, 12, 0x10000000u); }, "run past the file"},
        BadSheet{"cue table", [](Bytes& b) { test_support::PutLittleEndian32(b, 16, 4); }, "run past the file"},
        BadSheet{"strings", [](Bytes& b) { test_support::PutLittleEndian32(b, 24, 0xFFFFFF00u); }, "string table"},
        BadSheet{"name offset", [](Bytes& b) { test_support::PutLittleEndian32(b, kFirstCue, 5000); }, "outside the string table"},
        BadSheet{"unterminated", [](Bytes& b) { b.back() = 'x'; }, "not terminated"},
        BadSheet{"categories", [](Bytes& b) { b[kFirstCue + 18] = 9; }, "categories"},
        BadSheet{"length", [](Bytes& b) { test_support::PutLittleEndian32(b, kFirstCue + 8, 0xFFFFFFF0u); }, "length"},
        BadSheet{"distance", [](Bytes& b) { test_support::PutLittleEndian32(b, kFirstCue + 32, 0x7FC00000u); }, "not a number"}),
    [](const ::testing::TestParamInfo<BadSheet>& info) {
        std::string name = info.param.what;
        for (char& c : name) c = c == ' ' ? '_' : c;
        return name;
    });

}  // namespace

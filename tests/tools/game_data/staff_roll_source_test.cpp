// The story's staff roll: a source becomes the record the program reads, its lists and texts
// after it, and a source with a fault names its line instead of writing a record.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/resource/container/bina_file.h"
#include "src/game/param/staff_roll_param.h"
#include "tools/game_data/staff_roll_source.h"

namespace game_data {
namespace {

bool Convert(const std::string& text, pactool::Bytes* record, SourceError* error) {
    SourceFile file;
    if (!file.Parse("data/rfl/adventure_staff_roll/roll.staff_roll.yaml", text, error)) return false;
    return ConvertStaffRoll(file, record, error);
}

const std::string kRoll =
    "bgm_total_seconds: 150\n"
    "bgm_fade_in_frame: 60\n"
    "show_1st_bg_fade_in_diff_frame: -60\n"
    "last_fade_out_frame: 90\n"
    "staff_name_disp_end_before_bg_id: 33\n"
    "staff_name_disp_start_offset_frame: -70000\n"
    "staffs:\n"
    "  - {upper: staffroll_music, lower: The sound team, space: 20}\n"
    "  - {}\n"
    "  - {upper: \"#end\"}\n"
    "background_images: [1, 33]\n"
    "left_character_names: [chara_portrait_00, chara_portrait_02]\n"
    "right_character_names: [chara_portrait_01]\n";

// The file relocated in place as the program's loader relocates it; the record points into it.
struct LoadedRoll {
    std::vector<uint64_t> file;
    const app::rfl::StaffRollParam* record = nullptr;
};

LoadedRoll Load(const pactool::Bytes& bytes) {
    LoadedRoll loaded;
    loaded.file.resize((bytes.size() + 7) / 8);
    std::memcpy(loaded.file.data(), bytes.data(), bytes.size());
    const rk::fnd::BinaFile bina(loaded.file.data(), bytes.size());
    if (bina.IsValid()) loaded.record = static_cast<const app::rfl::StaffRollParam*>(bina.GetDataBlock(-1));
    return loaded;
}

TEST(StaffRollSourceTest, TheRecordCarriesItsTimingsListsAndTexts) {
    pactool::Bytes bytes;
    SourceError error;
    ASSERT_TRUE(Convert(kRoll, &bytes, &error)) << error.ToString();
    const LoadedRoll loaded = Load(bytes);
    ASSERT_NE(loaded.record, nullptr);
    const app::rfl::StaffRollParam& roll = *loaded.record;
    EXPECT_FLOAT_EQ(roll.bgm_total_seconds, 150.0f);
    EXPECT_EQ(roll.bgm_fade_in_frame, 60);
    EXPECT_EQ(roll.bgm_fade_out_frame, 0) << "a timing left out is 0";
    EXPECT_EQ(roll.show_1st_bg_fade_in_diff_frame, -60);
    EXPECT_EQ(roll.last_fade_out_frame, 90);
    EXPECT_EQ(roll.staff_name_disp_end_before_bg_id, 33);
    EXPECT_EQ(roll.staff_name_disp_start_offset_frame, -70000);
    ASSERT_EQ(roll.staffs.Count(), 3u);
    EXPECT_STREQ(roll.staffs.Data()[0].name_0.GetCString(), "staffroll_music");
    EXPECT_STREQ(roll.staffs.Data()[0].name_1.GetCString(), "The sound team");
    EXPECT_FLOAT_EQ(roll.staffs.Data()[0].space_offset_size, 20.0f);
    EXPECT_EQ(roll.staffs.Data()[1].name_0.GetRawText(), nullptr) << "an empty line keeps null texts";
    EXPECT_STREQ(roll.staffs.Data()[2].name_0.GetCString(), "#end");
    ASSERT_EQ(roll.background_images.Count(), 2u);
    EXPECT_EQ(roll.background_images.Data()[1], 33);
    ASSERT_EQ(roll.left_character_names.Count(), 2u);
    EXPECT_STREQ(roll.left_character_names.Data()[1].GetCString(), "chara_portrait_02");
    ASSERT_EQ(roll.right_character_names.Count(), 1u);
    EXPECT_FALSE(roll.right_character_names.Data()[0].OwnsText()) << "the file's text is borrowed";
    // Every list and text lies inside the file.
    const auto* begin = reinterpret_cast<const uint8_t*>(loaded.file.data());
    const uint8_t* end = begin + bytes.size();
    for (const void* at : {static_cast<const void*>(roll.staffs.Data()), static_cast<const void*>(roll.background_images.Data()),
                           static_cast<const void*>(roll.left_character_names.Data()[0].GetCString())}) {
        EXPECT_GE(static_cast<const uint8_t*>(at), begin);
        EXPECT_LT(static_cast<const uint8_t*>(at), end);
    }
}

TEST(StaffRollSourceTest, ARollWithoutListsHasEmptyOnes) {
    pactool::Bytes bytes;
    SourceError error;
    ASSERT_TRUE(Convert("bgm_total_seconds: 10\n", &bytes, &error)) << error.ToString();
    const LoadedRoll loaded = Load(bytes);
    ASSERT_NE(loaded.record, nullptr);
    EXPECT_EQ(loaded.record->staffs.Count(), 0u);
    EXPECT_EQ(loaded.record->background_images.Count(), 0u);
}

TEST(StaffRollSourceTest, FaultsNameTheirLine) {
    struct Case {
        const char* what;
        std::string text;
        int line;
    };
    const std::vector<Case> cases = {
        {"no music length", "bgm_fade_in_frame: 3\n", 1},
        {"a misspelt key", "bgm_total_seconds: 1\nbgm_fade_in_frames: 3\n", 2},
        {"a frame count out of its range", "bgm_total_seconds: 1\nbgm_fade_in_frame: 70000\n", 2},
        {"a negative music length", "bgm_total_seconds: -1\n", 1},
        {"lines that are not a list", "bgm_total_seconds: 1\nstaffs: 3\n", 2},
        {"a line that is not a map", "bgm_total_seconds: 1\nstaffs:\n  - just text\n", 3},
        {"a misspelt line key", "bgm_total_seconds: 1\nstaffs:\n  - {uper: a}\n", 3},
        {"a background id that is no stage", "bgm_total_seconds: 1\nbackground_images: [1, 120]\n", 2},
    };
    for (const Case& c : cases) {
        pactool::Bytes bytes;
        SourceError error;
        EXPECT_FALSE(Convert(c.text, &bytes, &error)) << c.what;
        EXPECT_EQ(error.line, c.line) << c.what << ": " << error.ToString();
        EXPECT_TRUE(bytes.empty()) << c.what;
    }
}

}  // namespace
}  // namespace game_data

// The pad tab's layout choice: read from and stored into four bits of the main save record's
// option word (the bits the match's pad input reads), written only when it changed.
#include "src/overlay/mydata/key_config_pad_preset.h"

#include <gtest/gtest.h>

#include <cstring>

#include "src/game/state/save_blocks.h"

namespace {

using app::ui::MydataOptionTab::KeyConfigPadPreset;

uint32_t OptionWord(const SaveMainBlock& record) {
    uint32_t word = 0;
    for (int i = 3; i >= 0; --i) word = (word << 8) | record.options[i];
    return word;
}

void SetOptionWord(SaveMainBlock* record, uint32_t word) {
    for (uint32_t i = 0; i < 4; ++i) record->options[i] = static_cast<uint8_t>(word >> (8 * i));
}

// A main record whose other option bits are all set, so that a stray write shows.
SaveMainBlock RecordWithPreset(uint32_t field) {
    SaveMainBlock record{};
    SetOptionWord(&record, ~(0xFu << 13) | (field << 13));
    return record;
}

int g_writes = 0;
bool CountWrite(SaveMainBlock*) { return ++g_writes > 0; }
bool FailWrite(SaveMainBlock*) {
    ++g_writes;
    return false;
}

TEST(KeyConfigPadPresetTest, TheRowShowsTheStoredLayout) {
    const struct {
        uint32_t field;
        uint32_t row;
    } cases[] = {{0, 9}, {1, 10}, {8, 17}, {9, 9}, {15, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(KeyConfigPadPreset::RowValueOf(RecordWithPreset(c.field)), c.row);
    }
}

TEST(KeyConfigPadPresetTest, EachRowValueNamesItsTextAndPicture) {
    const struct {
        uint32_t row;
        uint32_t text;
        const char* animation;
    } cases[] = {{9, 0, "normalA"}, {10, 1, "normalB"}, {13, 4, "tableA"}, {17, 8, "katate"},
                 {18, 0, "normalA"}, {3, 0, "normalA"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(KeyConfigPadPreset::TextIndexOf(c.row), c.text);
        EXPECT_STREQ(KeyConfigPadPreset::AnimationOf(c.row), c.animation);
    }
}

TEST(KeyConfigPadPresetTest, SaveWritesTheRecordOnlyWhenTheLayoutChanged) {
    SaveMainBlock record = RecordWithPreset(2);
    const uint32_t before = OptionWord(record);
    g_writes = 0;
    EXPECT_TRUE(KeyConfigPadPreset::Save(11, &record, &CountWrite));
    EXPECT_EQ(g_writes, 0);

    EXPECT_TRUE(KeyConfigPadPreset::Save(17, &record, &CountWrite));
    EXPECT_EQ(g_writes, 1);
    EXPECT_EQ(KeyConfigPadPreset::GetStoredPreset(record), 8u);
    // Only the four layout bits changed.
    EXPECT_EQ(OptionWord(record) ^ before, (8u ^ 2u) << 13);
}

TEST(KeyConfigPadPresetTest, AFailedWriteKeepsTheOldLayoutInTheRecord) {
    SaveMainBlock record = RecordWithPreset(3);
    SaveMainBlock copy = record;
    g_writes = 0;
    EXPECT_FALSE(KeyConfigPadPreset::Save(9, &record, &FailWrite));
    EXPECT_EQ(g_writes, 1);
    EXPECT_EQ(std::memcmp(&record, &copy, sizeof record), 0);
    // No layout has the value: nothing is written.
    EXPECT_FALSE(KeyConfigPadPreset::Save(18, &record, &CountWrite));
    EXPECT_EQ(g_writes, 1);
}

}  // namespace

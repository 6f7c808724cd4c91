#include "src/ui/gamesetting/option_lists.h"

#include <gtest/gtest.h>

#include <set>

#include "src/game/state/game_state.h"
#include "src/game/state/save_blocks.h"

namespace app::ui::PreGameSetting {
namespace {

std::set<uint32_t> gUnlockedBits;
bool Unlocked(uint32_t bit) { return gUnlockedBits.count(bit) != 0; }
bool EveryTune(uint32_t /*index*/) { return true; }

OptionLists Lists(int32_t gameKind, uint8_t blobUnlocks = 0, uint8_t fourBlockUnlocks = 0) {
    OptionListSources sources;
    sources.gameKind = gameKind;
    sources.blobSkinUnlocks = blobUnlocks;
    sources.fourBlockSkinUnlocks = fourBlockUnlocks;
    sources.unlocked = &Unlocked;
    sources.contentUnlocked = &EveryTune;
    OptionLists lists;
    BuildOptionLists(sources, &lists);
    return lists;
}

GameKindSelection Fresh(int32_t gameKind) {
    GameKindSelection record;
    InitGameKindSelection(&record, gameKind);
    return record;
}

class OptionListsTest : public ::testing::Test {
protected:
    void SetUp() override {
        gUnlockedBits.clear();
        GameState::Reset();
    }
};

TEST(OptionRowsTest, GameKindAndContextChooseTheRows) {
    EXPECT_EQ(ChooseOptionRows(1, 0), (OptionRows{0, 1, 2, 3, 4}));
    EXPECT_EQ(ChooseOptionRows(2, 0), (OptionRows{1, 2, 3, 4, kNoCategory}));
    EXPECT_EQ(ChooseOptionRows(0, 0), (OptionRows{1, 3, 4, kNoCategory, kNoCategory}));
    EXPECT_EQ(ChooseOptionRows(12, 0), (OptionRows{2, 3, 4, kNoCategory, kNoCategory}));
    EXPECT_EQ(ChooseOptionRows(1, 4), (OptionRows{1, 2, 4, kNoCategory, kNoCategory}));
}

TEST_F(OptionListsTest, LockedBackgroundsAreLeftOutAndIndexesShift) {
    const OptionLists locked = Lists(1);
    EXPECT_EQ(locked.backgrounds.size(), 42u - 22u);
    EXPECT_EQ(locked.backgrounds.front(), 4u) << "stage 3 waits for unlock bit 30";
    gUnlockedBits = {30};
    const OptionLists opened = Lists(1);
    EXPECT_EQ(opened.backgrounds.front(), 3u);
    EXPECT_EQ(OptionListIndexOf(opened, kCategoryBackground, 4), OptionListIndexOf(locked, kCategoryBackground, 4) + 1);
    EXPECT_FALSE(IsStageBackgroundUnlocked(42, &Unlocked));
    EXPECT_FALSE(IsStageBackgroundUnlocked(-1, &Unlocked));
}

TEST_F(OptionListsTest, StoredStageSurvivesWhenTheListShifts) {
    GameKindSelection record = Fresh(1);
    const OptionLists before = Lists(1);
    OptionIndices indices;
    LoadOptionIndices(record, 1, before, &indices);
    indices.index[kCategoryBackground] = OptionListIndexOf(before, kCategoryBackground, 20);
    StoreOptionIndices(before, indices, &record);
    EXPECT_EQ(record.defaultStage, 20);
    gUnlockedBits = {30, 35, 25};
    const OptionLists after = Lists(1);
    LoadOptionIndices(record, 1, after, &indices);
    EXPECT_EQ(OptionListValueAt(after, kCategoryBackground, indices.index[kCategoryBackground]), 20);
}

TEST_F(OptionListsTest, SkinsLockedBySaveBitsAreLeftOutAndAStoredLockedSkinFallsBackToTheFirst) {
    const OptionLists lists = Lists(1, 0x01, 0x00);
    EXPECT_EQ(lists.blobSkins, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 12, 13, 14, 15, 16}));
    EXPECT_EQ(lists.fourBlockSkins.size(), 16u - 7u);
    GameKindSelection record = Fresh(1);
    record.reserved4 = 7;  // a locked blob skin
    record.reserved8 = 40; // an optional four-block skin the catalogue does not hold
    OptionIndices indices;
    LoadOptionIndices(record, 1, lists, &indices);
    EXPECT_EQ(indices.index[kCategoryBlobSkin], 0);
    EXPECT_EQ(indices.index[kCategoryFourBlockSkin], 0);
}

TEST_F(OptionListsTest, RandomChoicesKeepTheirLastPickAndClearTheValue) {
    const OptionLists lists = Lists(1);
    GameKindSelection record = Fresh(1);
    OptionIndices indices;
    LoadOptionIndices(record, 1, lists, &indices);
    indices.index[kCategoryBackground] = kRandomIndex;
    indices.pick[kCategoryBackground] = 9;
    indices.index[kCategoryBlobSkin] = kRandomIndex;
    indices.pick[kCategoryBlobSkin] = 3;
    StoreOptionIndices(lists, indices, &record);
    EXPECT_EQ(record.stageChoice & 0x3, 0x3);
    EXPECT_EQ(record.defaultStage, 0xFFFF);
    EXPECT_EQ(record.chosenStage, 9);
    EXPECT_EQ(record.reserved4, 0xFFFF);
    EXPECT_EQ(record.chosenGumoSkin, 3);
    OptionIndices loaded;
    LoadOptionIndices(record, 1, lists, &loaded);
    EXPECT_EQ(loaded.index[kCategoryBackground], kRandomIndex);
    EXPECT_EQ(loaded.pick[kCategoryBackground], 9);
    indices.index[kCategoryBlobSkin] = 2;
    StoreOptionIndices(lists, indices, &record);
    EXPECT_EQ(record.stageChoice & 0x2, 0);
    EXPECT_EQ(record.reserved4, 2);
    EXPECT_EQ(record.chosenGumoSkin, 0xFFFF);
}

TEST_F(OptionListsTest, SilenceIsStoredAsNoTuneAndStartsNoTuneNextTime) {
    const OptionLists lists = Lists(1);
    GameKindSelection record = Fresh(1);
    OptionIndices indices;
    LoadOptionIndices(record, 1, lists, &indices);
    const PresentationTune first = ChoosePresentationTune(record, 1, lists, -1);
    EXPECT_GE(first.characterId, 0) << "a new record starts the kind's tune";
    indices.index[kCategoryMusic] = 0;
    StoreOptionIndices(lists, indices, &record);
    EXPECT_EQ(record.byte20, 0);
    EXPECT_EQ(static_cast<int32_t>(record.defaultBgm), -1);
    const PresentationTune next = ChoosePresentationTune(record, 1, lists, -1);
    EXPECT_EQ(next.characterId, -1);
    EXPECT_EQ(next.musicIndex, 0);
    OptionIndices loaded;
    LoadOptionIndices(record, 1, lists, &loaded);
    EXPECT_EQ(loaded.index[kCategoryMusic], 0);
}

TEST_F(OptionListsTest, RandomMusicIsTheLastEntryAndKeepsItsPick) {
    const OptionLists lists = Lists(1);
    ASSERT_EQ(lists.music.back(), kMusicRandomEntry);
    GameKindSelection record = Fresh(1);
    OptionIndices indices;
    LoadOptionIndices(record, 1, lists, &indices);
    indices.index[kCategoryMusic] = static_cast<int32_t>(lists.music.size()) - 1;
    indices.pick[kCategoryMusic] = 5;
    StoreOptionIndices(lists, indices, &record);
    EXPECT_NE(record.stageChoice & 0x8, 0);
    EXPECT_EQ(record.chosenBgm, 5);
    EXPECT_EQ(record.byte20, 1);
    OptionIndices loaded;
    LoadOptionIndices(record, 1, lists, &loaded);
    EXPECT_EQ(loaded.index[kCategoryMusic], indices.index[kCategoryMusic]);
    EXPECT_EQ(loaded.pick[kCategoryMusic], 5);
}

TEST_F(OptionListsTest, StepsPassOverOptionalSkinsAndWrapThroughRandom) {
    OptionLists lists = Lists(1, 0x7F, 0x7F);
    lists.blobSkins.push_back(17);  // an optional skin
    const int32_t last = static_cast<int32_t>(lists.blobSkins.size()) - 2;
    EXPECT_EQ(StepOptionIndex(lists, kCategoryBlobSkin, last, true, false), kRandomIndex);
    EXPECT_EQ(StepOptionIndex(lists, kCategoryBlobSkin, kRandomIndex, true, false), 0);
    EXPECT_EQ(StepOptionIndex(lists, kCategoryBlobSkin, kRandomIndex, false, false), last);
    const int32_t lastStage = static_cast<int32_t>(lists.backgrounds.size()) - 1;
    EXPECT_EQ(StepOptionIndex(lists, kCategoryBackground, lastStage, true, false), kRandomIndex);
    EXPECT_EQ(StepOptionIndex(lists, kCategoryBackground, kRandomIndex, false, false), lastStage);
    const int32_t lastTune = static_cast<int32_t>(lists.music.size()) - 1;
    EXPECT_EQ(StepOptionIndex(lists, kCategoryMusic, lastTune, true, false), 0);
    EXPECT_EQ(StepOptionIndex(lists, kCategoryMusic, 0, true, true), 1);
    EXPECT_EQ(StepOptionIndex(lists, kCategoryMusic, 1, true, true), 0);
    EXPECT_EQ(StepOptionIndex(lists, kCategorySwitch, 1, false, false), 0);
}

TEST_F(OptionListsTest, TwoStateMusicKindsOfferTheirOwnTuneOrSilence) {
    EXPECT_EQ(Lists(0).music, (std::vector<uint32_t>{0, 12}));
    EXPECT_EQ(Lists(2).music, (std::vector<uint32_t>{0, 6}));
    EXPECT_EQ(Lists(3).music, (std::vector<uint32_t>{0, 8}));
    std::string scratch;
    EXPECT_STREQ(GetOptionValueText(kCategoryMusic, 1, 2, &scratch).key, "gamesettings_select04");
    EXPECT_STREQ(GetOptionValueText(kCategoryMusic, 0, 2, &scratch).key, "gamesettings_select05");
}

TEST(OptionTextTest, ValuesReadTheirKeys) {
    std::string scratch;
    EXPECT_STREQ(GetOptionValueText(kCategoryBackground, 5, 1, &scratch).key, "stage02");
    EXPECT_STREQ(GetOptionValueText(kCategoryBackground, kRandomIndex, 1, &scratch).key, "mydata_random");
    EXPECT_STREQ(GetOptionValueText(kCategoryBlobSkin, 0, 1, &scratch).key, "gumoskin_name16");
    EXPECT_STREQ(GetOptionValueText(kCategoryBlobSkin, 15, 1, &scratch).key, "gumoskin_name15");
    EXPECT_STREQ(GetOptionValueText(kCategoryBlobSkin, 16, 1, &scratch).key, "gumoskin_name14");
    EXPECT_STREQ(GetOptionValueText(kCategoryBlobSkin, 40, 1, &scratch).key, "");
    EXPECT_STREQ(GetOptionValueText(kCategoryFourBlockSkin, 15, 1, &scratch).key, "kloskin_name15");
    EXPECT_STREQ(GetOptionValueText(kCategoryMusic, 44, 1, &scratch).key, "mydata_random");
    EXPECT_STREQ(GetOptionValueText(kCategorySwitch, 2, 1, &scratch).key, "gamesettings_select00");
    const ValueText tune = GetOptionValueText(kCategoryMusic, 3, 1, &scratch);
    EXPECT_TRUE(tune.isNumber);
    EXPECT_EQ(tune.number, GetCharacterIdAt(3) + 1);
}

// The options page shows each row by the value at its position: the switch's position is its
// value, so a stored sound switch reads its own word.
TEST_F(OptionListsTest, TheSoundSwitchShowsTheValueItWasLoadedWith) {
    const struct {
        uint8_t stored;
        const char* key;
    } kCases[] = {{0, "gamesettings_select05"}, {1, "gamesettings_select04"}, {2, "gamesettings_select00"}};
    const OptionLists lists = Lists(1);
    std::string scratch;
    for (const auto& c : kCases) {
        GameKindSelection record = Fresh(1);
        record.matchSoundOn = c.stored;
        OptionIndices indices;
        LoadOptionIndices(record, 1, lists, &indices);
        const int32_t value = OptionListValueAt(lists, kCategorySwitch, indices.index[kCategorySwitch]);
        EXPECT_STREQ(GetOptionValueText(kCategorySwitch, value, 1, &scratch).key, c.key) << int{c.stored};
    }
}

TEST_F(OptionListsTest, KindsWithoutARecordHaveNone) {
    for (int32_t kind : {6, 7, 8, -1, 15}) EXPECT_EQ(GetRuleSettingsOfGameKind(kind), nullptr) << kind;
    EXPECT_EQ(GetRuleSettingsOfGameKind(1), &GetPrimarySaveMain()->selections[0]);
    EXPECT_EQ(GetRuleSettingsOfGameKind(9), &GetPrimarySaveMain()->selections[2]);
    EXPECT_EQ(GetRuleSettingsOfGameKind(14), &GetPrimarySaveMain()->selections[11]);
}

}  // namespace
}  // namespace app::ui::PreGameSetting

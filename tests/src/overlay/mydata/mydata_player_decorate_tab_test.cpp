// The decoration tab: what it reads of the shown record, how a save spreads over the fourteen
// per-game-kind records (some keep their own stage or music), and the music heard for a listen.
#include "src/overlay/mydata/mydata_player_decorate_tab.h"

#include <gtest/gtest.h>

#include "src/game/state/save_blocks.h"
#include "tests/src/overlay/mydata/profile_test_store.h"

namespace app::ui::MydataPlayerTab {
namespace {

using profile_test::FakeProfileStore;
using profile_test::RecordingView;
using Deco = MydataPlayer_DecorateTab;

// Record byte 74 bit 1: the records were put to their defaults once.
constexpr size_t kDecoMark = 2;
constexpr uint8_t kStageRandomBit = 1;

class DecorateTabTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (uint32_t i = 0; i < SaveMainBlock::kSelectionCount; ++i) {
            InitGameKindSelection(&store_.main.selections[i], 1);
        }
        store_.main.options[kDecoMark] |= 0x02;
    }
    Deco& Open() {
        tab_ = std::make_unique<Deco>(screen_, view_, store_);
        tab_->Enter();
        screen_.tabRow = false;
        tab_->Focus();
        return *tab_;
    }
    void StepTo(int32_t row, int32_t value) {
        ASSERT_TRUE(tab_->SetCursor(row));
        for (int i = 0; i < 60 && tab_->GetRow(row).value != value; ++i) {
            tab_->Update(true, false);
            tab_->Update(false, false);
        }
        ASSERT_EQ(tab_->GetRow(row).value, value);
    }
    GameKindSelection& Record(uint32_t index) { return store_.main.selections[index]; }

    ProfileScreenState screen_;
    RecordingView view_;
    FakeProfileStore store_;
    std::unique_ptr<Deco> tab_;
};

TEST_F(DecorateTabTest, ARandomStageIsSavedWhereRecordsDoNotKeepTheirOwn) {
    Deco& tab = Open();
    StepTo(Deco::kStageRow, Deco::kRandomStage);
    ASSERT_TRUE(tab.CommitValues());
    for (const uint32_t index : {0u, 2u, 3u, 4u, 5u, 12u, 13u}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(Record(index).defaultStage, 0xFFFF);
        EXPECT_EQ(Record(index).stageChoice & kStageRandomBit, kStageRandomBit);
    }
    for (const auto& [index, kind] : {std::pair{1u, 2}, std::pair{6u, 0}, std::pair{7u, 11}, std::pair{11u, 14}}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(Record(index).defaultStage, static_cast<uint16_t>(GameKindToDefaultStage(kind)));
        EXPECT_EQ(Record(index).stageChoice & kStageRandomBit, 0);
    }
    EXPECT_EQ(Record(0).chosenStage, 0xFFFF);
    EXPECT_EQ(store_.mainWrites, 1);
}

TEST_F(DecorateTabTest, MusicOffIsSavedEverywhere) {
    Deco& tab = Open();
    StepTo(Deco::kMusicRow, Deco::kMusicOff);
    ASSERT_TRUE(tab.CommitValues());
    for (uint32_t index = 0; index < Deco::kRecordCount; ++index) EXPECT_EQ(Record(index).byte20, 0) << index;
    StepTo(Deco::kMusicRow, 5);
    ASSERT_TRUE(tab.CommitValues());
    EXPECT_EQ(Record(0).defaultBgm, 6u);
    EXPECT_EQ(Record(1).defaultBgm, static_cast<uint32_t>(GameKindToDefaultBgm(2))) << "record 1 keeps its own tune";
    EXPECT_EQ(Record(1).byte20, 1);
}

TEST_F(DecorateTabTest, StoredValuesThatCannotBeShownReadAsRandomOrTheFirstTrack) {
    GameKindSelection& shown = Record(Deco::kShownRecord);
    shown.defaultStage = 2;  // no entry of the table
    shown.defaultBgm = 25;   // entry 21, locked below
    shown.byte20 = 1;
    store_.lockedMusic = {21};
    shown.reserved4 = 40;    // past the blob skins
    Deco& tab = Open();
    EXPECT_EQ(tab.GetRow(Deco::kStageRow).value, Deco::kRandomStage);
    EXPECT_EQ(tab.GetRow(Deco::kMusicRow).value, 1);
    EXPECT_EQ(tab.GetRow(Deco::kBlobSkinRow).value, 0);
    EXPECT_EQ(view_.texts["sysf_value_Decorate_0"], "mydata_random");
}

TEST_F(DecorateTabTest, SkinsAreStoredWithRandomAsMinusOne) {
    EXPECT_EQ(Deco::StoredSkin(17, Deco::kRandomBlobSkin), -1);
    EXPECT_EQ(Deco::StoredSkin(3, Deco::kRandomBlobSkin), 3);
    EXPECT_EQ(Deco::SkinValue(-1, Deco::kRandomFourBlockSkin), 16);
    EXPECT_EQ(Deco::SkinValue(16, Deco::kRandomFourBlockSkin), 0);
    EXPECT_STREQ(Deco::BlobSkinNameKey(0), "gumoskin_name16");
    EXPECT_STREQ(Deco::BlobSkinNameKey(15), "gumoskin_name15");
    EXPECT_STREQ(Deco::BlobSkinNameKey(16), "gumoskin_name14");
    Deco& tab = Open();
    StepTo(Deco::kBlobSkinRow, Deco::kRandomBlobSkin);
    ASSERT_TRUE(tab.CommitValues());
    EXPECT_EQ(static_cast<int16_t>(Record(4).reserved4), -1);
    EXPECT_EQ(Record(4).stageChoice & 0x02, 0x02);
}

TEST_F(DecorateTabTest, SkinsNotBoughtAndLockedStagesArePassedOver) {
    store_.lockedStages = {1};
    Deco& tab = Open();
    StepTo(Deco::kBlobSkinRow, 4);
    tab.Update(true, false);
    EXPECT_EQ(tab.GetRow(Deco::kBlobSkinRow).value, 12);
    StepTo(Deco::kStageRow, 0);
    tab.Update(false, false);
    tab.Update(true, false);
    EXPECT_EQ(tab.GetRow(Deco::kStageRow).value, 2) << "entry 1 is locked";
}

// The track heard for a listen comes from inside the music table only.
TEST_F(DecorateTabTest, DecidingOnTheMusicRowPlaysItsTrack) {
    store_.lockedMusic = {22};
    Deco& tab = Open();
    struct Case {
        int32_t value;
        int32_t cue;
    };
    for (const Case& test : {Case{Deco::kMusicOff, -1}, Case{Deco::kRandomMusic, 50}, Case{5, 6}}) {
        StepTo(Deco::kMusicRow, test.value);
        tab.OnAction(0);
        ASSERT_FALSE(store_.previews.empty());
        EXPECT_EQ(store_.previews.back(), test.cue) << test.value;
    }
    EXPECT_EQ(store_.fades, 1) << "entering the rows fades the menu music";
    screen_.tabRow = true;
    tab.Unfocus();
    EXPECT_EQ(store_.menuMusic, 1);
}

TEST_F(DecorateTabTest, OkAfterAChangeAsksFirst) {
    Deco& tab = Open();
    StepTo(Deco::kSwitchRow, 1);
    ASSERT_TRUE(tab.SetCursor(tab.GetOkItem()));
    tab.OnAction(0);
    EXPECT_EQ(screen_.pendingPopup, kProfileDecorateConfirm);
    EXPECT_EQ(store_.mainWrites, 0);
}

TEST_F(DecorateTabTest, TheFirstVisitPutsEveryRecordToItsDefaults) {
    store_.main.options[kDecoMark] = 0;
    for (uint32_t i = 0; i < SaveMainBlock::kSelectionCount; ++i) Record(i).defaultStage = 9;
    Open();
    EXPECT_EQ(store_.main.options[kDecoMark] & 0x02, 0x02);
    EXPECT_EQ(store_.mainWrites, 1);
    EXPECT_EQ(Record(6).defaultStage, static_cast<uint16_t>(GameKindToDefaultStage(0)));
    EXPECT_EQ(Record(2).defaultStage, static_cast<uint16_t>(GameKindToDefaultStage(7)));
    tab_.reset();
    Open();
    EXPECT_EQ(store_.mainWrites, 1) << "only once";
}


// The preview shows the cell of each previewed row's value: the stage, blob look and block
// look of the record as the tab opens, then each step; the music and the switch have none.
TEST_F(DecorateTabTest, ThePreviewFollowsTheStageAndTheLooks) {
    Record(Deco::kShownRecord).reserved4 = 3;
    Open();
    EXPECT_TRUE(view_.shownLayers.count("mydeco_thumbnail"));
    EXPECT_EQ(view_.patterns["pattern_bg"], tab_->GetRow(Deco::kStageRow).value);
    EXPECT_EQ(view_.patterns["pattern_gumo"], 3);
    EXPECT_EQ(view_.patterns["pattern_klot"], 0);
    StepTo(Deco::kStageRow, Deco::kRandomStage);
    EXPECT_EQ(view_.patterns["pattern_bg"], Deco::kRandomStage);
    StepTo(Deco::kFourBlockSkinRow, 2);
    EXPECT_EQ(view_.patterns["pattern_klot"], 2);
    StepTo(Deco::kMusicRow, 5);
    EXPECT_EQ(view_.patterns.size(), 3u);
    tab_->Leave();
    EXPECT_FALSE(view_.shownLayers.count("mydeco_thumbnail"));
}

}  // namespace
}  // namespace app::ui::MydataPlayerTab

// The character and region tab: the character entries and their locks, the region values as
// they are stored, named and stepped through in the build region's order.
#include "src/overlay/mydata/mydata_player_chara_tab.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/src/overlay/mydata/profile_test_store.h"

namespace app::ui::MydataPlayerTab {
namespace {

using profile_test::FakeProfileStore;
using profile_test::RecordingView;
using Tab = MydataPlayer_CharaTab;

// Record byte 72 the character's code, byte 73 bit 0 the region mark, the word at byte 80 bit
// 18 the variant flag.
constexpr size_t kCode = 0;
constexpr size_t kRegionMark = 1;
constexpr size_t kVariantByte = 8 + 2;
constexpr uint8_t kVariantBit = 1u << 2;

class CharaTabTest : public ::testing::Test {
protected:
    void SetUp() override { tab_.Enter(); }
    void EnterRows(int32_t row) {
        screen_.tabRow = false;
        tab_.Focus();
        ASSERT_TRUE(tab_.SetCursor(row));
    }
    void Tap(bool right) {
        tab_.Update(right, !right);
        tab_.Update(false, false);
    }
    void Reload() {
        screen_.tabRow = true;
        tab_.Unfocus();
    }
    ProfileScreenState screen_;
    RecordingView view_;
    FakeProfileStore store_;
    Tab tab_{screen_, view_, store_};
};

TEST(CharaTabTables, EntriesMapToCodesWithOneVariant) {
    EXPECT_EQ(Tab::EntryOf(41).code, 0);
    EXPECT_EQ(Tab::EntryOf(66).code, 25);
    EXPECT_FALSE(Tab::EntryOf(66).variant);
    EXPECT_EQ(Tab::EntryOf(67).code, 25);
    EXPECT_TRUE(Tab::EntryOf(67).variant);
    EXPECT_EQ(Tab::EntryOf(68).code, 26);
    EXPECT_EQ(Tab::EntryOf(81).code, 39);
}

TEST(CharaTabTables, RegionCodesAndValuesMapBothWays) {
    struct Case {
        int32_t code;
        int32_t value;
    };
    for (const Case& test : {Case{0, 0}, Case{1, 1}, Case{47, 47}, Case{99, 99}, Case{100, 182}, Case{101, 100},
                             Case{182, 181}}) {
        SCOPED_TRACE(test.code);
        EXPECT_EQ(Tab::RegionValueOfCode(test.code), test.value);
        EXPECT_EQ(Tab::RegionCodeOfValue(test.value), test.code);
    }
    EXPECT_EQ(Tab::RegionValueOfCode(183), 0) << "a code past the list reads as no region";
    EXPECT_EQ(Tab::RegionValueOfCode(255), 0);
    EXPECT_EQ(Tab::RegionCodeOfValue(183), 0);
}

TEST(CharaTabTables, RegionNamesFollowTheirValues) {
    struct Case {
        int32_t value;
        int32_t name;
    };
    for (const Case& test : {Case{0, 182}, Case{1, 0}, Case{2, 1}, Case{99, 98}, Case{100, 100}, Case{181, 181},
                             Case{182, 99}, Case{183, 0}}) {
        SCOPED_TRACE(test.value);
        EXPECT_EQ(Tab::RegionNameIndex(test.value), test.name);
    }
}

TEST(CharaTabTables, EveryOrderHoldsEachRegionOnce) {
    for (const int32_t region : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(region);
        auto order = Tab::RegionOrder(region);
        EXPECT_EQ(order.front(), 0);
        std::sort(order.begin(), order.end());
        for (int32_t i = 0; i < Tab::kRegionValueCount; ++i) ASSERT_EQ(order[static_cast<size_t>(i)], i);
    }
    const auto asia = Tab::RegionOrder(4);
    EXPECT_EQ(asia[1], 166);
    EXPECT_EQ(asia.back(), 47);
    const auto home = Tab::RegionOrder(1);
    EXPECT_EQ(home[100], 182) << "the value shown for code 100 comes after 99";
    EXPECT_EQ(home.back(), 181);
}

TEST_F(CharaTabTest, LockedCharactersArePassedOverBothWays) {
    // Entries 21, 22, 23 (values 62 to 64) and 25 to 28 (66 to 69) are locked.
    store_.main.options[kCode] = 20;
    Reload();
    EnterRows(Tab::kCharacterRow);
    ASSERT_EQ(tab_.GetRow(0).value, 61);
    Tap(true);
    EXPECT_EQ(tab_.GetRow(0).value, 65);
    Tap(true);
    EXPECT_EQ(tab_.GetRow(0).value, 70);
    Tap(false);
    EXPECT_EQ(tab_.GetRow(0).value, 65);
    Tap(false);
    EXPECT_EQ(tab_.GetRow(0).value, 61);
    store_.unlocked = {7};
    Tap(true);
    Tap(true);
    EXPECT_EQ(tab_.GetRow(0).value, 67) << "the variant opens with bit 7 alone";
}

TEST_F(CharaTabTest, TheCharacterRowWrapsFromTheLastToTheFirst) {
    store_.main.options[kCode] = 39;
    Reload();
    EnterRows(Tab::kCharacterRow);
    ASSERT_EQ(tab_.GetRow(0).value, 81);
    Tap(true);
    EXPECT_EQ(tab_.GetRow(0).value, 41);
    Tap(false);
    EXPECT_EQ(tab_.GetRow(0).value, 81);
}

TEST_F(CharaTabTest, TheVariantIsReadAndWrittenWithItsCode) {
    store_.main.options[kCode] = 25;
    store_.main.options[kVariantByte] = kVariantBit;
    Reload();
    EXPECT_EQ(tab_.GetRow(0).value, 67);
    EXPECT_EQ(view_.texts["sysf_value_Chara_0"], "chara_name_25");
    store_.unlocked = {7, 11};
    EnterRows(Tab::kCharacterRow);
    Tap(true);
    ASSERT_EQ(tab_.GetRow(0).value, 68);
    ASSERT_TRUE(tab_.CommitValues());
    EXPECT_EQ(store_.main.options[kCode], 26);
    EXPECT_EQ(store_.main.options[kVariantByte] & kVariantBit, 0);
    EXPECT_EQ(store_.mainWrites, 1);
    EXPECT_EQ(store_.networkWrites, 1);
}

TEST_F(CharaTabTest, ACharacterOfNoEntryShowsTheFirst) {
    store_.main.options[kCode] = 200;
    Reload();
    EXPECT_EQ(tab_.GetRow(0).value, 41);
}

TEST_F(CharaTabTest, RegionOneHundredIsShownLastAndStoredAsItWas) {
    store_.network.region[1] = 100;
    Reload();
    EXPECT_EQ(tab_.GetRow(Tab::kRegionRow).value, 182);
    EXPECT_EQ(view_.texts["sysf_value_Chara_1"], "region_name99");
    EnterRows(Tab::kRegionRow);
    Tap(true);
    Tap(false);
    ASSERT_TRUE(tab_.CommitValues());
    EXPECT_EQ(store_.network.region[0], 0);
    EXPECT_EQ(store_.network.region[1], 100);
    Tap(true);
    ASSERT_EQ(tab_.GetRow(Tab::kRegionRow).value, 100);
    ASSERT_TRUE(tab_.CommitValues());
    EXPECT_EQ(store_.network.region[1], 101) << "value 100 is stored as code 101";
    EXPECT_EQ(store_.main.options[kRegionMark] & 1, 1);
}

TEST_F(CharaTabTest, AHomeRegionCodeGoesIntoTheFirstByte) {
    EnterRows(Tab::kRegionRow);
    Tap(true);
    ASSERT_EQ(tab_.GetRow(Tab::kRegionRow).value, 1);
    store_.network.region[1] = 120;
    ASSERT_TRUE(tab_.CommitValues());
    EXPECT_EQ(store_.network.region[0], 1);
    EXPECT_EQ(store_.network.region[1], 0);
}

TEST_F(CharaTabTest, WesternBuildsStepFromNoRegionToTheFirstForeignOne) {
    store_.region = 2;
    EnterRows(Tab::kRegionRow);
    Tap(true);
    EXPECT_EQ(tab_.GetRow(Tab::kRegionRow).value, 48);
    Tap(false);
    Tap(false);
    EXPECT_EQ(tab_.GetRow(Tab::kRegionRow).value, 47) << "left from no region wraps to the last";
    Tap(true);
    EXPECT_EQ(tab_.GetRow(Tab::kRegionRow).value, 0) << "right from the last wraps on a fresh press";
    // Held onto the last, it stops there.
    Tap(false);
    Tap(false);
    ASSERT_EQ(tab_.GetRow(Tab::kRegionRow).value, 46);
    for (int frame = 0; frame < 3; ++frame) tab_.Update(true, false);
    EXPECT_EQ(tab_.GetRow(Tab::kRegionRow).value, 47);
    EXPECT_TRUE(screen_.clamp);
}

TEST_F(CharaTabTest, SavingNoRegionClearsTheNetworkSettingsAndKeepsTheMark) {
    for (uint32_t& value : store_.network.settingB) value = 9;
    store_.network.settingA[0] = 5;
    store_.network.region[0] = 12;
    store_.main.options[kRegionMark] = 1;
    Reload();
    EnterRows(Tab::kRegionRow);
    Tap(false);
    for (int step = 0; step < 11; ++step) Tap(false);
    ASSERT_EQ(tab_.GetRow(Tab::kRegionRow).value, 0);
    ASSERT_TRUE(tab_.CommitValues());
    for (const uint32_t value : store_.network.settingB) EXPECT_EQ(value, 0u);
    EXPECT_EQ(store_.network.settingA[0], 5u);
    EXPECT_EQ(store_.network.region[0], 0);
    EXPECT_EQ(store_.network.region[1], 0);
    EXPECT_EQ(store_.main.options[kRegionMark] & 1, 1) << "the mark is never cleared";
}

TEST_F(CharaTabTest, AFailedWriteLeavesBothRecordsAsTheyWere) {
    store_.main.options[kCode] = 3;
    store_.network.region[0] = 5;
    Reload();
    EnterRows(Tab::kCharacterRow);
    Tap(true);
    ASSERT_TRUE(tab_.SetCursor(Tab::kRegionRow));
    Tap(true);
    store_.writesSucceed = false;
    EXPECT_FALSE(tab_.CommitValues());
    EXPECT_EQ(store_.main.options[kCode], 3);
    EXPECT_EQ(store_.network.region[0], 5);
    EXPECT_EQ(store_.main.options[kRegionMark], 0);
    EXPECT_TRUE(screen_.saveFailed);
}


// The chosen character's picture takes the layout's place as the tab opens and after each step;
// one missing from the game keeps the picture shown before, and a tab that never found a
// picture keeps it hidden rather than show the placeholder.
TEST_F(CharaTabTest, ThePreviewShowsTheChosenCharacter) {
    constexpr const char* kPlaceholder = "uiMIRVEK_dummy_player_chr_img01";
    EXPECT_TRUE(view_.shownLayers.count("mychara_thumbnail"));
    EXPECT_EQ(view_.textures[kPlaceholder], "chara_portrait_00");
    EXPECT_TRUE(view_.shownCasts.count("dummy_chara_tex_l"));
    EnterRows(Tab::kCharacterRow);
    Tap(true);
    EXPECT_EQ(view_.textures[kPlaceholder], "chara_portrait_01");
    view_.missingTextures.insert("chara_portrait_02");
    Tap(true);
    EXPECT_EQ(view_.texts["sysf_value_Chara_0"], "chara_name_02");
    EXPECT_EQ(view_.textures[kPlaceholder], "chara_portrait_01");
    tab_.Leave();
    EXPECT_FALSE(view_.shownLayers.count("mychara_thumbnail"));

    RecordingView fresh;
    fresh.missingTextures.insert("chara_portrait_00");
    Tab blind{screen_, fresh, store_};
    blind.Enter();
    EXPECT_FALSE(fresh.shownCasts.count("dummy_chara_tex_l"));
    EXPECT_EQ(fresh.textures.count(kPlaceholder), 0u);
}

TEST(CharaTabTables, TheVariantShowsItsCharactersPicture) {
    EXPECT_EQ(Tab::PreviewTextureName(41), "chara_portrait_00");
    EXPECT_EQ(Tab::PreviewTextureName(67), "chara_portrait_25");
    EXPECT_EQ(Tab::PreviewTextureName(81), "chara_portrait_39");
}

}  // namespace
}  // namespace app::ui::MydataPlayerTab

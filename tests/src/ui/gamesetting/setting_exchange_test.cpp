#include "src/ui/gamesetting/setting_exchange.h"

#include <gtest/gtest.h>

#include <array>

#include "src/ui/gamesetting/setting_pages.h"

namespace app::ui::PreGameSetting {
namespace {

using Record = std::array<uint8_t, kShareRecordSize>;

const SettingSet& VersusSet() { return GetSettingSet(0); }

Record HostRecord(const SettingValueArray& values, bool go) {
    Record record{};
    WriteShareRecord(true, 3, true, go, values, record.data());
    return record;
}

constexpr SettingValueArray kEdited{5, 3, 1, kValueNone, 9, 300, 3, 1, 0};

TEST(ShareRecordTest, HostRecordRoundTripsToAGuest) {
    const Record record = HostRecord(kEdited, true);
    EXPECT_EQ(record[1], kSenderHost);
    EXPECT_EQ(record[2], 3);
    EXPECT_EQ(record[3], 0x3);
    EXPECT_EQ(record[4 + 3 * 2], 0xFF);
    const MemberShare share = ReadShareRecord(record.data(), true, false, VersusSet());
    EXPECT_TRUE(share.fromHost);
    EXPECT_TRUE(share.go);
    EXPECT_TRUE(share.ready);
    EXPECT_EQ(share.handicap, 3);
    EXPECT_EQ(share.values, kEdited);
}

TEST(ShareRecordTest, GuestRecordCarriesOnlyHandicapAndReadiness) {
    Record record{};
    WriteShareRecord(false, 2, true, true, kEdited, record.data());
    EXPECT_EQ(record[1], kSenderGuest);
    EXPECT_EQ(record[3], 0x1) << "a guest never sends the go flag";
    for (uint32_t i = 4; i < kShareRecordSize; ++i) EXPECT_EQ(record[i], 0) << i;
    const MemberShare share = ReadShareRecord(record.data(), false, true, VersusSet());
    EXPECT_FALSE(share.fromHost);
    EXPECT_EQ(share.handicap, 2);
}

TEST(ShareRecordTest, HostValuesAndGoAreTakenOnlyFromTheLobbyOwnersSlot) {
    // A member that is not the lobby owner writes a record that claims to be the host's.
    const Record forged = HostRecord(kEdited, true);
    const MemberShare share = ReadShareRecord(forged.data(), false, false, VersusSet());
    EXPECT_FALSE(share.fromHost);
    EXPECT_FALSE(share.go);
    EXPECT_EQ(share.values, SettingValueArray{});
    EXPECT_TRUE(share.ready);
    // The host itself takes no values from anyone.
    EXPECT_FALSE(ReadShareRecord(forged.data(), true, true, VersusSet()).fromHost);
}

TEST(ShareRecordTest, HostValuesOutsideTheirItemsAreRefusedWhole) {
    SettingValueArray bad = kEdited;
    bad[6] = 40;  // erase count 2..6
    const MemberShare share = ReadShareRecord(HostRecord(bad, true).data(), true, false, VersusSet());
    EXPECT_FALSE(share.fromHost);
    EXPECT_FALSE(share.go);
    SettingValueArray special = kEdited;
    special[1] = kValueNone;  // item 0 has no "none"
    EXPECT_FALSE(ReadShareRecord(HostRecord(special, false).data(), true, false, VersusSet()).fromHost);
}

TEST(ShareRecordTest, HandicapsAboveTheTopLevelReadAsTheTopLevel) {
    Record record{};
    record[1] = kSenderGuest;
    record[2] = 0xFF;
    EXPECT_EQ(ReadShareRecord(record.data(), false, true, VersusSet()).handicap, 4);
}

struct SceneCase {
    int32_t context;
    int32_t kind;
    uint32_t players;
    uint32_t scene;
    bool fixTwo;
};
class MatchSceneTest : public ::testing::TestWithParam<SceneCase> {};

TEST_P(MatchSceneTest, ContextKindAndPlayersChooseTheScene) {
    const SceneCase& c = GetParam();
    const MatchSceneChoice choice = ChooseMatchSceneId(c.context, c.kind, c.players);
    EXPECT_EQ(choice.scene, c.scene);
    EXPECT_EQ(choice.fixTwoPlayers, c.fixTwo);
}

INSTANTIATE_TEST_SUITE_P(Table, MatchSceneTest,
                         ::testing::Values(SceneCase{4, 1, 2, 37, false}, SceneCase{4, 0, 8, 37, false},
                                           SceneCase{0, 1, 2, 16, false}, SceneCase{0, 9, 2, 34, false},
                                           SceneCase{8, 5, 2, 16, false}, SceneCase{8, 7, 1, 34, false},
                                           SceneCase{5, 1, 2, 7, false}, SceneCase{2, 1, 2, 7, true},
                                           SceneCase{6, 8, 2, 36, true}, SceneCase{7, 1, 1, 1, false},
                                           SceneCase{-1, 1, 1, 1, false}, SceneCase{0, 1, 3, 32, false},
                                           SceneCase{1, 0, 4, 33, false}, SceneCase{1, 6, 4, 32, false},
                                           SceneCase{1, 9, 3, 35, false}, SceneCase{1, 12, 4, 33, false}));

TEST(BackSceneTest, SkillBattleKindsGoBackToTheirTeamScreens) {
    EXPECT_EQ(ChooseBackSceneId(0, 1), 8u);
    EXPECT_EQ(ChooseBackSceneId(0, 5), 9u);
    EXPECT_EQ(ChooseBackSceneId(4, 5), 10u);
    EXPECT_EQ(ChooseBackSceneId(0, 6), 11u);
}

TEST(MainButtonTest, StepsSkipHiddenButtonsAndWrap) {
    const ButtonVisibility rulesHidden{true, true, false, true};
    EXPECT_EQ(StepMainButton(1, rulesHidden, true), 3);
    EXPECT_EQ(StepMainButton(3, rulesHidden, true), 0);
    EXPECT_EQ(StepMainButton(0, rulesHidden, false), 3);
    EXPECT_EQ(StepMainButton(0, ButtonVisibility{true, false, false, false}, true), 0);
    EXPECT_EQ(ChoiceOfButton(kButtonStart, false), kChoiceStart);
    EXPECT_EQ(ChoiceOfButton(kButtonStart, true), kChoiceReady);
    EXPECT_EQ(ChoiceOfButton(kButtonHandicap, false), kChoiceHandicap);
}

PageButtons Repeat(uint32_t mask) {
    PageButtons buttons;
    buttons.pressedOrRepeated = mask;
    return buttons;
}

TEST(RowCursorTest, RowsAndButtonsLinkUpAndDownPassingUnusedRows) {
    RowPage page;
    page.rowCount = 9;
    page.used = {true, true, false, true, false, false, false, false, false};
    EXPECT_EQ(MoveRowCursor(page, page.Confirm(), Repeat(PageButtons::kUp)), 3u);
    EXPECT_EQ(MoveRowCursor(page, 3, Repeat(PageButtons::kUp)), 1u);
    EXPECT_EQ(MoveRowCursor(page, 0, Repeat(PageButtons::kUp)), page.Confirm());
    EXPECT_EQ(MoveRowCursor(page, page.Reset(), Repeat(PageButtons::kDown)), 0u);
    EXPECT_EQ(MoveRowCursor(page, 3, Repeat(PageButtons::kDown)), page.Confirm());
    EXPECT_EQ(MoveRowCursor(page, page.Reset(), Repeat(PageButtons::kLeft)), page.Confirm());
    EXPECT_EQ(MoveRowCursor(page, page.Confirm(), Repeat(PageButtons::kRight)), page.Reset());
    EXPECT_EQ(MoveRowCursor(page, 1, Repeat(PageButtons::kRight)), 1u) << "a row takes left and right itself";
}

}  // namespace
}  // namespace app::ui::PreGameSetting

namespace app::ui::PreGameSetting {
namespace {

TEST(StoryPageTest, NewRuleBadgeStages) {
    EXPECT_TRUE(IsNewRuleStage(1, 2));
    EXPECT_FALSE(IsNewRuleStage(1, 3));
    EXPECT_TRUE(IsNewRuleStage(7, 1));
    EXPECT_FALSE(IsNewRuleStage(7, 2));
}

TEST(StoryPageTest, TheTutorialOfAGameKindOpensOnlyOnTheFirstVisit) {
    std::array<uint8_t, 64> profile{};
    uint32_t id = 99;
    EXPECT_TRUE(TakeFirstVisit(3, profile.data(), &id));
    EXPECT_EQ(id, 3u);
    EXPECT_EQ(profile[13], 0x20) << "bit 0x2000 of word 3";
    EXPECT_FALSE(TakeFirstVisit(3, profile.data(), &id));
    EXPECT_TRUE(TakeFirstVisit(8, profile.data(), &id));
    EXPECT_EQ(id, 2u);
    EXPECT_FALSE(TakeFirstVisit(9, profile.data(), &id)) << "kinds 7 to 9 share one tutorial";
    EXPECT_FALSE(TakeFirstVisit(0, profile.data(), &id));
    EXPECT_FALSE(TakeFirstVisit(1, nullptr, &id));
}

}  // namespace
}  // namespace app::ui::PreGameSetting

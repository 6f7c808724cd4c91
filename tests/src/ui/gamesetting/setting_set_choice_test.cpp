#include "src/ui/gamesetting/setting_set_choice.h"

#include <gtest/gtest.h>

namespace app::ui::PreGameSetting {
namespace {

SetChoiceInput Match(int32_t context, int32_t kind, uint32_t players) {
    SetChoiceInput input;
    input.playContext = context;
    input.gameKind = kind;
    input.playerCount = players;
    return input;
}

std::vector<int32_t> Ids(const SettingSet& set) {
    std::vector<int32_t> ids;
    for (const SettingItemDef& def : set) ids.push_back(def.itemId);
    return ids;
}

TEST(RuleSideTest, SummarisesTheSeatsThatPlay) {
    SetChoiceInput input = Match(0, 1, 2);
    EXPECT_EQ(ChooseRuleSide(input), kSideBlob);
    input.fourBlock = {true, true, false, false};
    EXPECT_EQ(ChooseRuleSide(input), kSideFourBlock);
    input.fourBlock = {false, true, false, false};
    EXPECT_EQ(ChooseRuleSide(input), kSideMixed);
    // A seat beyond the player count does not play.
    input.fourBlock = {true, true, false, false};
    input.playerCount = 3;
    EXPECT_EQ(ChooseRuleSide(input), kSideMixed);
    // With the preset context only the first seat is looked at.
    input.playContext = 2;
    EXPECT_EQ(ChooseRuleSide(input), kSideFourBlock);
    // Swap and the active mixed kind always mix.
    EXPECT_EQ(ChooseRuleSide(Match(0, 2, 2)), kSideMixed);
    EXPECT_EQ(ChooseRuleSide(Match(0, 9, 2)), kSideMixed);
}

struct SetCase {
    int32_t context;
    int32_t kind;
    uint32_t players;
    RuleSide side;
    uint8_t set;
};
class SettingSetIdTest : public ::testing::TestWithParam<SetCase> {};

TEST_P(SettingSetIdTest, GameKindContextAndSideGiveSet) {
    const SetCase& c = GetParam();
    EXPECT_EQ(ChooseSettingSetId(Match(c.context, c.kind, c.players), c.side), c.set);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SettingSetIdTest,
    ::testing::Values(SetCase{0, 1, 2, kSideBlob, 0}, SetCase{0, 1, 2, kSideFourBlock, 1}, SetCase{0, 1, 2, kSideMixed, 2},
                      SetCase{2, 1, 2, kSideBlob, 9}, SetCase{2, 1, 2, kSideFourBlock, 10}, SetCase{0, 2, 2, kSideMixed, 3},
                      SetCase{2, 2, 2, kSideMixed, 11}, SetCase{0, 3, 2, kSideBlob, 5}, SetCase{0, 4, 4, kSideBlob, 6},
                      SetCase{2, 4, 2, kSideBlob, 14}, SetCase{0, 5, 2, kSideBlob, 7}, SetCase{0, 6, 2, kSideBlob, 7},
                      SetCase{0, 9, 2, kSideMixed, 4}, SetCase{2, 9, 2, kSideMixed, 12}, SetCase{1, 10, 1, kSideBlob, 16},
                      SetCase{1, 11, 2, kSideBlob, 17}, SetCase{1, 12, 1, kSideFourBlock, 8},
                      SetCase{1, 12, 2, kSideFourBlock, 18}, SetCase{0, 7, 2, kSideMixed, kNoSet},
                      SetCase{0, 8, 2, kSideMixed, kNoSet}, SetCase{0, 0, 2, kSideBlob, kNoSet},
                      SetCase{4, 0, 2, kSideBlob, 19}, SetCase{4, 13, 2, kSideBlob, 19}));

TEST(SettingSetChoiceTest, MixedVersusTakesSetTwo) {
    SetChoiceInput input = Match(0, 1, 2);
    input.fourBlock = {false, true, false, false};
    const ChosenSet chosen = ChooseSettingSet(input);
    EXPECT_EQ(chosen.setId, 2);
    EXPECT_EQ(Ids(chosen.items), (std::vector<int32_t>{2, 0, 1, 4, 8, 3, -1, -1, -1}));
}

TEST(SettingSetChoiceTest, OnePersonAgainstOneComputerGainsTheComputerSwitchInTheFirstFreeSlot) {
    SetChoiceInput input = Match(0, 1, 2);
    input.computer = {false, true, false, false};
    const ChosenSet chosen = ChooseSettingSet(input);
    EXPECT_EQ(chosen.setId, 0);
    EXPECT_EQ(chosen.items[8].itemId, kItemComputerSwitch);
    EXPECT_EQ(chosen.items[8].maximum, 1);
    EXPECT_EQ(chosen.items[8].step, 1);
}

TEST(SettingSetChoiceTest, ComputerSwitchNeedsExactlyOneComputerOfTwoOrThePresetContext) {
    SetChoiceInput twoPeople = Match(0, 3, 2);
    EXPECT_EQ(FindItemSlot(ChooseSettingSet(twoPeople).items, kItemComputerSwitch), -1);
    SetChoiceInput twoComputers = twoPeople;
    twoComputers.computer = {true, true, false, false};
    EXPECT_EQ(FindItemSlot(ChooseSettingSet(twoComputers).items, kItemComputerSwitch), -1);
    SetChoiceInput preset = Match(2, 3, 2);
    EXPECT_EQ(FindItemSlot(ChooseSettingSet(preset).items, kItemComputerSwitch), 3);
    // Endless kinds never offer it.
    SetChoiceInput endless = Match(0, 11, 2);
    endless.computer = {false, true, false, false};
    EXPECT_EQ(FindItemSlot(ChooseSettingSet(endless).items, kItemComputerSwitch), -1);
}

TEST(SettingSetChoiceTest, TournamentSwitchOnlyInTheEightPlayerContextAndNotForEveryRuleKind) {
    EXPECT_EQ(Ids(ChooseSettingSet(Match(0, 0, 2)).items), std::vector<int32_t>(9, -1));
    EXPECT_EQ(Ids(ChooseSettingSet(Match(0, 7, 2)).items), std::vector<int32_t>(9, -1));
    SetChoiceInput tournament = Match(4, 14, 2);
    const ChosenSet chosen = ChooseSettingSet(tournament);
    EXPECT_EQ(chosen.setId, 19);
    EXPECT_EQ(chosen.items[0].itemId, kItemTournamentSwitch);
    for (uint8_t ruleKind : {3, 5, 6}) {
        tournament.eightPlayerRuleKind = ruleKind;
        EXPECT_EQ(ChooseSettingSet(tournament).setId, kNoSet) << int(ruleKind);
        EXPECT_EQ(FindItemSlot(ChooseSettingSet(tournament).items, kItemTournamentSwitch), -1);
    }
    // In the eight-player context a game kind with its own set gets the switch after it.
    SetChoiceInput party = Match(4, 4, 2);
    EXPECT_EQ(FindItemSlot(ChooseSettingSet(party).items, kItemTournamentSwitch), 3);
    EXPECT_EQ(FindItemSlot(ChooseSettingSet(party).items, kItemComputerSwitch), -1);
}

}  // namespace
}  // namespace app::ui::PreGameSetting

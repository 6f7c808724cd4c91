#include "src/overlay/internet_menu/league_rule_selection.h"

#include <gtest/gtest.h>

#include <cstring>

#include "src/game/state/game_state.h"
#include "src/overlay/main_menu/online_menu_state.h"

namespace app::ui {
namespace {

using Selection = LeagueRuleSelection;

class LeagueRuleSelectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameState::Reset();
        OnlineMenuState::Reset();
        std::memset(GetSaveOptionsBlock(), 0, 16);
    }
    static uint32_t Word(uint32_t word) {
        uint32_t value = 0;
        std::memcpy(&value, GetSaveOptionsBlock() + 4 * word, sizeof value);
        return value;
    }
    static void SetWord(uint32_t word, uint32_t value) { std::memcpy(GetSaveOptionsBlock() + 4 * word, &value, sizeof value); }
    static uint32_t SavedLatencyBits() { return Word(Selection::kLatencyWord) >> Selection::kLatencyShift & Selection::kLatencyMask; }
};

TEST_F(LeagueRuleSelectionTest, TheSelectorMapsToTheStoredLatencyAndWrapsRound) {
    const int32_t latencies[] = {0, 1, 2, 3, 4, 5, -1};
    const int32_t selectors[] = {0, 0, 1, 2, 3, 0, 0};
    for (size_t i = 0; i < std::size(latencies); ++i) {
        EXPECT_EQ(Selection::SelectorForLatency(latencies[i]), selectors[i]) << latencies[i];
    }
    EXPECT_EQ(Selection::LatencyForSelector(3), 4);
    Selection selection(false);
    selection.StepSelector(false);
    EXPECT_EQ(selection.GetSelector(), 3) << "left of worldwide is close";
    selection.StepSelector(true);
    EXPECT_EQ(selection.GetSelector(), 0) << "right of close is worldwide";
}

TEST_F(LeagueRuleSelectionTest, LoadingPutsTheSavedLatencyIntoTheMenuStateAtOnce) {
    struct Case {
        uint32_t bits;
        int32_t latency;
        int32_t selector;
    };
    const Case cases[] = {{3, 3, 2}, {1, 1, 0}, {6, 0, 0}, {4, 4, 3}};
    for (const Case& c : cases) {
        SetWord(Selection::kLatencyWord, 0xAAu | c.bits << Selection::kLatencyShift);
        OnlineMenuState::SetLeagueLatency(-7);
        Selection selection(true);
        selection.Load();
        EXPECT_EQ(OnlineMenuState::GetLeagueLatency(), c.latency) << c.bits;
        EXPECT_EQ(selection.GetSelector(), c.selector) << c.bits;
    }
}

TEST_F(LeagueRuleSelectionTest, OkStoresTheRulesTheFilterAndTheSaveBits) {
    SetWord(Selection::kLatencyWord, 0x2Au | 0x3u << 19 | 1u << Selection::kLatencyShift);  // latency 1
    SetWord(Selection::kToggleWord, 0x5u | 1u << (Selection::kRuleShift + 2));             // swap off
    Selection selection(true);
    selection.Load();
    EXPECT_FALSE(selection.IsRuleOn(2));
    EXPECT_TRUE(selection.IsRuleOn(0));
    selection.ToggleRule(4);  // big bang off
    selection.ToggleSpectating();
    selection.Store();
    EXPECT_EQ(SavedLatencyBits(), 0u) << "a stored 1 opens as worldwide and is saved as 0";
    EXPECT_EQ(Word(Selection::kLatencyWord) & 0x3u << 19, 0u) << "bits 19 and 20 are cleared";
    EXPECT_EQ(Word(Selection::kLatencyWord) & 0xFFu, 0x2Au) << "the favourite character stays";
    const uint32_t expected = 0x5u | 1u << (Selection::kRuleShift + 2) | 1u << (Selection::kRuleShift + 4) |
                              1u << Selection::kSpectatingBit;
    EXPECT_EQ(Word(Selection::kToggleWord), expected);
    const uint8_t flags[OnlineMenuRecord::kRoomFlagCount] = {1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
    for (uint32_t i = 0; i < OnlineMenuRecord::kRoomFlagCount; ++i) {
        EXPECT_EQ(OnlineMenuState::GetRoomFlag(i), flags[i]) << "flag " << i;
    }
}

TEST_F(LeagueRuleSelectionTest, OtherLeaguesStoreOnlyTheFilterAndKeepTheRoomFlags) {
    SetWord(Selection::kToggleWord, 1u << Selection::kRuleShift);
    for (uint32_t i = 0; i < OnlineMenuRecord::kRoomFlagCount; ++i) OnlineMenuState::SetRoomFlag(i, i == 14 ? 1 : 0);
    OnlineMenuState::SetRoomFlag(0, 1);
    Selection selection(false);
    selection.Load();
    selection.StepSelector(true);
    selection.Store();
    EXPECT_EQ(OnlineMenuState::GetLeagueLatency(), 2);
    EXPECT_EQ(SavedLatencyBits(), 2u);
    EXPECT_EQ(Word(Selection::kToggleWord), 1u << Selection::kRuleShift) << "the toggles are rewritten unchanged";
    EXPECT_EQ(OnlineMenuState::GetRoomFlag(0), 1);
    EXPECT_EQ(OnlineMenuState::GetRoomFlag(14), 1);
    EXPECT_EQ(OnlineMenuState::GetRoomFlag(13), 0);
}

TEST_F(LeagueRuleSelectionTest, WithEveryRuleOffOkCannotBeReached) {
    Selection selection(true);
    selection.Load();
    EXPECT_EQ(selection.UpOf(0), Selection::kOkRow);
    EXPECT_EQ(selection.DownOf(Selection::kFilterRow), Selection::kOkRow);
    for (int32_t rule = 0; rule < Selection::kRuleCount; ++rule) selection.ToggleRule(rule);
    EXPECT_FALSE(selection.IsValid());
    EXPECT_EQ(selection.UpOf(0), Selection::kFilterRow);
    EXPECT_EQ(selection.DownOf(Selection::kFilterRow), 0);
    selection.ToggleRule(3);
    EXPECT_TRUE(selection.IsValid());
    EXPECT_EQ(selection.UpOf(0), Selection::kOkRow);
    EXPECT_EQ(selection.UpOf(Selection::kOkRow), Selection::kFilterRow);
    EXPECT_EQ(selection.DownOf(Selection::kOkRow), 0);
    EXPECT_EQ(selection.DownOf(2), 3);
    Selection other(false);
    for (int32_t rule = 0; rule < Selection::kRuleCount; ++rule) other.ToggleRule(rule);
    EXPECT_TRUE(other.IsValid()) << "only the puzzle league has rules to choose";
}

}  // namespace
}  // namespace app::ui

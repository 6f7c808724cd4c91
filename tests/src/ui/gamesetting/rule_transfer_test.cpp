#include "src/ui/gamesetting/rule_transfer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "src/game/mode/big_bang_rules.h"
#include "src/game/mode/gumo_gumo2klotan_mode.h"
#include "src/game/mode/gumo_normal_mode.h"
#include "src/game/mode/gumo_small_mode.h"
#include "src/game/state/game_state.h"
#include "src/ui/gamesetting/setting_set_choice.h"

namespace app::ui::PreGameSetting {
namespace {

using Gumo::GameMode::Gumo2KlotanMode;

constexpr uint16_t N = kValueNone;
constexpr uint16_t S = kValueSpecial;

struct Screen {
    ChosenSet chosen;
    TransferContext context;
    SettingValueArray values{};
};

Screen Open(int32_t context, int32_t kind, uint32_t players, const std::array<bool, 4>& computers = {},
            const std::array<bool, 4>& fourBlock = {}) {
    SetChoiceInput input;
    input.playContext = context;
    input.gameKind = kind;
    input.playerCount = players;
    input.computer = computers;
    input.fourBlock = fourBlock;
    Screen screen;
    screen.chosen = ChooseSettingSet(input);
    screen.context = TransferContext{screen.chosen.setId, &screen.chosen.items, kind, context, players};
    return screen;
}

std::vector<uint16_t> Used(const Screen& screen) {
    std::vector<uint16_t> used;
    for (uint32_t slot = 0; slot < kSetSlotCount; ++slot) {
        if (screen.chosen.items[slot].itemId != kNoItem) used.push_back(screen.values[slot]);
    }
    return used;
}

class RuleTransferTest : public ::testing::Test {
protected:
    void SetUp() override { GameState::Reset(); }
    // Opens the screen (its pointer into its own set must stay put) and resets its rules.
    Screen& Reset(Screen screen) {
        screen_ = screen;
        screen_.context.items = &screen_.chosen.items;
        ResetSettingValues(screen_.context, &screen_.values);
        return screen_;
    }
    Screen screen_;
};

struct ResetCase {
    int32_t context;
    int32_t kind;
    uint32_t players;
    std::array<bool, 4> computers;
    std::array<bool, 4> fourBlock;
    std::vector<uint16_t> values;
};
class RuleResetTest : public RuleTransferTest, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(RuleResetTest, DefaultsReadThroughTheLoadTable) {
    const ResetCase& c = GetParam();
    EXPECT_EQ(Used(Reset(Open(c.context, c.kind, c.players, c.computers, c.fourBlock))), c.values);
}

constexpr std::array<bool, 4> kNobody{};
constexpr std::array<bool, 4> kSecondComputer{false, true, false, false};
constexpr std::array<bool, 4> kAllFourBlock{true, true, true, true};
constexpr std::array<bool, 4> kSecondFourBlock{false, true, false, false};

INSTANTIATE_TEST_SUITE_P(
    Table, RuleResetTest,
    ::testing::Values(ResetCase{0, 1, 2, kSecondComputer, kNobody, {N, 2, 0, 96, N, 70, 4, 0, 0}},
                      ResetCase{0, 1, 2, kSecondComputer, kAllFourBlock, {N, 2, 1, 1, 0, 0}},
                      ResetCase{0, 1, 2, kSecondComputer, kSecondFourBlock, {N, 2, 96, S, 1, 0, 0}},
                      ResetCase{0, 2, 2, kSecondComputer, kNobody, {N, 2, 1, S, 1, 0}},
                      ResetCase{0, 9, 2, kSecondComputer, kNobody, {N, 2, 1, 0}},
                      ResetCase{0, 3, 2, kSecondComputer, kNobody, {1, 4, 1, 0}},
                      ResetCase{0, 4, 2, kSecondComputer, kNobody, {1, 0, 1, 0}},
                      ResetCase{0, 5, 2, kSecondComputer, kNobody, {N, 1, 1, 1, 0}},
                      ResetCase{1, 12, 1, kNobody, kAllFourBlock, {1, 1}},
                      ResetCase{1, 11, 1, kNobody, kNobody, {2, 1}}, ResetCase{1, 10, 2, kNobody, kNobody, {2, 1}},
                      ResetCase{1, 12, 2, kNobody, kAllFourBlock, {1}},
                      ResetCase{2, 3, 2, kSecondComputer, kNobody, {1, 4, 1, 0}}));

TEST_F(RuleTransferTest, NoneInTheFirstSlotIsStoredAsOneAndLoadsBack) {
    Screen& screen = Reset(Open(0, 1, 2));
    Gumo2KlotanMode::GetRuleSettings()->pointsToWin = 7;
    LoadSettingValues(screen.context, &screen.values);
    EXPECT_EQ(screen.values[0], 7);
    screen.values[0] = N;
    StoreSettingValues(screen.context, screen.values);
    EXPECT_EQ(Gumo2KlotanMode::GetRuleSettings()->pointsToWin, 1);
    screen.values[0] = 0;
    LoadSettingValues(screen.context, &screen.values);
    EXPECT_EQ(screen.values[0], N);
}

TEST_F(RuleTransferTest, EditedValuesReachTheirFieldsAndComeBack) {
    Screen& screen = Reset(Open(0, 1, 2));
    screen.values = {5, 3, 1, N, 9, 300, 3, 1, 0};
    StoreSettingValues(screen.context, screen.values);
    const Gumo::GameMode::Gumo2KlotanRuleSettings& stored = *Gumo2KlotanMode::GetRuleSettings();
    EXPECT_EQ(stored.pointsToWin, 5);
    EXPECT_EQ(stored.setsToWin, 3);
    EXPECT_EQ(stored.gumoQuickDrop, 1);
    EXPECT_EQ(stored.marginTime, 65535);
    EXPECT_EQ(stored.chainThreshold, 9);
    EXPECT_EQ(stored.targetPoints, 300);
    EXPECT_EQ(stored.eraseCount, 3);
    SettingValueArray loaded{};
    LoadSettingValues(screen.context, &loaded);
    EXPECT_EQ(loaded, screen.values);
}

TEST_F(RuleTransferTest, ComputerSwitchIsOnlyTransferredWhereTheSlotHoldsIt) {
    Screen& withSwitch = Reset(Open(0, 1, 2, kSecondComputer));
    withSwitch.values[8] = 1;
    StoreSettingValues(withSwitch.context, withSwitch.values);
    uint8_t* bytes = reinterpret_cast<uint8_t*>(Gumo2KlotanMode::GetRuleSettings());
    EXPECT_EQ(bytes[35], 1);

    Screen& withoutSwitch = Reset(Open(0, 1, 2));
    withoutSwitch.values[8] = 0;
    StoreSettingValues(withoutSwitch.context, withoutSwitch.values);
    EXPECT_EQ(bytes[35], 0) << "the reset cleared it and an empty slot must not write it";
    bytes[35] = 1;
    withoutSwitch.values[8] = 0x55;
    LoadSettingValues(withoutSwitch.context, &withoutSwitch.values);
    EXPECT_EQ(withoutSwitch.values[8], 0x55);
}

TEST_F(RuleTransferTest, MixedVersusAlwaysLeavesWithItsEraseCountAndChainThreshold) {
    Screen& screen = Reset(Open(0, 1, 2, kNobody, kSecondFourBlock));
    Gumo2KlotanMode::GetRuleSettings()->eraseCount = 6;
    Gumo2KlotanMode::GetRuleSettings()->chainThreshold = 3;
    Gumo2KlotanMode::GetRuleSettings()->targetPoints = 500;
    PrepareMixedVersusRecord(screen.context, &screen.values);
    EXPECT_EQ(Gumo2KlotanMode::GetRuleSettings()->targetPoints, 70);
    Gumo2KlotanMode::GetRuleSettings()->eraseCount = 6;
    Gumo2KlotanMode::GetRuleSettings()->chainThreshold = 3;
    StoreSettingValues(screen.context, screen.values);
    EXPECT_EQ(Gumo2KlotanMode::GetRuleSettings()->eraseCount, 4);
    EXPECT_EQ(Gumo2KlotanMode::GetRuleSettings()->chainThreshold, 1);
}

TEST_F(RuleTransferTest, SeedLengthIsShownOneHigherThanStored) {
    Screen& screen = Reset(Open(0, 3, 2));
    screen.values[1] = 7;
    StoreSettingValues(screen.context, screen.values);
    EXPECT_EQ(Gumo::GameMode::BigBang::GetRuleSettings()->startSeedIndex, 6);
}

TEST_F(RuleTransferTest, EndlessTimeLimitIsStoredAsSecondsOfTheRightRecord) {
    Screen& small = Reset(Open(1, 10, 1));
    small.values = {4, 0};
    StoreSettingValues(small.context, small.values);
    EXPECT_EQ(Gumo::GameMode::SmallMode::GetRuleSettings()->timeLimit, 240);
    EXPECT_EQ(Gumo::GameMode::SmallMode::GetRuleSettings()->quickDrop, 0);
    EXPECT_EQ(Gumo::GameMode::NormalMode::GetRuleSettings()->timeLimit, 120);
    small.values = {N, 1};
    StoreSettingValues(small.context, small.values);
    EXPECT_EQ(Gumo::GameMode::SmallMode::GetRuleSettings()->timeLimit, 65535);
    LoadSettingValues(small.context, &small.values);
    EXPECT_EQ(small.values[0], N);
}

TEST_F(RuleTransferTest, PresetSetsShowPresetsAndStoreNothing) {
    Screen& screen = Reset(Open(2, 1, 2));
    EXPECT_EQ(screen.chosen.setId, 9);
    EXPECT_EQ(Used(screen), (std::vector<uint16_t>{S, 1, N, N, 70, 4, 0}));
    const Gumo::GameMode::Gumo2KlotanRuleSettings before = *Gumo2KlotanMode::GetRuleSettings();
    screen.values.fill(3);
    StoreSettingValues(screen.context, screen.values);
    EXPECT_EQ(std::memcmp(&before, Gumo2KlotanMode::GetRuleSettings(), sizeof(before)), 0);
}

TEST_F(RuleTransferTest, TournamentSwitchTravelsInTheEightPlayerBlock) {
    Screen& screen = Reset(Open(4, 0, 2));
    EXPECT_EQ(Used(screen), (std::vector<uint16_t>{0}));
    screen.values[0] = 1;
    StoreSettingValues(screen.context, screen.values);
    EXPECT_EQ(GetGameSetting8P()->byte9, 1);
    screen.values[0] = 0;
    LoadSettingValues(screen.context, &screen.values);
    EXPECT_EQ(screen.values[0], 1);
    ResetSettingValues(screen.context, &screen.values);
    EXPECT_EQ(GetGameSetting8P()->byte9, 0);
    EXPECT_EQ(screen.values[0], 0);
}

TEST_F(RuleTransferTest, MarathonResetWithSeveralPlayersClearsTheEndlessFlag) {
    Gumo2KlotanMode::GetRuleSettings()->marathonEndless = 1;
    Reset(Open(1, 13, 2));
    EXPECT_EQ(Gumo2KlotanMode::GetRuleSettings()->marathonEndless, 0);
    Reset(Open(1, 12, 1));
    EXPECT_EQ(Gumo2KlotanMode::GetRuleSettings()->marathonEndless, 1);
}

}  // namespace
}  // namespace app::ui::PreGameSetting

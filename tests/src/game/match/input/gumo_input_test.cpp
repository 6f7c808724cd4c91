#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "src/game/state/game_state.h"
#include "src/game/gumo/player/gumo_player.h"
#include "src/game/match/input/gumo_input_common.h"
#include "src/game/match/input/pad_reader.h"
#include "src/game/param/key_bind_param.h"
#include "src/system/task_base.h"
#include "src/system/task_manager.h"

namespace {

using Gumo::Input::GumoInputBase;
using Gumo::Input::GumoInputCommon;

// Action a of every configuration type is button 1 << a on any device.
class FakePad : public Gumo::Input::IPadReader {
public:
    uint32_t GetHold(uint32_t) const override { return held; }
    uint32_t GetDirectionBits(uint32_t) const override { return device; }
    uint8_t GetInjectedByte(uint32_t) const override { return injected; }
    uint32_t held = 0;
    uint32_t device = 1;
    uint8_t injected = 0;
};

uint32_t Button(uint32_t action) { return 1u << action; }

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameState::Reset();
        for (auto& type : binds_.configKeyBindParam) {
            for (uint32_t a = 0; a < 10; ++a) type.keyBindParam[a].keyDirection[0].key = static_cast<int32_t>(Button(a));
        }
        Gumo::Input::SetKeyBindRecord(&binds_);
        Gumo::Input::SetPadReader(&pad_);
        root_ = new TaskBase(2, nullptr);
        player_ = new Gumo::Player::GumoPlayer(root_, 0, 0, 0);
        input_ = std::make_unique<GumoInputBase>(player_, 0);
    }
    void TearDown() override {
        input_.reset();
        Gumo::Input::SetPadReader(nullptr);
        Gumo::Input::SetKeyBindRecord(nullptr);
        TaskBase::Kill(root_);
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
    }
    void SetRuleBits(uint32_t bits) {
        Gumo::RuleBlock rules = *player_->GetRuleBlock();
        rules.flags = bits;
        player_->SetRuleBlock(rules);
    }
    // Holds the actions for one update.
    void Hold(std::initializer_list<uint32_t> actions) {
        pad_.held = 0;
        for (uint32_t a : actions) pad_.held |= Button(a);
        input_->Update();
    }

    app::rfl::GameConfigKeyBindParam binds_{};
    FakePad pad_;
    TaskBase* root_ = nullptr;
    Gumo::Player::GumoPlayer* player_ = nullptr;
    std::unique_ptr<GumoInputBase> input_;
};

struct MapCase {
    std::vector<uint32_t> actions;
    int32_t gameKind;
    uint32_t rules;
    uint8_t code;
};

class InputMappingTest : public InputTest, public ::testing::WithParamInterface<MapCase> {};

TEST_P(InputMappingTest, MapsActionsToTheOperationCode) {
    const MapCase& c = GetParam();
    GetGameState()->gameKind = c.gameKind;
    SetRuleBits(c.rules);
    pad_.held = 0;
    for (uint32_t a : c.actions) pad_.held |= Button(a);
    uint8_t code = 0xFF;
    ASSERT_TRUE(input_->Read(&code));
    EXPECT_EQ(code, c.code);
}

INSTANTIATE_TEST_SUITE_P(
    Table, InputMappingTest,
    ::testing::Values(MapCase{{0}, 0, 0, 0x01}, MapCase{{1}, 0, 0, 0x02}, MapCase{{2, 3}, 0, 0, 0x0C},
                      MapCase{{4}, 0, 0, 0x10}, MapCase{{5}, 0, 0, 0x20}, MapCase{{6}, 0, 0, 0x40},
                      // Rotation keys give nothing under rule bit 13.
                      MapCase{{4, 5, 0}, 0, 1u << 13, 0x01},
                      // Skill keys only in the skill-battle kinds; the first held wins.
                      MapCase{{7}, 0, 0, 0x00}, MapCase{{7, 4, 5}, 5, 0, 0x80}, MapCase{{8, 5}, 6, 0, 0x90},
                      MapCase{{9, 4, 1}, 5, 0, 0xA2}, MapCase{{8, 9}, 5, 0, 0x90}));

TEST_F(InputTest, NoKeyConfigurationMapsNothing) {
    Gumo::Input::SetKeyBindRecord(nullptr);
    pad_.held = 0xFFFF;
    uint8_t code = 0xFF;
    ASSERT_TRUE(input_->Read(&code));
    EXPECT_EQ(code, 0);
}

TEST_F(InputTest, DeviceBitTwoReadsTheHighHalfOfTheButtons) {
    pad_.device = 0x4;
    pad_.held = Button(0);
    uint8_t code = 0;
    ASSERT_TRUE(input_->Read(&code));
    EXPECT_EQ(code, 0);
    pad_.held = Button(0) << 16;
    ASSERT_TRUE(input_->Read(&code));
    EXPECT_EQ(code, 0x01);
}

struct InjectCase {
    uint32_t rules;
    std::vector<uint32_t> actions;
    uint8_t injected;
    uint8_t code;
};

class InjectedByteTest : public InputTest, public ::testing::WithParamInterface<InjectCase> {};

TEST_P(InjectedByteTest, CombinesWithThePad) {
    const InjectCase& c = GetParam();
    GetGameState()->gameKind = 5;
    SetRuleBits(c.rules);
    pad_.injected = c.injected;
    for (uint32_t a : c.actions) pad_.held |= Button(a);
    uint8_t code = 0;
    ASSERT_TRUE(input_->Read(&code));
    EXPECT_EQ(code, c.code);
}

INSTANTIATE_TEST_SUITE_P(Table, InjectedByteTest,
                         ::testing::Values(InjectCase{1u << 13, {}, 0x31, 0x01},   // rotations dropped
                                           InjectCase{1u << 13, {}, 0x90, 0x90},   // a skill code stays
                                           InjectCase{0, {5}, 0x90, 0x90},         // its number wins
                                           InjectCase{0, {4}, 0xA0, 0xA0},
                                           InjectCase{0, {4, 5}, 0x80, 0x80},
                                           InjectCase{0, {0}, 0x08, 0x09}));

TEST_F(InputTest, HeldQuickDropGivesNoPressOnTheFirstUpdateButMoveLeftDoes) {
    Hold({2});
    EXPECT_EQ(input_->GetHeld(), 0x04);
    EXPECT_EQ(input_->GetPressed(), 0);
    input_->Clear();
    Hold({0});
    EXPECT_EQ(input_->GetPressed(), 0x01);
}

TEST_F(InputTest, AHeldMoveRepeatsOnThePressTenUpdatesLaterAndThenEveryUpdate) {
    std::vector<uint32_t> repeated;
    for (uint32_t update = 1; update <= 12; ++update) {
        Hold({0});
        if (input_->GetRepeat() & 0x01) repeated.push_back(update);
    }
    EXPECT_EQ(repeated, (std::vector<uint32_t>{1, 11, 12}));
    Hold({});
    Hold({0});
    EXPECT_EQ(input_->GetRepeat(), 0x01);  // released: a new press repeats at once
    // A short press released mid-delay: the next press starts the whole delay afresh.
    Hold({});
    for (uint32_t update = 0; update < 3; ++update) Hold({0});
    Hold({});
    repeated.clear();
    for (uint32_t update = 1; update <= 12; ++update) {
        Hold({0});
        if (input_->GetRepeat() & 0x01) repeated.push_back(update);
    }
    EXPECT_EQ(repeated, (std::vector<uint32_t>{1, 11, 12}));
}

struct SkillPressCase {
    std::vector<uint32_t> first;
    std::vector<uint32_t> second;
    uint16_t pressed;
};

class SkillPressTest : public InputTest, public ::testing::WithParamInterface<SkillPressCase> {};

TEST_P(SkillPressTest, NewlyPressedWordOfSkillCodes) {
    const SkillPressCase& c = GetParam();
    GetGameState()->gameKind = 5;
    pad_.held = 0;
    for (uint32_t a : c.first) pad_.held |= Button(a);
    input_->Update();
    pad_.held = 0;
    for (uint32_t a : c.second) pad_.held |= Button(a);
    input_->Update();
    EXPECT_EQ(input_->GetPressed(), c.pressed);
}

INSTANTIATE_TEST_SUITE_P(Table, SkillPressTest,
                         ::testing::Values(SkillPressCase{{}, {7}, 0x80},            // first skill press
                                           SkillPressCase{{7}, {8}, 0x90},           // switch to skill 2
                                           SkillPressCase{{8}, {9}, 0xA0},           // switch to skill 3
                                           SkillPressCase{{7}, {7, 0}, 0x01},        // same skill: no new press
                                           SkillPressCase{{8}, {5}, 0x00},           // skill number is no turn
                                           SkillPressCase{{8}, {4, 0}, 0x01}));

TEST_F(InputTest, DisabledInputClearsEveryUpdate) {
    Hold({0, 1});
    input_->SetEnabled(false);
    Hold({0, 1});
    EXPECT_EQ(input_->GetHeld(), 0);
    EXPECT_EQ(input_->GetRepeat(), 0);
    EXPECT_EQ(input_->GetPrevious(), GumoInputCommon::kClearedPrevious);
}

TEST_F(InputTest, DummyAlwaysReadsZero) {
    Gumo::Input::Dummy dummy(player_, 0);
    pad_.held = 0xFFFF;
    dummy.Update();
    EXPECT_EQ(dummy.GetHeld(), 0);
    EXPECT_EQ(dummy.GetPressed(), 0);
}

TEST(InputCaptionTest, NamesTypesAndActions) {
    EXPECT_STREQ(GumoInputCommon::GetTypeCaption(8), "片手持ち");
    EXPECT_STREQ(GumoInputCommon::GetActionCaption(9), "スキル3");
    EXPECT_STREQ(GumoInputCommon::GetTypeCaption(9), "???");
    EXPECT_STREQ(GumoInputCommon::GetActionCaption(10), "???");
}

}  // namespace

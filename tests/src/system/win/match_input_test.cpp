#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/input/dik_key.h"
#include "src/game/state/game_state.h"
#include "src/game/gumo/player/gumo_player.h"
#include "src/game/match/input/gumo_input_common.h"
#include "src/game/match/input/pad_reader.h"
#include "src/game/match/operate/operation_byte.h"
#include "src/game/param/key_bind_param.h"
#include "src/system/task_base.h"
#include "src/system/task_manager.h"
#include "tests/src/system/input_test_support.h"

namespace {

using platform::input::PadState;
namespace button = Input::button;
namespace op = Gumo::Operate;

// A match player fed by the application's input over a scripted virtual pad, headless.
class MatchInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameState::Reset();
        // Every configuration type binds the actions to the out-of-game bits of a pad.
        const uint32_t actionBits[10] = {button::kLeft, button::kRight, button::kUp,   button::kDown,
                                         button::kCancel, button::kDecide, button::kFaceTop, 0, 0, 0};
        for (auto& type : binds_.configKeyBindParam) {
            for (uint32_t a = 0; a < 10; ++a) type.keyBindParam[a].keyDirection[0].key = static_cast<int32_t>(actionBits[a]);
        }
        Gumo::Input::SetKeyBindRecord(&binds_);
        root_ = new TaskBase(2, nullptr);
        player_ = new Gumo::Player::GumoPlayer(root_, 0, 0, 0);
        match_ = std::make_unique<Gumo::Input::GumoInputBase>(player_, 0);
    }
    void TearDown() override {
        match_.reset();
        Gumo::Input::SetKeyBindRecord(nullptr);
        TaskBase::Kill(root_);
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
    }
    // One frame of the program: devices, the input layer, then the match player's input.
    uint16_t Step(test::AppInputFixture& input) {
        input.Frame();
        match_->Update();
        return match_->GetHeld();
    }

    app::rfl::GameConfigKeyBindParam binds_{};
    TaskBase* root_ = nullptr;
    Gumo::Player::GumoPlayer* player_ = nullptr;
    std::unique_ptr<Gumo::Input::GumoInputBase> match_;
};

TEST_F(MatchInputTest, ScriptedPadDrivesTheOperationBytes) {
    test::AppInputFixture input("", 1);
    Input::SetInputMode(1);
    PadState right;
    right.buttons = platform::input::kPadDpadRight;
    PadState rotate;
    rotate.buttons = platform::input::kPadA;
    PadState stickLeft;
    stickLeft.thumbLX = -32767;
    input.hid.backend.PlayPadScript(0, {right, right, rotate, stickLeft});
    std::vector<uint16_t> held;
    for (int frame = 0; frame < 5; ++frame) held.push_back(Step(input));
    EXPECT_EQ(held, (std::vector<uint16_t>{op::kOpRight, op::kOpRight, op::kOpRotateRight, op::kOpLeft, 0}));
    EXPECT_TRUE(input.hid.backend.IsPadScriptDone(0));
}

TEST_F(MatchInputTest, KeyboardPlayerAddsItsOperationByte) {
    test::AppInputFixture input("", 1);
    Input::SetInputMode(1);
    input.hid.backend.SetKey(platform::input::dik::kZ, true);  // rotate left in the first preset
    EXPECT_EQ(Step(input), op::kOpRotateLeft);
    input.hid.backend.SetKey(platform::input::dik::kZ, false);
    input.hid.backend.SetKey(platform::input::dik::kLeft, true);
    EXPECT_EQ(Step(input), op::kOpLeft);
}

// The player's controller feedback reaches its pad's motors through the input layer.
TEST_F(MatchInputTest, FeedbackShakesThePlayersPad) {
    test::AppInputFixture input("", 1);
    const uint32_t before = input.hid.backend.GetRumble(0).sends;
    match_->SetFeedback(3);
    input.Frame();
    EXPECT_EQ(input.hid.backend.GetRumble(0).lowFrequency, 257);
    EXPECT_EQ(input.hid.backend.GetRumble(0).highFrequency, 65535);
    input.Frame();
    input.Frame();
    EXPECT_EQ(input.hid.backend.GetRumble(0).highFrequency, 0);
    EXPECT_EQ(input.hid.backend.GetRumble(0).sends, before + 3);

    match_->SetFeedbackChannel(1, 2, 128);
    input.Frame();
    EXPECT_EQ(input.hid.backend.GetRumble(0).lowFrequency, 0);
    EXPECT_EQ(input.hid.backend.GetRumble(0).highFrequency, 32896);
    match_->SetFeedbackChannel(2, 5, 255);  // no such motor
    input.Frame();
    EXPECT_EQ(input.hid.backend.GetRumble(0).highFrequency, 0);
}

}  // namespace

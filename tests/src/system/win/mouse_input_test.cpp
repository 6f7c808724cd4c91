#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/config/config_store.h"
#include "engine/core/registration/singleton_node.h"
#include "engine/framework/input/pointer_block.h"
#include "engine/hid/mouse_win32.h"
#include "platform/input/dik_key.h"
#include "tests/src/system/input_test_support.h"

namespace {

namespace button = Input::button;

// The application's input with the game mouse switched on in the configuration.
class MouseInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        node_ = &rk::fnd::ConfigStore::GetSingletonNode();
        previous_ = node_->instance;
        node_->instance = &store_;
        ASSERT_TRUE(store_.SetValue(store_.FindOrAddSection("app"), "enable_game_mouse", "true"));
        input_ = std::make_unique<test::AppInputFixture>("", 1);
        ASSERT_TRUE(input_->Pf().IsGameMouseEnabled());
        Backend().SetCursorPos(500, 500);
        input_->Frame();
    }
    void TearDown() override {
        input_.reset();
        node_->instance = previous_;
    }
    platform::input::VirtualInputBackend& Backend() { return input_->hid.backend; }
    void Wheel(int32_t delta) {
        rk::fw::MouseEvent event;
        event.wheelDelta = delta;
        static_cast<rk::hid::MouseWin32*>(input_->hid.manager->GetMouse(0))->OnMouseWheel(event);
    }

    test::CountingAllocator allocator_;
    rk::fnd::ConfigStore store_{&allocator_};
    qel::fnd::SingletonNode* node_ = nullptr;
    void* previous_ = nullptr;
    std::unique_ptr<test::AppInputFixture> input_;
};

TEST_F(MouseInputTest, ShortClickDecidesAndALongHoldDoesNot) {
    Backend().SetMouseButton(0, true);
    for (int frame = 0; frame < 16; ++frame) {
        input_->Frame();
        EXPECT_EQ(input_->Pf().GetMouseWord() & button::kMouseDecide, button::kMouseDecide);
    }
    Backend().SetMouseButton(0, false);
    input_->Frame();
    EXPECT_TRUE(input_->Pf().ConsumeMouseDecide(false));

    Backend().SetMouseButton(0, true);
    for (int frame = 0; frame < 30; ++frame) input_->Frame();
    Backend().SetMouseButton(0, false);
    input_->Frame();
    EXPECT_FALSE(input_->Pf().ConsumeMouseDecide(false));
}

TEST_F(MouseInputTest, MatchMovesCountOnlyBeyondTheThreshold) {
    EXPECT_EQ(input_->Pf().GetMoveThreshold(), 11u);
    EXPECT_EQ(input_->Pf().GetWheelThreshold(), 6);
    EXPECT_EQ(input_->Pf().GetLongPressThreshold(), 17);
    Input::SetInputMode(1);
    input_->Frame();
    Backend().MoveMouse(11, 0);
    input_->Frame();
    EXPECT_EQ(input_->Pf().GetMouseWord() & button::kRight, 0);
    Backend().MoveMouse(12, 0);
    input_->Frame();
    EXPECT_EQ(input_->Pf().GetMouseWord() & button::kRight, button::kRight);
    input_->Frame();
    EXPECT_EQ(input_->Pf().GetMouseWord() & button::kRight, 0);
}

TEST_F(MouseInputTest, SeventhWheelFrameSteps) {
    Input::SetInputMode(1);
    input_->Frame();
    (void)input_->Pf().CaptureKey();  // takes the cursor as the capture baseline
    for (int frame = 0; frame < 6; ++frame) {
        Wheel(-120);  // toward the user: a positive wheel axis
        input_->Frame();
        EXPECT_EQ(input_->Pf().CaptureKey(), 0u);
    }
    Wheel(-120);
    input_->Frame();
    EXPECT_EQ(input_->Pf().CaptureKey(), 247u);
}

TEST_F(MouseInputTest, KeyFlagsDropTheMouseDecide) {
    Backend().SetMouseButton(0, true);
    input_->Frame();
    EXPECT_NE(input_->Pf().GetMouseWord() & button::kMouseDecide, 0);
    input_->Pf().SetKeyFlags(button::kStart);
    input_->Frame();
    EXPECT_EQ(input_->Pf().GetMouseWord() & button::kMouseDecide, 0);
    EXPECT_NE(Input::GetHold(0) & button::kStart, 0u);
}

TEST_F(MouseInputTest, AMoveOfThreePixelsMakesTheMouseTheLastDevice) {
    platform::input::PadState decide;
    decide.buttons = platform::input::kPadA;
    Backend().SetPadState(0, decide);
    input_->Frame();
    Backend().SetPadState(0, {});
    input_->Frame();
    EXPECT_FALSE(Input::GetLastInputDevice());
    Backend().MoveMouse(2, 0);
    input_->Frame();
    EXPECT_FALSE(Input::GetLastInputDevice());
    Backend().MoveMouse(3, 0);
    input_->Frame();
    EXPECT_TRUE(Input::GetLastInputDevice());
    EXPECT_TRUE(Input::IsMouseActive());
}

// A source that keeps every token it hands out, as the UI's collision world does, and says
// whether any is still held by the input layer.
class HeldTokens final : public rk::fw::PointerBlockSource {
public:
    [[nodiscard]] rk::fw::PointerBlockRef AcquirePointerBlock() override {
        tokens_.push_back(std::make_shared<rk::fw::PointerBlockToken>());
        return tokens_.back();
    }
    [[nodiscard]] bool IsPointerBlocked() {
        std::erase_if(tokens_, [](const rk::fw::PointerBlockRef& token) { return token.use_count() <= 1; });
        return !tokens_.empty();
    }

private:
    std::vector<rk::fw::PointerBlockRef> tokens_;
};

// The pointer is blocked from the UI while pads or the keyboard alone drive the input, and
// while the window is inactive; the mouse's use lifts the first block.
TEST_F(MouseInputTest, PointerBlocksFollowTheDeviceInUseAndTheWindow) {
    HeldTokens blocks;
    rk::fw::SetPointerBlockSource(&blocks);
    const uint32_t noPointerUse = Input::InputPf::kBlockNoPointerUse;
    platform::input::PadState decide;
    decide.buttons = platform::input::kPadA;
    Backend().SetPadState(0, decide);
    input_->Frame();
    Backend().SetPadState(0, {});
    input_->Frame();
    EXPECT_TRUE(input_->Pf().IsPointerBlockHeld(noPointerUse));
    EXPECT_TRUE(blocks.IsPointerBlocked());

    Backend().MoveMouse(5, 0);
    input_->Frame();
    EXPECT_FALSE(input_->Pf().IsPointerBlockHeld(noPointerUse));
    EXPECT_FALSE(blocks.IsPointerBlocked());

    Backend().SetKey(platform::input::dik::kDown, true);
    input_->Frame();
    Backend().SetKey(platform::input::dik::kDown, false);
    EXPECT_TRUE(Input::IsKeyboardOnly());
    EXPECT_TRUE(input_->Pf().IsPointerBlockHeld(noPointerUse));
    Backend().MoveMouse(5, 0);
    input_->Frame();
    EXPECT_FALSE(blocks.IsPointerBlocked());

    input_->Pf().SetWindowActive(false);
    EXPECT_TRUE(input_->Pf().IsPointerBlockHeld(Input::InputPf::kBlockInactiveWindow));
    EXPECT_TRUE(blocks.IsPointerBlocked());
    input_->Pf().SetWindowActive(true);
    EXPECT_FALSE(input_->Pf().IsPointerBlockHeld(Input::InputPf::kBlockInactiveWindow));

    // Leaving the layer drops every block.
    Backend().SetPadState(0, decide);
    input_->Frame();
    EXPECT_TRUE(blocks.IsPointerBlocked());
    input_->Pf().Terminate();
    EXPECT_FALSE(blocks.IsPointerBlocked());
    rk::fw::SetPointerBlockSource(nullptr);
}

// A screen turns the mouse step off and on again: while off, a held button reaches nothing.
TEST_F(MouseInputTest, TurningTheMouseStepOffStopsItsButtons) {
    input_->Pf().SetMouseMoveEnabled(false);
    EXPECT_FALSE(input_->Pf().IsGameMouseEnabled());
    Backend().SetMouseButton(0, true);
    input_->Frame();
    EXPECT_EQ(input_->Pf().GetMouseWord() & button::kMouseDecide, 0);

    input_->Pf().SetMouseMoveEnabled(true);
    input_->Frame();
    EXPECT_EQ(input_->Pf().GetMouseWord() & button::kMouseDecide, button::kMouseDecide);
}

}  // namespace

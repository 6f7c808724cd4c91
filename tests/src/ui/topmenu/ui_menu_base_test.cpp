#include "src/ui/topmenu/ui_menu_base.h"

#include <gtest/gtest.h>

#include "src/graphic/draw_list.h"
#include "tests/engine/ui/collision/ui_game_world.h"

namespace app::ui {
namespace ui_menu_base_test {

constexpr uint32_t Slot(uint32_t slot) { return 1u << slot; }
constexpr uint32_t kNo = UIMenuBase::kNoLink;

class StillDisplay final : public MenuDisplay {
public:
    [[nodiscard]] bool AreAllAnimationsEnded() const override { return true; }
};

// Counts the hooks a derived menu answers.
class CountingMenu final : public UIMenuBase {
public:
    using UIMenuBase::UIMenuBase;
    int moved = 0;
    int active = 0;
    int closed = 0;

protected:
    void OnCursorMoved() override { ++moved; }
    void OnActiveUpdate() override { ++active; }
    void OnClosed() override { ++closed; }
};

// Items 10 and 20 side by side; 20 has no link to the right, 30 is in no entry.
class UIMenuBaseTest : public rk::ui::test::UiGameWorld {
protected:
    void SetUp() override {
        UiGameWorld::SetUp();
        ScreenFade::SetBrightness(0, 0.0f);
        menu_ = new (&heap_) CountingMenu(&heap_);
        menu_->SetLinks({{10, {kNo, kNo, kNo, 20}}, {20, {kNo, kNo, 10, kNo}}});
        menu_->SetCurrentId(10);
        menu_->SetDisplay(&display_);
        game_->AddGameObject(menu_);
        menu_->Step(0);
        menu_->Step(0);
        ASSERT_EQ(menu_->GetState(), UIMenuBase::State::kActive);
    }

    StillDisplay display_;
    CountingMenu* menu_ = nullptr;
};

struct MoveCase {
    uint32_t start;
    uint32_t slots;
    uint32_t expected;
    int hooks;
};
class UIMenuMoveTest : public UIMenuBaseTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(UIMenuMoveTest, FollowsTheLinkOfTheHighestDirection) {
    menu_->SetCurrentId(GetParam().start);
    menu_->Step(GetParam().slots);
    EXPECT_EQ(menu_->GetCurrentId(), GetParam().expected);
    EXPECT_EQ(menu_->moved, GetParam().hooks);
}

INSTANTIATE_TEST_SUITE_P(Table, UIMenuMoveTest,
                         ::testing::Values(MoveCase{10, Slot(3), 20, 1}, MoveCase{20, Slot(2), 10, 1},
                                           MoveCase{20, Slot(3), 20, 0}, MoveCase{20, Slot(2) | Slot(3), 20, 0},
                                           MoveCase{30, Slot(3), 30, 0}, MoveCase{10, 0, 10, 0}));

TEST_F(UIMenuBaseTest, CancelWinsOverDecide) {
    menu_->Step(Slot(UIMenuBase::kSlotCancel) | Slot(UIMenuBase::kSlotDecide));
    EXPECT_EQ(menu_->GetState(), UIMenuBase::State::kClose);
    EXPECT_EQ(menu_->GetResult(), 1);
}

TEST_F(UIMenuBaseTest, ALockedMenuStillRunsItsHookAndLeaves) {
    menu_->SetLocked(true);
    menu_->Step(Slot(3));
    EXPECT_EQ(menu_->GetCurrentId(), 10u);
    EXPECT_EQ(menu_->active, 1);
    menu_->Step(Slot(UIMenuBase::kSlotDecide));
    EXPECT_EQ(menu_->GetResult(), 0);
    EXPECT_EQ(menu_->GetState(), UIMenuBase::State::kClose);
}

TEST_F(UIMenuBaseTest, ClosingFadesToBlackAndReportsOnce) {
    menu_->Step(Slot(UIMenuBase::kSlotDecide));
    for (int i = 0; i < 16; ++i) menu_->Step(0);
    EXPECT_TRUE(menu_->IsClosed());
    EXPECT_EQ(menu_->closed, 0);
    menu_->Step(0);
    menu_->Step(0);
    EXPECT_EQ(menu_->closed, 1);
}

}  // namespace ui_menu_base_test
}  // namespace app::ui

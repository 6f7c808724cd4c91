#include "src/ui/adventure/ui_adventure_area_intro.h"

#include <gtest/gtest.h>

#include "tests/engine/ui/collision/ui_game_world.h"

namespace app::ui {
namespace {

using IntroState = UIAdventureAreaIntro::State;

// The banner in a game without its layout: its animations count as played at once.
class UIAdventureAreaIntroTest : public rk::ui::test::UiGameWorld {
protected:
    void SetUp() override {
        UiGameWorld::SetUp();
        intro_ = static_cast<UIAdventureAreaIntro*>(UIAdventureAreaIntro::Create(&heap_));
        game_->AddGameObject(intro_);
    }
    UIAdventureAreaIntro* intro_ = nullptr;
};

// The banner holds for its time, then finishes; a second showing plays again but reports
// finished at once.
TEST_F(UIAdventureAreaIntroTest, TheBannerHoldsForItsTimeAndStaysFinished) {
    EXPECT_TRUE(intro_->IsIdle());
    intro_->Step(0.5f);
    EXPECT_EQ(intro_->GetState(), IntroState::kWait) << "nothing without a request";
    intro_->Show(1.0f, 2);
    intro_->Step(0.0f);
    intro_->Step(0.0f);
    EXPECT_EQ(intro_->GetState(), IntroState::kShowing);
    intro_->Step(0.6f);
    EXPECT_EQ(intro_->GetState(), IntroState::kShowing);
    EXPECT_FALSE(intro_->IsFinished());
    intro_->Step(0.6f);
    EXPECT_EQ(intro_->GetState(), IntroState::kOut);
    EXPECT_EQ(intro_->GetRemaining(), 0.0f);
    intro_->Step(0.0f);
    EXPECT_TRUE(intro_->IsFinished());
    EXPECT_EQ(intro_->GetState(), IntroState::kWait);
    intro_->Show(1.0f, 3);
    intro_->Step(0.0f);
    EXPECT_EQ(intro_->GetState(), IntroState::kIn) << "plays again";
    EXPECT_TRUE(intro_->IsFinished());
}

}  // namespace
}  // namespace app::ui

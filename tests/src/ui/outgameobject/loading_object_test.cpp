// The loading indicator's rules apart from its layout: it shows only once set up, closes only
// while shown, and a screen without the layout still sees it loop and close.
#include "src/ui/outgameobject/loading_object.h"

#include <gtest/gtest.h>

#include "tests/engine/ui/collision/ui_game_world.h"

namespace app::ui {
namespace {

class LoadingObjectTest : public rk::ui::test::UiGameWorld {
protected:
    void Step(LoadingObject* loading) { loading->Update(rk::game::StepTiming{1.0f / 60.0f}, 0); }
};

TEST_F(LoadingObjectTest, ShowAndCloseDoNothingBeforeSetUpOrWhileHidden) {
    auto* loading = static_cast<LoadingObject*>(LoadingObject::Create(&heap_));
    loading->Show();
    EXPECT_FALSE(loading->IsShown()) << "not set up yet";
    loading->Close();
    EXPECT_FALSE(loading->IsShown());
    game_->AddGameObject(loading);
    EXPECT_TRUE(loading->IsSetUp());
    EXPECT_FALSE(loading->IsShown()) << "shown only when asked to show at once";
    loading->Close();
    EXPECT_FALSE(loading->IsShown());
    EXPECT_FALSE(loading->IsLooping());
}

TEST_F(LoadingObjectTest, ShownAtOnceItLoopsAndCloseHidesItAfterGoingOut) {
    auto* loading = static_cast<LoadingObject*>(LoadingObject::Create(&heap_));
    loading->SetShowAtOnce(true);
    game_->AddGameObject(loading);
    EXPECT_TRUE(loading->IsShown());
    EXPECT_TRUE(loading->IsLooping()) << "without its layout nothing has to come in";
    loading->Close();
    EXPECT_FALSE(loading->IsLooping());
    Step(loading);
    EXPECT_FALSE(loading->IsShown());
    loading->Show();
    EXPECT_TRUE(loading->IsShown());
    loading->HideNow();
    EXPECT_FALSE(loading->IsShown());
}

}  // namespace
}  // namespace app::ui

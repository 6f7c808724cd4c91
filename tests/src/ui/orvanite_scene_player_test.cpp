#include "src/ui/orvanite_scene_player.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/orvanite/layer.h"
#include "engine/ui/sprite/layer_controller.h"
#include "tests/engine/ui/sprite/ui_object_fixture.h"

namespace app::ui {
namespace {

// The fixture's menu scene: layers "menu", "button", "title" and "ref_extra".
class ScenePlayerTest : public rk::ui::test::UiObjectWorld {
protected:
    void SetUp() override {
        layout_.refLayer = true;
        UiObjectWorld::SetUp();
        owner_ = new (&heap_) rk::game::GameObject(&heap_);
        game_->AddGameObject(owner_);
        player_ = std::make_unique<OrvaniteScenePlayer>(owner_, resource_, "main", true);
    }
    void TearDown() override {
        player_.reset();
        UiObjectWorld::TearDown();
    }

    rk::game::GameObject* owner_ = nullptr;
    std::unique_ptr<OrvaniteScenePlayer> player_;
};

TEST_F(ScenePlayerTest, RefLayersGetNoControllerButStayReachableThroughTheirCasts) {
    std::vector<uint16_t> ids;
    for (const rk::ui::LayerController* controller : player_->GetSprite()->GetControllers()) ids.push_back(controller->GetId());
    EXPECT_EQ(ids, (std::vector<uint16_t>{0, 1, 2}));
    EXPECT_TRUE(player_->GetLayer("ref_extra").IsNull());
    EXPECT_EQ(player_->GetLayerController("ref_extra"), nullptr);
    const SceneLayerRef title = player_->GetLayer("title");
    ASSERT_FALSE(title.IsNull());
    EXPECT_EQ(title.GetController(), player_->GetLayerController("title"));
    // The button layer is shown by the menu's reference casts.
    const SceneLayerRef shown = player_->GetRefCastLayer("menu", "btn_1");
    ASSERT_FALSE(shown.IsNull());
    EXPECT_EQ(shown.Get()->GetName(), "button");
    EXPECT_TRUE(player_->GetRefCastLayer("menu", "btn_9").IsNull());
}

TEST_F(ScenePlayerTest, AnimationsByNameKeepARunningOneUnlessForced) {
    rk::ui::LayerController* title = player_->GetLayerController("title");
    ASSERT_TRUE(title->PlayAnimation("blink"));
    title->SetFrame(10.0f);
    player_->SetAnimationAllByName("blink", false);
    EXPECT_FLOAT_EQ(title->GetFrame(), 10.0f);
    player_->SetAnimationAllByName("blink", true);
    EXPECT_FLOAT_EQ(title->GetFrame(), 0.0f);
    // Layers without the animation are left alone.
    EXPECT_FALSE(player_->GetLayer("menu").Get()->GetCurrentAnimationName() == "blink");
}

TEST_F(ScenePlayerTest, APoseLeavesTheRunningAnimationAtItsFrame) {
    rk::ui::LayerController* title = player_->GetLayerController("title");
    ASSERT_TRUE(title->PlayAnimation("blink"));
    title->SetFrame(7.0f);
    player_->PoseLayerAnimationAtFrame(player_->GetLayer("title"), "show", 5.0f);
    EXPECT_TRUE(title->IsCurrentAnimation("blink"));
    EXPECT_FLOAT_EQ(title->GetFrame(), 7.0f);
}

TEST_F(ScenePlayerTest, JumpToEndAllSparesTheNamedAnimation) {
    rk::ui::LayerController* title = player_->GetLayerController("title");
    rk::ui::LayerController* button = player_->GetLayerController("button");
    ASSERT_TRUE(title->PlayAnimation("blink"));
    ASSERT_TRUE(button->PlayAnimation("act_in"));
    title->SetFrame(3.0f);
    player_->JumpToEndAll("blink");
    EXPECT_FLOAT_EQ(title->GetFrame(), 3.0f);
    EXPECT_FLOAT_EQ(button->GetFrame(), button->GetLayer()->GetEndFrame());
}

TEST_F(ScenePlayerTest, ListenersHearOfCompositionsInOrderAndLeaveByIdentity) {
    struct Listener final : OrvaniteScenePlayer::OrvanitePlayerListener {
        Listener(std::vector<int>* log, int id) : log_(log), id_(id) {}
        void OnCompositionCreated() override { log_->push_back(id_); }
        std::vector<int>* log_;
        int id_;
    };
    std::vector<int> log;
    Listener first(&log, 1);
    Listener second(&log, 2);
    Listener third(&log, 3);
    Listener stranger(&log, 4);
    player_->AddPlayerListener(&first);
    player_->AddPlayerListener(&second);
    player_->AddPlayerListener(&third);
    player_->RemovePlayerListener(&second);
    player_->RemovePlayerListener(&stranger);
    player_->CreateComposition();
    EXPECT_EQ(log, (std::vector<int>{1, 3}));
    EXPECT_NE(player_->GetComposition(), nullptr);
}

TEST_F(ScenePlayerTest, UnknownSceneLeavesAPlayerWithoutLayers) {
    OrvaniteScenePlayer empty(owner_, resource_, "missing", true);
    EXPECT_EQ(empty.GetScene(), nullptr);
    EXPECT_TRUE(empty.GetLayer("title").IsNull());
    // Both sprites are on the object; the empty player's has no controllers.
    EXPECT_TRUE(empty.AreAllLayersEnded());
    EXPECT_TRUE(empty.GetSprite()->GetControllers().empty());
}

}  // namespace
}  // namespace app::ui

// The layer controller on a sprite's title layer ("show": 10 frames, "blink": 20 looping)
// and its button layers: playback, the queue and its delegate, poses from other
// animations, casts by name and following.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/project.h"
#include "engine/ui/sprite/layer_controller.h"
#include "engine/ui/sprite/orvanite_handle.h"
#include "tests/engine/ui/sprite/ui_object_fixture.h"

namespace rk::ui {
namespace {

class LayerControllerTest : public test::UiObjectWorld {
protected:
    void SetUp() override {
        test::UiObjectWorld::SetUp();
        sprite_ = MakeUIObject();
        ASSERT_NE(sprite_, nullptr);
        title_ = sprite_->CreateLayerController("main", "title", 1);
        ASSERT_NE(title_, nullptr);
        ASSERT_NE(title_->GetLayer(), nullptr);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) sprite_->Step(kFrame);
    }

    LayerController::EndDelegate Recorder() {
        return [this](LayerController* controller, const char* name) {
            EXPECT_EQ(controller, title_);
            ended_.emplace_back(name);
        };
    }

    GOCSprite* sprite_ = nullptr;
    LayerController* title_ = nullptr;
    std::vector<std::string> ended_;
};

TEST_F(LayerControllerTest, PlayingShowsTheLayerAndAnUnknownNameChangesNothing) {
    EXPECT_FALSE(title_->IsVisible());
    EXPECT_FALSE(title_->PlayAnimation("missing"));
    EXPECT_FALSE(title_->IsVisible());
    EXPECT_EQ(title_->GetAnimationIndex("missing"), -1);
    ASSERT_TRUE(title_->PlayAnimation("show"));
    EXPECT_TRUE(title_->IsVisible());
    EXPECT_TRUE(title_->IsCurrentAnimation("show"));
    EXPECT_FALSE(title_->IsAnimationEnd());
    Frames(10);
    EXPECT_TRUE(title_->IsAnimationEnd());
    EXPECT_TRUE(title_->IsAnimationSettled());
    EXPECT_TRUE(title_->PlayAnimation("blink"));
    Frames(40);
    EXPECT_FALSE(title_->IsAnimationEnd()) << "a loop never ends";
    EXPECT_TRUE(title_->IsAnimationSettled());
}

TEST_F(LayerControllerTest, TheEndDelegateFiresOnceAfterTheEndFrame) {
    ASSERT_TRUE(title_->PlayAnimationWithCallback("show", Recorder()));
    Frames(9);
    EXPECT_TRUE(ended_.empty());
    Frames(1);
    EXPECT_TRUE(ended_.empty()) << "heard in the next step's queue update";
    Frames(1);
    EXPECT_EQ(ended_, std::vector<std::string>{"show"});
    Frames(5);
    EXPECT_EQ(ended_.size(), 1u);
    // A new play drops a delegate that has not fired.
    ASSERT_TRUE(title_->PlayAnimationWithCallback("show", Recorder()));
    ASSERT_TRUE(title_->PlayAnimation("show"));
    Frames(12);
    EXPECT_EQ(ended_.size(), 1u);
}

TEST_F(LayerControllerTest, AQueueEndingInALoopSettlesThere) {
    title_->QueueAnimation("show");
    title_->QueueAnimation("missing");
    title_->QueueAnimation("blink");
    title_->PlayQueueWithCallback(Recorder());
    EXPECT_EQ(title_->GetQueuePosition(), 0);
    EXPECT_FALSE(title_->IsAnimationSettled());
    Frames(11);
    EXPECT_EQ(ended_, std::vector<std::string>{"show"});
    EXPECT_TRUE(title_->IsCurrentAnimation("blink"));
    EXPECT_TRUE(title_->IsLastQueuedRunning(true));
    EXPECT_TRUE(title_->IsAnimationSettled());
    Frames(60);
    EXPECT_EQ(ended_.size(), 1u);
}

TEST_F(LayerControllerTest, AFinishedQueueGoesIdleAndPlaysAgainFromItsStart) {
    title_->PlayQueue();
    EXPECT_TRUE(title_->IsQueueIdle()) << "an empty queue does nothing";
    title_->QueueAnimation("show");
    title_->QueueAnimation("show");
    title_->PlayQueueWithCallback(Recorder());
    Frames(11);
    EXPECT_EQ(title_->GetQueuePosition(), 1);
    Frames(11);
    EXPECT_TRUE(title_->IsQueueIdle());
    EXPECT_EQ(ended_, (std::vector<std::string>{"show", "show"}));
    title_->PlayQueue();
    EXPECT_EQ(title_->GetQueuePosition(), 0);
    // Stopping pauses and forgets the queue; StopAnimation keeps it.
    title_->StopAnimation();
    EXPECT_TRUE(title_->IsQueueIdle());
    title_->PlayQueue();
    EXPECT_EQ(title_->GetQueuePosition(), 0);
    title_->Stop();
    EXPECT_TRUE(title_->GetLayer()->IsPaused());
    title_->PlayQueue();
    EXPECT_TRUE(title_->IsQueueIdle());
}

TEST_F(LayerControllerTest, AReversedAnimationEndsAtItsStart) {
    ASSERT_TRUE(title_->PlayAnimation("show"));
    title_->GetLayer()->SetReverse(true);
    title_->SetFrame(3.0f);
    EXPECT_FALSE(title_->IsAnimationEnd());
    Frames(3);
    EXPECT_TRUE(title_->IsAnimationEnd());
}

TEST_F(LayerControllerTest, APoseFromAnotherAnimationLeavesTheCurrentOneRunning) {
    ASSERT_TRUE(title_->PlayAnimation("blink"));
    Frames(5);
    Orvanite::Cast* bar = title_->FindCastDeep("bar");
    ASSERT_NE(bar, nullptr);
    // "show" scales the bar from 0 to 1 over its ten frames.
    EXPECT_TRUE(title_->ApplyAnimationAtRatio("show", 0.5f));
    EXPECT_FLOAT_EQ(bar->GetTransform().scale[0], 0.5f);
    EXPECT_TRUE(title_->IsCurrentAnimation("blink"));
    EXPECT_FLOAT_EQ(title_->GetFrame(), 5.0f);
    EXPECT_TRUE(title_->ApplyAnimationAtIntFrame("show", 10));
    EXPECT_FLOAT_EQ(bar->GetTransform().scale[0], 1.0f);
    EXPECT_TRUE(title_->ApplyAnimationAtRatio("show", 1.0f));
    EXPECT_FLOAT_EQ(bar->GetTransform().scale[0], 1.0f);
    title_->SetVisible(false);
    EXPECT_FALSE(title_->ApplyAnimationAtFrame("missing", 2.0f));
    EXPECT_TRUE(title_->IsVisible()) << "a pose shows the layer even for a name it lacks";
    EXPECT_TRUE(title_->IsCurrentAnimation("blink"));
}

TEST_F(LayerControllerTest, CastsAreFoundAndEditedByName) {
    EXPECT_TRUE(title_->HasCast("bar"));
    EXPECT_FALSE(title_->HasCast("nothing"));
    EXPECT_FALSE(title_->SetCastPosition("nothing", {1.0f, 2.0f, 0.0f}));

    // Colours travel with their bytes reversed, both ways.
    ASSERT_TRUE(title_->SetCastColor("bar", 0x11223344u));
    EXPECT_EQ(title_->FindCastDeep("bar")->GetTransform().color, 0x44332211u);
    uint32_t colour = 0;
    ASSERT_TRUE(title_->GetCastColor("bar", &colour));
    EXPECT_EQ(colour, 0x11223344u);

    std::array<float, 2> size{};
    ASSERT_TRUE(title_->GetCastSize("bar", &size));
    EXPECT_EQ(size, (std::array<float, 2>{120.0f, 10.0f}));
    EXPECT_FALSE(title_->GetCastSize("pos", &size)) << "a null cast has no size";

    ASSERT_TRUE(title_->PlayAnimation("show"));
    Frames(10);
    ASSERT_TRUE(title_->SetCastPosition("bar", {100.0f, 40.0f, 0.0f}));
    LayerController::Vector3 at{};
    ASSERT_TRUE(title_->GetCastWorldPosition("bar", &at));
    EXPECT_FLOAT_EQ(at[0], 100.0f);
    EXPECT_FLOAT_EQ(at[1], 40.0f);

    Orvanite::Cast* bar = title_->FindCastDeep("bar");
    EXPECT_TRUE(IsCastShown(bar));
    ASSERT_TRUE(title_->SetCastVisible("bar", false));
    EXPECT_FALSE(IsCastShown(bar));
    title_->SetCastVisible("bar", true);
    title_->SetVisible(false);
    EXPECT_FALSE(IsCastShown(bar)) << "its layer is hidden";
    EXPECT_FALSE(IsCastShown(nullptr));
}

TEST_F(LayerControllerTest, AButtonLayerIsReachedThroughItsReferenceCast) {
    LayerController* menu = sprite_->CreateLayerController("main", "menu", 2);
    ASSERT_TRUE(menu->PlayAnimation("missing") == false);
    LayerController* button = menu->GetRefCastLayer("btn_1", 20);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetLayer(), menu->FindCastDeep("btn_1")->GetShownLayer());
    EXPECT_EQ(menu->GetRefCastLayer("btn_1", 20), button) << "the same controller again";
    EXPECT_EQ(menu->GetRefCastLayer("cnt_menu", 21), nullptr) << "not a reference cast";
    EXPECT_TRUE(button->PlayAnimation("act_in"));
}

TEST_F(LayerControllerTest, TheLayerFollowsACastOrAPositionThroughItsPosCast) {
    ASSERT_TRUE(title_->PlayAnimation("show"));
    LayerController* menu = sprite_->CreateLayerController("main", "menu", 2);
    ASSERT_TRUE(menu->SetCastPosition("btn_2", {60.0f, 70.0f, 0.0f}));
    title_->SetFollowCast(menu->GetCast("btn_2"));
    EXPECT_TRUE(title_->HasFollowCast());
    const LayerController::Vector3 ignored{5.0f, 5.0f, 0.0f};
    title_->SetFollowPosition(&ignored);
    Frames(1);
    Orvanite::Cast* pos = title_->FindCastDeep("pos");
    EXPECT_FLOAT_EQ(pos->GetTransform().position[0], 60.0f);
    EXPECT_FLOAT_EQ(pos->GetTransform().position[1], 70.0f);

    title_->SetFollowCast(OrvaniteCastHandle());
    EXPECT_FALSE(title_->HasFollowCast());
    Frames(1);
    EXPECT_FLOAT_EQ(pos->GetTransform().position[0], 5.0f);
    title_->SetFollowPosition(nullptr);
}

}  // namespace
}  // namespace rk::ui

#include "src/ui/fieldlayout/sprite_field_layout_view.h"

#include <gtest/gtest.h>

#include "engine/ui/orvanite/cast.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "engine/ui/sprite/layer_controller.h"
#include "tests/engine/ui/sprite/ui_object_fixture.h"

namespace app::ui::fieldlayout {
namespace {

// A UI object showing the test layout: its "title" layer (a "pos" cast holding a bar) is
// layer 3 of sprite 0 to the view.
class SpriteViewTest : public rk::ui::test::UiObjectWorld {
protected:
    void SetUp() override {
        rk::ui::test::UiObjectWorld::SetUp();
        sprite_ = MakeUIObject();
        ASSERT_NE(sprite_, nullptr);
        title_ = sprite_->CreateLayerController("main", "title", 3);
        ASSERT_NE(title_, nullptr);
        view_.SetSprite(0, sprite_);
    }

    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::LayerController* title_ = nullptr;
    SpriteFieldLayoutView view_;
};

TEST_F(SpriteViewTest, LayersAreTheSpritesControllersByIdAndMissingOnesAreSkipped) {
    EXPECT_TRUE(view_.HasLayer(0, 3));
    EXPECT_FALSE(view_.HasLayer(0, 4));
    EXPECT_FALSE(view_.HasLayer(1, 3));
    EXPECT_FALSE(view_.HasLayer(SpriteFieldLayoutView::kMaxSprites, 3));
    view_.SetVisible(0, 3, false);
    EXPECT_FALSE(view_.IsVisible(0, 3));
    view_.SetVisible(0, 3, true);
    EXPECT_TRUE(view_.IsVisible(0, 3));
    view_.Play(0, 3, "show");
    EXPECT_TRUE(title_->IsCurrentAnimation("show"));
    // Nothing happens to a layer that is not there.
    view_.Play(0, 9, "show");
    view_.SetCastText(2, 0, "score_1p", "00000000");
    EXPECT_FALSE(view_.IsVisible(0, 9));
}

TEST_F(SpriteViewTest, AFrameFollowsAPositionThenIsLetGo) {
    const FollowPosition rest = view_.GetCastPosition(0, 3, "pos");
    const FollowPosition moved{rest[0] + 30.0f, rest[1] - 12.0f, rest[2], 1.0f};
    view_.SetFollowPosition(0, 3, &moved);
    FollowPosition now = view_.GetCastPosition(0, 3, "pos");
    EXPECT_FLOAT_EQ(now[0], moved[0]);
    EXPECT_FLOAT_EQ(now[1], moved[1]);
    view_.SetFollowPosition(0, 3, &rest);
    view_.SetFollowPosition(0, 3, nullptr);
    now = view_.GetCastPosition(0, 3, "pos");
    EXPECT_FLOAT_EQ(now[0], rest[0]);
    view_.SetFrameTurn(0, 3, 0.0f, -1.0f);
    EXPECT_EQ(title_->FindCastDeep("pos")->GetTransform().scale[0], -1.0f);
}

}  // namespace
}  // namespace app::ui::fieldlayout

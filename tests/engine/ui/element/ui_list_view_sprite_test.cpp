// A list view beside a sprite: the bar of its "scrollbar" child follows the scroll through
// the bar layer's "PRM_size" and "PRM_pos" poses, and deciding plays the item's press.
#include <gtest/gtest.h>

#include "engine/ui/element/ui_list_cursor_element.h"
#include "engine/ui/element/ui_list_view_element.h"
#include "engine/ui/element/ui_scrollbar_element.h"
#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/project.h"
#include "engine/ui/sprite/layer_controller.h"
#include "tests/engine/ui/element/list_view_fixture.h"
#include "tests/engine/ui/sprite/ui_object_fixture.h"

namespace rk::ui {
namespace {

constexpr float kBarTravel = 100.0f;

// The list fixture with a bar ("thumb" scaled by "PRM_size", moved by "PRM_pos") and a press
// animation on its items.
layout_writer::LayoutModel ListWithBar() {
    layout_writer::LayoutModel model = test::ListViewModel({});
    layout_writer::SceneModel& scene = model.scenes[0];
    constexpr int32_t kBarLayer = 3;
    layout_writer::LayerModel bar;
    bar.name = "bar";
    bar.casts.push_back(test::Block("thumb", 1, 8.0f, 100.0f, 0xFFFFFFFFu));
    bar.animations = {
        {"PRM_size", 1, 100, 0, {{1, {Orvanite::test::FloatTrack(7, Orvanite::kInterpolationLinear, {{0, 0.0f}, {100, 1.0f}})}}}},
        {"PRM_pos", 2, 100, 0, {{1, {Orvanite::test::FloatTrack(1, Orvanite::kInterpolationLinear, {{0, 0.0f}, {100, kBarTravel}})}}}},
    };
    scene.layers.push_back(bar);
    std::vector<layout_writer::CastModel>& casts = scene.layers[0].casts;
    layout_writer::CastModel scrollbar;
    scrollbar.name = "scrollbar";
    scrollbar.id = 200;
    scrollbar.flags = Orvanite::kCastKindReference;
    scrollbar.reference = layout_writer::ReferenceModel{0, kBarLayer, 0, 0};
    casts.back().nextSibling = static_cast<int16_t>(casts.size());
    casts.push_back(scrollbar);
    layout_writer::LayerModel& item = scene.layers[1];
    item.animations = {{"loop", 1, 30, 1, {}},
                       {"press", 2, 8, 0, {{1, test::ScaleTracks({{0, 1.0f}, {4, 0.9f}, {8, 1.0f}})}}}};
    return model;
}

class ListViewSpriteTest : public test::UiObjectWorld {
protected:
    [[nodiscard]] layout_writer::LayoutModel Model() const override { return ListWithBar(); }

    void SetUp() override {
        test::UiObjectWorld::SetUp();
        sprite_ = MakeUIObject();
        ASSERT_NE(sprite_, nullptr);
        // The screen shows the list's layer; the layers the list shows come along.
        sprite_->CreateLayerController("main", "menu", 1)->SetVisible(true);
        Orvanite::Cast* cast = sprite_->GetProject()->FindScene("main")->FindLayer("menu")->FindCast("lv_menu");
        list_ = test::MakeElement<UIListViewElement>(&heap_, cast, sprite_);
    }

    void TearDown() override {
        list_.reset();
        test::UiObjectWorld::TearDown();
    }

    void Start(int32_t items) {
        for (int32_t i = 0; i < items; ++i) list_->AddItem(static_cast<uint64_t>(i));
        list_->Start();
        Frames(1);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            list_->Update(kFrame);
            sprite_->Step(kFrame);
        }
    }

    [[nodiscard]] float ThumbY() const {
        return list_->GetScrollbar()->GetController()->FindCastDeep("thumb")->GetTransform().position[1];
    }

    GOCSprite* sprite_ = nullptr;
    test::ElementRef<UIListViewElement> list_;
};

TEST_F(ListViewSpriteTest, TheBarShowsTheVisiblePartAndFollowsTheScroll) {
    Start(12);  // four rows of three, two visible
    UIScrollbarElement* bar = list_->GetScrollbar();
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->GetThumbSize(), 0.5f);
    EXPECT_FLOAT_EQ(bar->GetThumbPosition(), 0.0f);
    EXPECT_TRUE(bar->GetController()->IsVisible());
    EXPECT_FLOAT_EQ(ThumbY(), 0.0f);

    list_->MoveFirstCursor(10, false, true);
    Frames(12);
    ASSERT_EQ(list_->GetScrollPosition(), list_->GetScrollTarget());
    EXPECT_FLOAT_EQ(bar->GetThumbPosition(), 1.0f);
    // The thumb travels the part of the bar its size leaves free.
    EXPECT_FLOAT_EQ(ThumbY(), 0.5f * kBarTravel);
}

TEST_F(ListViewSpriteTest, AListThatFitsHidesItsBar) {
    Start(5);
    UIScrollbarElement* bar = list_->GetScrollbar();
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->GetThumbSize(), 1.0f);
    EXPECT_FALSE(bar->GetController()->IsVisible());
    bar->SetThumbSize(0.0f);
    EXPECT_FLOAT_EQ(bar->GetThumbSize(), UIScrollbarElement::kMinThumbSize);
}

TEST_F(ListViewSpriteTest, DecidingPlaysTheItemsPressUnlessTurnedOff) {
    Start(12);
    list_->MoveFirstCursor(4, true, true);
    Frames(1);
    EXPECT_TRUE(list_->AreItemsReady());
    UIElementInput decide;
    decide.action = UIElementInput::kActionDecide;
    decide.flags = UIElementInput::kFlagPressed;
    list_->OnInput(decide);
    EXPECT_TRUE(decide.handled);
    LayerController* pressed = nullptr;
    for (int32_t k = 0; k < 12 && pressed == nullptr; ++k) {
        LayerController* controller = list_->GetItemController(k);
        if (controller != nullptr && controller->IsCurrentAnimation("press")) pressed = controller;
    }
    ASSERT_NE(pressed, nullptr);
    EXPECT_FALSE(list_->AreItemsReady()) << "the press still plays before the idle loop";
    EXPECT_FALSE(list_->IsReady());
    Frames(10);
    EXPECT_TRUE(pressed->IsCurrentAnimation("loop")) << "back to idle after the press";
    EXPECT_TRUE(list_->AreItemsReady()) << "the looping last entry is nothing pending";

    list_->SetPressFeedback(false);
    list_->MoveFirstCursor(5, true, true);
    Frames(1);
    UIElementInput again = decide;
    list_->OnInput(again);
    for (int32_t k = 0; k < 12; ++k) {
        if (LayerController* controller = list_->GetItemController(k)) {
            EXPECT_FALSE(controller->IsCurrentAnimation("press"));
        }
    }
}

TEST_F(ListViewSpriteTest, CursorsMadeAtDifferentTimesBlinkInPhase) {
    Orvanite::Cast* cursorCast = sprite_->GetProject()->FindScene("main")->FindLayer("menu")->FindCast("cursor");
    auto first = test::MakeElement<UIListCursorElement>(&heap_, cursorCast, sprite_, uint8_t{0});
    first->SetVisible(true);  // the list hides its free cursor casts
    first->PlayAppear();
    EXPECT_TRUE(first->GetController()->IsCurrentAnimation("in"));
    Frames(7);
    ASSERT_TRUE(first->GetController()->IsCurrentAnimation("loop"));
    auto second = test::MakeElement<UIListCursorElement>(&heap_, cursorCast, sprite_, uint8_t{1});
    second->PlayIdle();
    Frames(3);
    // Both on the shared clock: 1.25 s into a 30-frame loop is frame 15.
    first->SyncLoops(1.25f);
    second->SyncLoops(1.25f);
    EXPECT_FLOAT_EQ(first->GetController()->GetFrame(), 15.0f);
    EXPECT_FLOAT_EQ(second->GetController()->GetFrame(), first->GetController()->GetFrame());

    // No press animation: the press goes straight to the idle loop standing in for the
    // highlight loop.
    first->PlayPress();
    EXPECT_TRUE(first->GetController()->IsCurrentAnimation("loop"));
    first->SetItem(4);
    first->Hide();
    EXPECT_FALSE(first->IsVisible());
    EXPECT_EQ(first->GetItemIndex(), -1);
    EXPECT_TRUE(cursorCast->IsHidden());
}

}  // namespace
}  // namespace rk::ui

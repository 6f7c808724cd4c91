#include "src/ui/outgameobject/chat_icon_task.h"

#include <gtest/gtest.h>

#include "engine/ui/sprite/goc_sprite.h"
#include "engine/ui/sprite/layer_controller.h"
#include "tests/engine/ui/sprite/ui_object_fixture.h"

namespace app::ui {
namespace chat_icon_task_test {

constexpr uint32_t kCentre = 4;

// One chat icon layer with the animations and side poses the icon plays.
class ChatIconTaskTest : public rk::ui::test::UiObjectWorld {
protected:
    [[nodiscard]] layout_writer::LayoutModel Model() const override {
        layout_writer::LayoutModel model;
        model.projectName = "chat";
        layout_writer::SceneModel scene;
        scene.name = "chat";
        scene.width = 320;
        scene.height = 180;
        layout_writer::LayerModel icon;
        icon.name = "chat_icon";
        icon.id = 1;
        icon.casts.push_back(Orvanite::test::ImageCast("img_chat", 1, 20.0f, 20.0f, kCentre));
        uint32_t id = 1;
        for (const char* name : {"in", "out", "typ_lt_chat_on", "typ_lt_chat_off", "typ_rt_chat_on", "typ_rt_chat_off"}) {
            icon.animations.push_back({name, id++, 6, 0, {}});
        }
        icon.animations.push_back({"loop", id++, 30, 1, {}});
        icon.animations.push_back({"chat", id++, 30, 1, {}});
        scene.layers.push_back(icon);
        model.scenes.push_back(scene);
        return model;
    }
    void SetUp() override {
        UiObjectWorld::SetUp();
        if (HasFatalFailure()) return;
        task_ = static_cast<ChatIconTask*>(ChatIconTask::Create(&heap_));
        game_->AddGameObject(task_);
        auto* sprite = static_cast<rk::ui::GOCSprite*>(task_->CreateComponent(rk::ui::GOCSprite::GetStaticClass()));
        task_->AddComponent(sprite);
        rk::ui::GOCSprite::SetupDesc desc;
        desc.project = resource_;
        sprite->Setup(desc);
        layer_ = sprite->CreateLayerController("chat", "chat_icon", 1);
        ASSERT_NE(layer_, nullptr);
        layer_->SetVisible(false);
        task_->Bind(0, layer_, ChatIconTask::kSideRight);
        task_->Refresh();  // nothing shown yet: off stays off
    }

    ChatIconTask* task_ = nullptr;
    rk::ui::LayerController* layer_ = nullptr;
};

TEST_F(ChatIconTaskTest, AnIconEntersOnceThenPlaysItsStateAndLeavesWhenOff) {
    EXPECT_FALSE(layer_->IsVisible());
    task_->SetState(0, ChatIconTask::kStateOn);
    task_->Refresh();
    EXPECT_TRUE(layer_->IsVisible());
    EXPECT_TRUE(layer_->IsCurrentAnimation("in"));
    EXPECT_EQ(task_->GetRecord(0).shown, 1);
    EXPECT_EQ(task_->GetRecord(0).dirty, 0);

    task_->SetState(0, ChatIconTask::kStateTalking);
    task_->Refresh();
    EXPECT_TRUE(layer_->IsCurrentAnimation("chat")) << "a shown icon does not enter again";

    task_->Update(rk::game::StepTiming{kFrame}, 1);
    EXPECT_EQ(task_->GetRecord(0).state, ChatIconTask::kStateOff);
    EXPECT_TRUE(layer_->IsCurrentAnimation("out"));
    EXPECT_EQ(task_->GetRecord(0).shown, 0);
}

// The frame's update takes the states back to off; a running session whose flag word is 0
// keeps the icons as they are.
TEST_F(ChatIconTaskTest, TheUpdateClearsStatesAndASessionWithoutFlagsKeepsTheIcons) {
    task_->SetState(0, ChatIconTask::kStateOffVariant);
    task_->SetState(2, ChatIconTask::kStateOn);
    task_->Refresh();
    ASSERT_EQ(task_->GetRecord(0).shown, 1);
    task_->SetSessionQuery([] { return ChatIconTask::Session{true, 0}; });
    task_->Update(rk::game::StepTiming{kFrame}, 1);
    EXPECT_EQ(task_->GetRecord(0).state, ChatIconTask::kStateOff);
    EXPECT_EQ(task_->GetRecord(2).state, ChatIconTask::kStateOff) << "an unbound record is cleared too";
    EXPECT_EQ(task_->GetRecord(0).shown, 1);
    EXPECT_FALSE(layer_->IsCurrentAnimation("out"));

    task_->SetState(0, ChatIconTask::kStateOn);
    task_->SetSessionQuery([] { return ChatIconTask::Session{true, 1}; });
    task_->Update(rk::game::StepTiming{kFrame}, 1);
    EXPECT_TRUE(layer_->IsCurrentAnimation("out"));
}

}  // namespace chat_icon_task_test
}  // namespace app::ui

// Elements built on a layout's casts inside a game object with a collider: a row of three
// buttons in a "cnt_" group, the first with its own "btn_coli" hit area.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/framework/game/game_object.h"
#include "engine/ui/collision/goc_ui_collider.h"
#include "engine/ui/collision/ui_pointer_message.h"
#include "engine/ui/collision/ui_shape.h"
#include "engine/ui/element/ui_element.h"
#include "engine/ui/element/ui_group_element.h"
#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/project.h"
#include "tests/engine/ui/collision/ui_game_world.h"
#include "tests/engine/ui/element/list_view_fixture.h"
#include "tools/layout_writer/layout_writer.h"

namespace rk::ui {
namespace {

// An element that logs what its group asks of it.
class LoggingElement final : public UIElement {
public:
    LoggingElement(qel::fnd::IAllocator* allocator, Orvanite::Cast* cast, rk::game::GOComponent* owner,
                   std::vector<std::string>* log)
        : UIElement(allocator, cast, owner), log_(log) {}
    void Select() override { log_->push_back("select " + GetName()); }
    void Deselect() override { log_->push_back("deselect " + GetName()); }

private:
    std::vector<std::string>* log_;
};

layout_writer::CastModel At(layout_writer::CastModel cast, float x, float y) {
    cast.transform2D.x = x;
    cast.transform2D.y = y;
    return cast;
}

// Layer "menu": "cnt_row" holding btn_a (with its own btn_coli), btn_b and btn_c side by
// side, and a second "btn_coli" beside the group.
layout_writer::LayoutModel RowModel(float cY) {
    layout_writer::CastModel group;
    group.name = "cnt_row";
    group.id = 1;
    group.firstChild = 1;
    group.nextSibling = 5;
    layout_writer::CastModel a = At(test::Block("btn_a", 2, 80, 40, 0xFFFFFFFFu), 100, 100);
    a.firstChild = 4;
    a.nextSibling = 2;
    layout_writer::CastModel b = At(test::Block("btn_b", 3, 80, 40, 0xFFFFFFFFu), 200, 100);
    b.nextSibling = 3;
    layout_writer::CastModel c = At(test::Block("btn_c", 4, 80, 40, 0xFFFFFFFFu), 300, cY);
    layout_writer::CastModel ownHit = test::Block("btn_coli", 5, 60, 30, 0xFFFFFFFFu);
    layout_writer::CastModel otherHit = At(test::Block("btn_coli", 6, 60, 30, 0xFFFFFFFFu), 500, 300);
    layout_writer::LayoutModel model = Orvanite::test::OneLayer({group, a, b, c, ownHit, otherHit});
    model.scenes[0].layers[0].name = "menu";
    return model;
}

class GroupElementTest : public test::UiGameWorld {
protected:
    void SetUp() override {
        test::UiGameWorld::SetUp();
        object_ = new (&heap_) rk::game::GameObject(&heap_);
        game_->AddGameObject(object_);
        collider_ = static_cast<GOCUICollider*>(GOCUICollider::Create(&heap_));
        ASSERT_TRUE(object_->AddComponent(collider_));
    }

    void TearDown() override {
        if (group_ != nullptr) group_->Release();
        test::UiGameWorld::TearDown();
    }

    void Build(float cY = 100.0f, uint32_t wrapMode = UIGroupElement::kDefaultWrapMode) {
        file_ = layout_writer::WriteLayout(RowModel(cY));
        ASSERT_EQ(data_.Load(file_.data(), file_.size()), Orvanite::LoadError::kNone);
        project_ = Orvanite::Project::CreateFromData(data_);
        ASSERT_NE(project_, nullptr);
        project_->Update(0.0f);
        layer_ = project_->GetScenes()[0]->FindLayer("menu");
        group_ = new (&heap_) UIGroupElement(&heap_, layer_->FindCast("cnt_row"), collider_,
                                             UIGroupElement::kLayoutDecideAtStart, wrapMode);
        group_->AddRef();
        for (const char* name : {"btn_a", "btn_b", "btn_c"}) {
            auto* item = new (&heap_) LoggingElement(&heap_, layer_->FindCast(name), collider_, &log_);
            group_->AddItem(item);
            group_->AddChild(item);
        }
        group_->Start();
        group_->SetSelectedMark(true);
    }

    std::vector<std::string> Press(uint32_t action, uint32_t flags) {
        UIElementInput input;
        input.action = action;
        input.flags = flags;
        group_->OnInput(input);
        std::vector<std::string> taken;
        taken.swap(log_);
        return taken;
    }

    rk::game::GameObject* object_ = nullptr;
    GOCUICollider* collider_ = nullptr;
    std::vector<uint8_t> file_;
    Orvanite::LayoutData data_;
    std::unique_ptr<Orvanite::Project> project_;
    Orvanite::Layer* layer_ = nullptr;
    UIGroupElement* group_ = nullptr;
    std::vector<std::string> log_;
};

using Log = std::vector<std::string>;
constexpr uint32_t kRight = 3;
constexpr uint32_t kLeft = 2;
constexpr uint32_t kDown = 1;

TEST_F(GroupElementTest, ARowNavigatesLeftAndRightAndWrapsOnlyOnAFreshPress) {
    Build();
    EXPECT_EQ(group_->GetLayout(), UIGroupElement::kLayoutHorizontal);
    EXPECT_EQ(group_->GetSelected(), 0);
    EXPECT_EQ(Press(kRight, UIElementInput::kFlagPressed), (Log{"deselect btn_a", "select btn_b"}));
    EXPECT_EQ(Press(kDown, UIElementInput::kFlagPressed), Log{}) << "a row ignores up and down";
    EXPECT_EQ(Press(kRight, UIElementInput::kFlagRepeat), (Log{"deselect btn_b", "select btn_c"}));
    EXPECT_EQ(Press(kRight, UIElementInput::kFlagRepeat), Log{}) << "a repeat stays at the end";
    EXPECT_EQ(Press(kRight, UIElementInput::kFlagPressed), (Log{"deselect btn_c", "select btn_a"}));
    EXPECT_EQ(Press(kLeft, 0), Log{}) << "neither pressed nor repeated";
}

TEST_F(GroupElementTest, ItemsOnDifferentRowsMakeAColumnAndDisabledItemsAreSkipped) {
    Build(160.0f);
    EXPECT_EQ(group_->GetLayout(), UIGroupElement::kLayoutVertical);
    group_->GetItems()[1]->SetEnabled(false);
    EXPECT_EQ(Press(kDown, UIElementInput::kFlagPressed), (Log{"deselect btn_a", "select btn_c"}));
    EXPECT_EQ(group_->CountSelectable(), 2);
}

TEST_F(GroupElementTest, TheHitAreaUnderTheElementIsPreferredAndThePointerSelectsItsItem) {
    Build();
    UIElement* a = group_->GetItems()[0];
    ASSERT_NE(a->GetHitShape(), nullptr);
    EXPECT_EQ(a->GetHitShape()->GetCast(), a->GetCast()->GetChildren()[0]) << "btn_a's own btn_coli";
    UIElement* b = group_->GetItems()[1];
    ASSERT_NE(b->GetHitShape(), nullptr) << "btn_b takes the layer's btn_coli";
    EXPECT_EQ(collider_->GetShapes().size(), 4u) << "the group and its three items each found one";

    UIPointerMessage entered(UIPointerMessage::kEntered, *b->GetHitShape());
    EXPECT_TRUE(group_->OnMessage(entered));
    EXPECT_EQ(group_->GetSelected(), 1);
    EXPECT_EQ(log_, (Log{"deselect btn_a", "select btn_b"}));
    UIPointerMessage pressed(UIPointerMessage::kPressed, *a->GetHitShape());
    EXPECT_FALSE(group_->OnMessage(pressed)) << "presses are the items' own business";
    EXPECT_EQ(group_->GetSelected(), 1);
}

TEST_F(GroupElementTest, DisablingHidesTheCastAndTellsTheElementOnce) {
    Build();
    UIElement* c = group_->GetItems()[2];
    int changes = 0;
    c->secondDelegate = [&changes](UIElement&) { ++changes; };
    c->SetEnabled(false);
    c->SetEnabled(false);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(c->GetCast()->IsHidden());
    EXPECT_FALSE(c->IsSelectable());
    c->SetEnabled(true);
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(c->IsSelectable());
}

TEST_F(GroupElementTest, AVisitEntersParentsBeforeChildrenAndLeavesThemAfter) {
    Build();
    struct Recorder final : UIElementVisitor {
        void Enter(UIElement& e) override { order.push_back("+" + e.GetName()); }
        void Leave(UIElement& e) override { order.push_back("-" + e.GetName()); }
        Log order;
    } recorder;
    group_->Visit(recorder);
    EXPECT_EQ(recorder.order, (Log{"+cnt_row", "+btn_a", "-btn_a", "+btn_b", "-btn_b", "+btn_c", "-btn_c", "-cnt_row"}));
    EXPECT_EQ(group_->FindChild("btn_b"), group_->GetItems()[1]);
    EXPECT_EQ(group_->GetTypeName(), "group");
}

}  // namespace
}  // namespace rk::ui

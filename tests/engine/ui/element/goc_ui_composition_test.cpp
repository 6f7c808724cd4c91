// The composition component on a UI object showing the menu layout: the element tree its cast
// names make, lookups, selection, and the object's UI input reaching the selected group.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/framework/game/goc_input.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/element/ui_button_element.h"
#include "engine/ui/element/ui_group_element.h"
#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/project.h"
#include "engine/ui/sprite/layer_controller.h"
#include "tests/engine/ui/sprite/ui_object_fixture.h"

namespace rk::ui {
namespace {

class CompositionTest : public test::UiObjectWorld {
protected:
    void SetUp() override {
        layout_.strayButton = true;
        layout_.refLayer = true;
        test::UiObjectWorld::SetUp();
        sprite_ = MakeUIObject();
        ASSERT_NE(sprite_, nullptr);
        composition_ = static_cast<GOCUIComposition*>(object_->CreateComponent(GOCUIComposition::GetStaticClass()));
        object_->AddComponent(composition_);
        composition_->BuildElements(sprite_->GetProject());
    }

    // One frame as the game runs it: input, the elements, the sprite, then the messages.
    void Frame() {
        input_->Update(kFrame, false);
        composition_->Update(GOCUIComposition::kUpdatePhase, rk::game::StepTiming{kFrame});
        sprite_->Step(kFrame);
        rk::fnd::MessageManager::GetInstance()->DispatchMessages();
    }

    void Tap(uint32_t key) {
        PressKey(key, true);
        Frame();
        PressKey(key, false);
        Frame();
    }

    [[nodiscard]] UIGroupElement* Menu() const { return composition_->GetElements().at(0); }

    GOCSprite* sprite_ = nullptr;
    GOCUIComposition* composition_ = nullptr;
};

TEST_F(CompositionTest, CastNamesMakeGroupsAndButtonsOnlyWhereTheyBelong) {
    ASSERT_EQ(composition_->GetElements().size(), 1u) << "the ref_ layer's group is left out";
    UIGroupElement* menu = Menu();
    EXPECT_EQ(menu->GetName(), "cnt_menu");
    EXPECT_EQ(menu->GetTypeName(), "group");
    ASSERT_EQ(menu->GetItems().size(), 3u);
    for (UIElement* item : menu->GetItems()) EXPECT_EQ(item->GetTypeName(), UIButtonElement::kTypeName);
    // A button cast outside any group is only a window onto its layer.
    ASSERT_NE(composition_->FindElement("btn_stray"), nullptr);
    EXPECT_EQ(composition_->FindElement("btn_stray")->GetTypeName(), UILayerElement::kTypeName);
    EXPECT_EQ(composition_->FindElement("btn_extra"), nullptr);
    EXPECT_EQ(composition_->IndexOf("cnt_menu"), 0);
    EXPECT_EQ(composition_->IndexOf("btn_0"), -1) << "not a group";
    EXPECT_EQ(composition_->FindTopElement("cnt_menu"), menu);
    EXPECT_EQ(composition_->GetElementAt(1), nullptr);
}

TEST_F(CompositionTest, PathsAndNestedNamesFindElements) {
    UIElement* button = composition_->FindElementByPath("menu/cnt_menu/btn_1");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetName(), "btn_1");
    EXPECT_EQ(composition_->FindElementByPath("/cnt_menu//btn_1/"), button);
    EXPECT_EQ(composition_->FindElementByPath("cnt_menu/btn_9"), nullptr);
    EXPECT_EQ(composition_->FindElementByPath(""), nullptr);
    EXPECT_EQ(composition_->FindElementIn("cnt_menu", "btn_2"), Menu()->GetItems()[2]);
    EXPECT_EQ(composition_->FindElementIn("nothing", "btn_2"), nullptr);
}

TEST_F(CompositionTest, SelectingTheSameGroupTwiceTellsTheDelegateOnce) {
    int changes = 0;
    composition_->onSelectionChanged = [&changes](GOCUIComposition&) { ++changes; };
    EXPECT_EQ(composition_->GetSelectedIndex(), 0) << "a build selects the first group";
    composition_->SelectIndex(-1);
    composition_->SelectElement("cnt_menu");
    composition_->SelectElement("cnt_menu");
    EXPECT_EQ(changes, 2);
    composition_->SelectIndex(5);
    EXPECT_EQ(composition_->GetSelectedIndex(), 5);
    EXPECT_EQ(composition_->GetElementAt(composition_->GetSelectedIndex()), nullptr);
}

TEST_F(CompositionTest, TheViewerNamesReachTheTopGroupsAndCountTheirShownChildren) {
    EXPECT_EQ(composition_->GetTopElement(0), Menu());
    EXPECT_EQ(composition_->GetTopElement(1), nullptr);
    composition_->SelectElementAt(-1);
    EXPECT_EQ(composition_->GetSelectedIndex(), -1);
    composition_->SelectElementAt(0);
    EXPECT_EQ(composition_->GetSelectedIndex(), 0);
    EXPECT_EQ(Menu()->CountActiveChildren(), Menu()->CountSelectable());
    sprite_->CreateLayerController("main", "menu", 1)->SetVisible(true);
    Frame();
    EXPECT_EQ(Menu()->CountActiveChildren(), 3) << "the three buttons, once their layer shows";
    Menu()->GetItems()[1]->SetEnabled(false);
    EXPECT_EQ(Menu()->CountActiveChildren(), 2);
}

TEST_F(CompositionTest, KeysMoveTheSelectionAndDecidePressesTheButton) {
    sprite_->CreateLayerController("main", "menu", 1)->SetVisible(true);
    composition_->StartElements();
    for (int i = 0; i < 20; ++i) Frame();
    UIGroupElement* menu = Menu();
    ASSERT_EQ(menu->GetLayout(), UIGroupElement::kLayoutVertical);
    EXPECT_EQ(menu->GetSelected(), 0);
    auto* first = static_cast<UIButtonElement*>(menu->GetItems()[0]);
    auto* second = static_cast<UIButtonElement*>(menu->GetItems()[1]);
    EXPECT_TRUE(first->GetAnimator()->IsHighlighted()) << "the selected button lights once it has appeared";

    Tap(test::kKeyDown);
    EXPECT_EQ(menu->GetSelected(), 1);
    EXPECT_FALSE(first->GetAnimator()->IsHighlighted());
    EXPECT_TRUE(second->GetAnimator()->IsHighlighted());
    EXPECT_TRUE(second->GetController()->IsCurrentAnimation("act_in"));

    std::vector<std::string> pressed;
    second->onPressed = [&pressed](UIElement& e) { pressed.push_back(e.GetName()); };
    bool settled = false;
    second->onPressSettled = [&settled](UIElement&) { settled = true; };
    Tap(test::kKeyEnter);
    EXPECT_EQ(pressed, std::vector<std::string>{"btn_1"});
    EXPECT_FALSE(second->IsReady()) << "decided until its press has played";
    Tap(test::kKeyEnter);
    EXPECT_EQ(pressed.size(), 1u) << "a decided button takes no second press";
    for (int i = 0; i < 12; ++i) Frame();
    EXPECT_TRUE(settled);
    EXPECT_TRUE(second->IsReady());

    // Up from the first button wraps on a fresh press.
    Tap(test::kKeyUp);
    Tap(test::kKeyUp);
    EXPECT_EQ(menu->GetSelected(), 2);
}

TEST_F(CompositionTest, ElementsFindTheirCastsAgainAfterAReload) {
    UIElement* button = composition_->FindElement("btn_1");
    ASSERT_NE(button->GetCast(), nullptr);
    game_->OnResourceAdded(resource_);
    EXPECT_EQ(button->GetCast(), nullptr) << "no cast while the instance is gone";
    EXPECT_EQ(button->GetLayer(), nullptr);
    const std::vector<uint8_t> bytes = layout_writer::WriteLayout(test::MenuModel(layout_));
    resource_->OnReload(const_cast<uint8_t*>(bytes.data()), bytes.size());
    game_->OnResourceRemoved(resource_);
    ASSERT_NE(button->GetCast(), nullptr);
    EXPECT_EQ(button->GetCast()->GetName(), "btn_1");
    EXPECT_EQ(button->GetCast()->GetLayer()->GetScene()->GetProject(), sprite_->GetProject());
    EXPECT_EQ(button->GetLayer(), button->GetCast()->GetShownLayer()) << "the layer its reference cast shows";
}

TEST_F(CompositionTest, ClearingDropsTheTreeAndTheInput) {
    composition_->Clear();
    EXPECT_TRUE(composition_->GetElements().empty());
    EXPECT_EQ(composition_->GetSelectedIndex(), -1);
    EXPECT_EQ(composition_->FindElement("btn_0"), nullptr);
    Tap(test::kKeyDown);  // nothing listens any more
}

}  // namespace
}  // namespace rk::ui

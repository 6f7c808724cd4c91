// The layout viewer's control object: made from its class record, it sets itself up as a UI
// object of its project, and a press of its sixth action steps the selection to the next
// top-level group that has an active child.
#include "engine/devtools/ui/orvanite_viewer_control.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/framework/game/game_object_class.h"
#include "engine/framework/game/goc_input.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/element/ui_group_element.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "tests/engine/ui/sprite/ui_object_fixture.h"

namespace rk::ui {
namespace {

// Gives nothing: the factory must then make nothing.
class EmptyAllocator final : public qel::fnd::IAllocator {
public:
    void* Alloc(uint64_t /*size*/, int32_t /*alignment*/) override { return nullptr; }
    void Free(void* /*block*/) override {}
};

// Layer "menu" of the menu project with the groups "cnt_0".."cnt_2", each holding a button
// where `withButton` says.
layout_writer::LayoutModel GroupsModel(const std::array<bool, 3>& withButton) {
    layout_writer::LayoutModel model = test::MenuModel();
    layout_writer::LayerModel& menu = model.scenes[0].layers[0];
    menu.casts.clear();
    for (int32_t g = 0; g < 3; ++g) {
        const auto next = [&](int32_t own) { return g < 2 ? static_cast<int16_t>(own) : int16_t{-1}; };
        layout_writer::CastModel group;
        group.name = "cnt_" + std::to_string(g);
        group.id = static_cast<uint32_t>(100 + g);
        const auto index = static_cast<int16_t>(menu.casts.size());
        if (withButton[static_cast<size_t>(g)]) {
            group.firstChild = static_cast<int16_t>(index + 1);
            group.nextSibling = next(index + 2);
            menu.casts.push_back(group);
            menu.casts.push_back(test::ButtonCast(("btn_" + std::to_string(g)).c_str(), static_cast<uint32_t>(200 + g),
                                                  50.0f + 42.0f * static_cast<float>(g), -1));
        } else {
            group.nextSibling = next(index + 1);
            menu.casts.push_back(group);
        }
    }
    return model;
}

class OrvaniteViewerControlTest : public test::UiObjectWorld {
protected:
    static constexpr uint32_t kCycleKey = test::kKeyB;

    void SetUp() override {
        UiObjectWorld::SetUp();
        // The sixth of the UI manager's actions steps the selection; here it is a key's.
        UIManager::SetupDesc setup = UIManager::MakeDefaultSetup();
        setup.actionNames[OrvaniteViewerControl::kCycleActionSlot] = "ExtraB";
        manager_->Setup(setup);
    }

    OrvaniteViewerControl* MakeControl(const layout_writer::LayoutModel& model) {
        if (resource_ != nullptr) resource_->Release();
        resource_ = nullptr;
        LoadProject(model);
        auto* control = static_cast<OrvaniteViewerControl*>(
            rk::game::GameObjectClass::Instantiate(OrvaniteViewerControl::GetStaticClass(), &heap_));
        EXPECT_NE(control, nullptr);
        control->SetProject(resource_);
        game_->AddGameObject(control);
        return control;
    }
    static GOCUIComposition* CompositionOf(const OrvaniteViewerControl& control) {
        return static_cast<GOCUIComposition*>(control.GetComponent(GOCUIComposition::GetStaticClass()));
    }
    // One frame's press (or none) of the cycle action, then the selection step.
    void Step(OrvaniteViewerControl& control, bool press) {
        PressKey(kCycleKey, press);
        input_->Update(kFrame, false);
        control.CycleSelection();
        PressKey(kCycleKey, false);
        input_->Update(kFrame, false);
    }
};

TEST_F(OrvaniteViewerControlTest, AddedToAGameItShowsItsProjectWithItsGroups) {
    OrvaniteViewerControl* control = MakeControl(GroupsModel({true, true, true}));
    ASSERT_NE(control->GetSprite(), nullptr);
    EXPECT_NE(control->GetSprite()->GetProject(), nullptr);
    EXPECT_NE(control->GetUIObjectData(), nullptr);
    EXPECT_NE(control->GetComponent(rk::game::GOCInput::GetStaticClass()), nullptr);
    ASSERT_NE(CompositionOf(*control), nullptr);
    EXPECT_EQ(CompositionOf(*control)->GetElements().size(), 3u);
    EXPECT_EQ(std::string(OrvaniteViewerControl::GetStaticClass()->GetName()), "OrvaniteViewerControl");
}

struct CycleCase {
    const char* what;
    std::array<bool, 3> withButton;
    int32_t selected;
    int32_t expected;
    int32_t changes;
};

class OrvaniteViewerCycleTest : public OrvaniteViewerControlTest, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(OrvaniteViewerCycleTest, APressSelectsTheNextGroupWithAnActiveChild) {
    const CycleCase& c = GetParam();
    OrvaniteViewerControl* control = MakeControl(GroupsModel(c.withButton));
    GOCUIComposition* composition = CompositionOf(*control);
    ASSERT_NE(composition, nullptr);
    composition->SelectIndex(c.selected);
    int32_t changes = 0;
    composition->onSelectionChanged = [&changes](GOCUIComposition&) { ++changes; };
    Step(*control, false);
    EXPECT_EQ(composition->GetSelectedIndex(), c.selected) << c.what << ": nothing without a press";
    Step(*control, true);
    EXPECT_EQ(composition->GetSelectedIndex(), c.expected) << c.what;
    EXPECT_EQ(changes, c.changes) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, OrvaniteViewerCycleTest,
    ::testing::Values(CycleCase{"skips a group without active children", {true, false, true}, 0, 2, 1},
                      CycleCase{"wraps round to the first", {true, true, false}, 1, 0, 1},
                      CycleCase{"the selected group comes last", {false, true, false}, 1, 1, 0},
                      CycleCase{"none qualifies", {false, false, false}, 0, 0, 0},
                      CycleCase{"from no selection the first", {true, true, true}, -1, 0, 1}));

// Without a project no composition is made: the step then finds nothing to do.
TEST_F(OrvaniteViewerControlTest, WithoutInputOrCompositionTheStepDoesNothing) {
    auto* control = static_cast<OrvaniteViewerControl*>(
        rk::game::GameObjectClass::Instantiate(OrvaniteViewerControl::GetStaticClass(), &heap_));
    ASSERT_NE(control, nullptr);
    game_->AddGameObject(control);
    EXPECT_NE(control->GetComponent(rk::game::GOCInput::GetStaticClass()), nullptr);
    EXPECT_EQ(CompositionOf(*control), nullptr);
    Step(*control, true);
    EXPECT_EQ(control->GetDrawPriority(), 0);
}

TEST(OrvaniteViewerControlFactoryTest, AFailedAllocationMakesNothing) {
    EmptyAllocator empty;
    EXPECT_EQ(OrvaniteViewerControl::Create(&empty), nullptr);
}

TEST_F(OrvaniteViewerControlTest, TheDrawPriorityIsClampedAndReachesTheSprite) {
    OrvaniteViewerControl* control = MakeControl(GroupsModel({true, true, true}));
    control->SetDrawPriority(300);
    EXPECT_EQ(control->GetDrawPriority(), 255);
    control->SetDrawPriority(-4);
    EXPECT_EQ(control->GetDrawPriority(), 0);
    control->SetDrawPriority(77);
    EXPECT_EQ(control->GetSprite()->GetDrawPriority(), 77);
}

}  // namespace
}  // namespace rk::ui

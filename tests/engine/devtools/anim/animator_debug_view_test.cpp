#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/asm/asm_instance.h"
#include "engine/devtools/anim/animator_debug_view.h"
#include "engine/devtools/anim/animator_layer_page.h"
#include "tests/engine/devtools/anim/devtools_anim_fixtures.h"

namespace {

using devtest::Heap;
using devtest::Loaded;

using panekol::TreeListViewItem;

std::vector<std::string> DebugViewChildNames(const TreeListViewItem* row) {
    std::vector<std::string> names;
    for (const auto& child : row->GetChildren()) names.push_back(child->GetName());
    return names;
}

float DebugViewFloatRow(const TreeListViewItem* row, const std::string& name) {
    const TreeListViewItem* found = row->FindChild(name);
    EXPECT_NE(found, nullptr) << name;
    return found != nullptr ? static_cast<const panekol::FloatVariable*>(found)->GetValue() : -1.0f;
}

TEST(AnimatorDebugView, ShowsEveryLayerWithItsStatesTreeTagsAndTransition) {
    devtest::ToolAnimatorRig rig;
    rk::anim::AsmInstance* instance = rig.Instance();
    ASSERT_NE(instance, nullptr);
    rk::anim::AnimatorDebugView view;
    EXPECT_EQ(view.GetBounds().width, 100);
    EXPECT_EQ(view.GetViewMode(), panekol::TreeListView::kViewList);
    EXPECT_EQ(DebugViewChildNames(view.GetRoot()), std::vector<std::string>{"speed"});

    instance->SetSpeed(1.5f);
    view.Show(instance);
    ASSERT_EQ(view.GetLayerSectionCount(), 2);
    EXPECT_EQ(DebugViewChildNames(view.GetRoot()), (std::vector<std::string>{"speed", "layer [0]", "layer [1]"}));
    EXPECT_FLOAT_EQ(view.GetSpeedRow()->GetValue(), 1.5f);
    const TreeListViewItem* base = view.GetLayerRow(0);
    EXPECT_EQ(base->GetText(), "base");
    EXPECT_EQ(view.GetLayerRow(1)->GetText(), "upper");
    EXPECT_EQ(DebugViewChildNames(base), (std::vector<std::string>{"curr state", "prev state", "transition"}));
    EXPECT_TRUE(base->FindChild("curr state")->GetChildren().empty());  // nothing plays yet

    ASSERT_TRUE(instance->JumpToState("Idle"));
    view.RebuildLayer(instance, 0);
    const TreeListViewItem* current = base->FindChild("curr state");
    EXPECT_EQ(current->GetText(), "Idle");
    EXPECT_EQ(DebugViewChildNames(current),
              (std::vector<std::string>{"time", "speed", "duration", "loopCount", "maxCycles", "blend", "flags"}));
    const TreeListViewItem* flags = current->FindChild("flags");
    ASSERT_EQ(flags->GetChildren().size(), 2u);
    EXPECT_EQ(flags->GetChildren()[0]->GetName(), "calm");
    EXPECT_EQ(flags->GetChildren()[1]->GetName(), "ground");
    const TreeListViewItem* clip = current->FindChild("blend")->FindChild("clip");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(DebugViewChildNames(clip), (std::vector<std::string>{"position", "weight", "local time", "start time", "end time",
                                                          "speed", "duration", "ctrl weight"}));
    EXPECT_FLOAT_EQ(DebugViewFloatRow(clip, "weight"), 1.0f);  // a tree's root

    // A blended change: the tree of the new state, the old state as the previous one.
    ASSERT_TRUE(instance->SetVariable("speed", 1.0f));
    ASSERT_TRUE(instance->ChangeState("Move"));
    view.RebuildLayer(instance, 0);
    current = base->FindChild("curr state");
    EXPECT_EQ(current->GetText(), "Move");
    EXPECT_EQ(current->FindChild("flags"), nullptr);  // no tags, no row
    EXPECT_EQ(base->FindChild("prev state")->GetText(), "Idle");
    const TreeListViewItem* lerp = current->FindChild("blend")->FindChild("lerp");
    ASSERT_NE(lerp, nullptr);
    EXPECT_EQ(DebugViewChildNames(lerp), (std::vector<std::string>{"position", "weight", "var[speed]", "clip", "clip"}));
    EXPECT_FLOAT_EQ(DebugViewFloatRow(lerp, "var[speed]"), 1.0f);
    EXPECT_FLOAT_EQ(DebugViewFloatRow(lerp->GetChildren()[3].get(), "weight"), 0.0f);
    EXPECT_FLOAT_EQ(DebugViewFloatRow(lerp->GetChildren()[4].get(), "position"), 1.0f);
    EXPECT_FLOAT_EQ(DebugViewFloatRow(lerp->GetChildren()[4].get(), "weight"), 1.0f);
    EXPECT_EQ(lerp->GetChildren()[3]->FindChild("var[speed]"), nullptr);  // clips bind nothing

    const TreeListViewItem* transition = base->FindChild("transition");
    EXPECT_EQ(transition->GetText(), "smooth");
    EXPECT_EQ(transition->FindChild("curve")->GetText(), "cubic");
    instance->Update(0.25f);  // at the instance's speed of 1.5
    view.RefreshLayer(instance, 0);
    EXPECT_NEAR(DebugViewFloatRow(transition, "time"), 0.375f, 1e-4f);
    EXPECT_FLOAT_EQ(DebugViewFloatRow(transition, "duration"), 0.5f);
    EXPECT_NEAR(DebugViewFloatRow(current, "time"), 0.375f, 1e-4f);

    view.RemoveLayerSections();
    EXPECT_EQ(DebugViewChildNames(view.GetRoot()), std::vector<std::string>{"speed"});
}

TEST(AnimatorLayerPage, FollowsItsAnimatorUntilDetached) {
    devtest::ToolAnimatorRig rig;
    rk::anim::AnimatorLayerPage page;
    ASSERT_EQ(page.GetChildren().size(), 1u);
    EXPECT_EQ(page.GetView()->GetDock(), panekol::Dock::kFill);
    page.Attach(rig.animator);
    const TreeListViewItem* upper = page.GetView()->GetLayerRow(1);
    ASSERT_TRUE(rig.animator->JumpToState("Wave"));  // the page rebuilds on its own
    EXPECT_EQ(upper->FindChild("curr state")->GetText(), "Wave");
    rig.animator->RunPhase(0, 0.2f);
    page.Refresh();  // what the tools call once a frame
    EXPECT_NEAR(DebugViewFloatRow(upper->FindChild("curr state"), "time"), 0.2f, 1e-4f);

    page.Detach();
    EXPECT_EQ(page.GetView()->GetLayerSectionCount(), 0);
    ASSERT_TRUE(rig.animator->JumpToState("Idle"));  // no longer listening: nothing to touch
    rig.animator->RunPhase(0, 0.2f);
}

}  // namespace

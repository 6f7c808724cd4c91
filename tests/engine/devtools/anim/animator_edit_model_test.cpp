#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/devtools/anim/animator_edit_model.h"
#include "tests/engine/devtools/anim/devtools_anim_fixtures.h"

namespace {

using devtest::Heap;
using devtest::Loaded;

using rk::anim::AnimatorEditItem;
using rk::anim::AnimatorEditModel;

// Records the model's events as "<event>:<item name>".
struct EditEventLog {
    explicit EditEventLog(AnimatorEditModel* model) {
        const char* names[] = {"set", "before", "added", "variable"};
        for (int event = 0; event < AnimatorEditModel::kEventCount; ++event) {
            model->Subscribe(static_cast<AnimatorEditModel::Event>(event), this,
                             [this, name = std::string(names[event])](AnimatorEditModel*, AnimatorEditItem* item) {
                                 lines.push_back(name + ":" + item->GetName());
                             });
        }
    }
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
    std::vector<std::string> lines;
};

TEST(AnimatorEditModel, TellsItsSubscribersOfEveryChangeInOrder) {
    devtest::ToolRigResources rig;
    AnimatorEditModel model;
    EditEventLog log(&model);

    auto first = std::make_shared<rk::anim::AnimatorModelItem>("hero");
    first->skeleton.Set(rig.skeleton.resource);
    model.SetModel(first);
    EXPECT_EQ(model.GetModel()->GetSkeleton(), rig.skeleton.resource);
    model.SetModel(std::make_shared<rk::anim::AnimatorModelItem>("villain"));
    model.SetModel(nullptr);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"set:hero", "before:hero", "set:villain", "before:villain"}));

    auto machine = std::make_shared<rk::anim::AnimatorStateMachineItem>("tool.asm");
    machine->animator.Set(rig.machine.resource);
    model.SetBinding(machine);
    ASSERT_EQ(model.GetVariables().size(), 2u);  // one per variable, in order
    EXPECT_EQ(model.GetVariables()[0]->GetName(), "speed");
    EXPECT_EQ(model.GetVariables()[1]->GetName(), "lean");
    EXPECT_EQ(model.GetVariables()[0]->locked, 0);

    auto walk = std::make_shared<rk::anim::AnimatorAnimationItem>("walk");
    model.AddItem(walk);
    EXPECT_EQ(model.FindItem("walk"), walk.get());
    EXPECT_EQ(model.FindItem("run"), nullptr);

    model.SetVariable("speed", 2.0f);
    model.GetVariables()[1]->locked = 1;
    model.SetVariable("lean", 3.0f);  // locked: nothing changes, nothing fires
    model.SetVariable("tilt", 1.0f);  // absent
    EXPECT_FLOAT_EQ(model.GetVariables()[0]->value, 2.0f);
    EXPECT_FLOAT_EQ(model.GetVariables()[1]->value, 0.0f);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"set:tool.asm", "added:walk", "variable:speed"}));

    model.SetBinding(nullptr);  // the variables go with the binding
    EXPECT_TRUE(model.GetVariables().empty());
    model.Unsubscribe(&log);
    model.AddItem(std::make_shared<rk::anim::AnimatorAnimationItem>("run"));
    EXPECT_EQ(log.Take(), std::vector<std::string>{"before:tool.asm"});
}

TEST(AnimatorEditModel, ItemsHoldTheirResourcesAndAnswerOnlyTheRightType) {
    devtest::ToolRigResources rig;
    const uint32_t before = rig.turn.resource->GetReferenceCount();
    {
        rk::anim::AnimatorAnimationItem item("walk");
        item.animation.Set(rig.turn.resource);
        EXPECT_EQ(rig.turn.resource->GetReferenceCount(), before + 1);
        EXPECT_EQ(item.GetAnimation(), rig.turn.resource);
        rk::anim::AnimatorStateMachineItem wrong("x");
        wrong.animator.Set(rig.turn.resource);  // an animation where a state machine belongs
        EXPECT_EQ(wrong.GetAnimator(), nullptr);
    }
    EXPECT_EQ(rig.turn.resource->GetReferenceCount(), before);
}

}  // namespace

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/component/goc_character_ik.h"
#include "engine/devtools/anim/animation_dev_registration.h"
#include "engine/devtools/anim/animation_draw_contexts.h"
#include "engine/devtools/panekol/control.h"
#include "engine/devtools/tool/registration_lists.h"
#include "tests/engine/devtools/anim/devtools_anim_fixtures.h"

namespace {

using devtest::Heap;
using devtest::Loaded;

TEST(AnimationViewerContext, TracksTheAnimationComponentsOfWatchedObjects) {
    devtest::ToolAnimatorRig rig;
    rk::anim::PoseViewerContext poses;
    devtest::RecordingDrawer drawer;
    poses.SetDrawer(&drawer);
    poses.Watch(rig.object);
    poses.Watch(rig.object);  // once only
    ASSERT_EQ(poses.GetComponents().size(), 1u);  // the animator, not the model
    EXPECT_EQ(poses.GetComponents()[0], rig.animator);
    poses.NotifyAll();
    EXPECT_EQ(drawer.lines.size(), 24u);  // three axes per bone of the biped

    rig.object->RemoveComponent(rig.animator);  // heard through the object
    EXPECT_TRUE(poses.GetComponents().empty());
    poses.OnComponentRemoved(rig.object, rig.animator);  // absent: nothing changes
    rig.object->AddComponent(rig.animator);
    EXPECT_EQ(poses.GetComponents().size(), 1u);

    rk::anim::BoneNameViewerContext names;
    names.SetDrawer(&drawer);
    names.Watch(rig.object);
    names.NotifyAll();
    ASSERT_EQ(drawer.texts.size(), 8u);
    EXPECT_EQ(drawer.texts[0].text, "Root");
    rig.object->RemoveComponent(rig.model);  // without a model nothing is drawn
    drawer.texts.clear();
    names.NotifyAll();
    EXPECT_TRUE(drawer.texts.empty());
    rig.object->AddComponent(rig.model);
    names.Unwatch(rig.object);
    EXPECT_TRUE(names.GetComponents().empty());
    poses.Unwatch(rig.object);
}

TEST(CharacterIkViewerContext, DrawsEverySolverOverEveryParameterSet) {
    devtest::ToolAnimatorRig rig;
    auto* ik = static_cast<rk::anim::GOCCharacterIk*>(rk::anim::GOCCharacterIk::GetStaticClass()->Create(&Heap()));
    ik->AddRef();
    rk::anim::HandIkParameter hands;
    hands.chains.push_back(rk::anim::HandIkChain{{0, 0, 1, 0}, {0, 0, 0, 0}, 3.0f, 0.0f, 2, 3, 4, false});
    rk::anim::LookAtIkParameter look;
    look.rotatedBone = 1;
    look.referenceBone = 1;
    ik->SetParameterSets({&hands, &look});
    for (uint8_t kind : {1, 2}) {
        rk::anim::IkSolver* solver = ik->CreateSolver(kind);
        ik->AddSolver(solver);
        solver->Release();
    }
    rk::anim::CharacterIkViewerContext context;
    devtest::RecordingDrawer drawer;
    context.SetDrawer(&drawer);
    context.Watch(rig.object);
    EXPECT_TRUE(context.GetComponents().empty());
    rig.object->AddComponent(ik);  // finds the animator, sets its solvers up
    ASSERT_EQ(context.GetComponents().size(), 1u);
    context.Draw();
    std::vector<std::string> labels;
    for (const auto& text : drawer.texts) labels.push_back(text.text);
    EXPECT_EQ(labels, (std::vector<std::string>{"hand target", "lookat target"}));
    rig.object->RemoveComponent(ik);
    EXPECT_TRUE(context.GetComponents().empty());
    context.Unwatch(rig.object);
    ik->Release();
}

TEST(AnimationDevRegistration, OffersEveryToolUnderItsName) {
    rk::dev::RegistrationLists lists;
    rk::anim::RegisterAnimationDevTools(&lists);
    std::vector<std::string> contexts;
    for (const auto& record : lists.viewerContexts) contexts.emplace_back(record.name);
    EXPECT_EQ(contexts, (std::vector<std::string>{"Pose", "BoneName", "CharacterIk", "AsmViewerContext"}));
    ASSERT_EQ(lists.viewers.size(), 1u);
    EXPECT_STREQ(lists.viewers[0].name, "AsmViewer");
    EXPECT_STREQ(lists.objectWorldObjects.at(0).name, "AnimatorLogging");
    EXPECT_STREQ(lists.gameObjectClasses.at(0)->GetName(), "AsmViewerObject");
    EXPECT_STREQ(lists.resourcePages.at(0).name, "Animation");
    EXPECT_STREQ(lists.resourcePages.at(0).type()->typeName, "ResAnimation");
    EXPECT_STREQ(lists.liveLinkEndpoints.at(0).channel, "AsmEditor");

    // The pages open for their class and for classes derived from it.
    devtest::ToolAnimatorRig rig;
    const auto pages = lists.FindInspectorPages(rig.animator);
    ASSERT_EQ(pages.size(), 1u);
    panekol::Control* page = pages[0]->create();
    pages[0]->attach(page, rig.animator);
    EXPECT_FALSE(page->GetChildren().empty());
    delete page;
    EXPECT_TRUE(lists.FindInspectorPages(rig.model).empty());
    rk::fnd::ReferencedObject* context = lists.viewerContexts[0].create(&Heap());
    context->AddRef();
    context->Release();
}

}  // namespace

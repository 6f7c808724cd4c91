#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/component/goc_animation_simple.h"
#include "engine/anim/component/goc_character_ik.h"
#include "engine/devtools/anim/animation_resource_page.h"
#include "engine/devtools/anim/character_ik_page.h"
#include "engine/devtools/anim/simple_animation_page.h"
#include "tests/engine/devtools/anim/devtools_anim_fixtures.h"

namespace {

using devtest::Heap;
using devtest::Loaded;

using rk::anim::GOCAnimationSimple;

// A simple animation component with a long and a short clip on an object, with or without
// its model.
struct SimplePageRig {
    SimplePageRig()
        : skeleton(devtest::Write(animtest::Biped())),
          longClip(devtest::Write(LongClip())),
          shortClip(devtest::Write(animtest::TurningClip(8, {0, 1, 0, 0}, 0.5f))),
          object(new (&Heap()) rk::game::GameObject(&Heap())),
          model(new (&Heap()) rk::gfx::GOCVisualModel(&Heap())),
          simple(static_cast<GOCAnimationSimple*>(GOCAnimationSimple::GetStaticClass()->Create(&Heap()))) {
        object->AddRef();
        model->AddRef();
        simple->AddRef();
        model->SetSkeleton(skeleton.resource);
        simple->Setup({});
        simple->AddClip("long", longClip.resource, rk::anim::SimpleClip::kLoop);
        simple->AddClip("short", shortClip.resource, rk::anim::SimpleClip::kLoop);
        object->AddComponent(simple);
    }
    ~SimplePageRig() {
        object->RemoveComponent(simple);
        object->RemoveComponent(model);
        simple->Release();
        model->Release();
        object->Release();
    }
    static animwriter::AnimationDesc LongClip() {
        animwriter::AnimationDesc clip = animtest::TurningClip(8, {1, 0, 0, 0}, 0.5f);
        clip.duration = 1500.0f;
        return clip;
    }

    Loaded<rk::anim::ResSkeletonPxd> skeleton;
    Loaded<rk::anim::ResAnimationPxd> longClip;
    Loaded<rk::anim::ResAnimationPxd> shortClip;
    rk::game::GameObject* object;
    rk::gfx::GOCVisualModel* model;
    GOCAnimationSimple* simple;
};

TEST(SimpleAnimationPage, ShowsThePlayingClipAndPlaysTheChosenOne) {
    SimplePageRig rig;
    rk::anim::SimpleAnimationPage page;
    page.SetSize(300, 400);
    ASSERT_EQ(page.GetChildren().size(), 3u);
    EXPECT_EQ(page.GetProperties()->GetDock(), panekol::Dock::kTop);
    EXPECT_EQ(page.GetProperties()->GetBounds().height, 80);
    EXPECT_EQ(page.GetClipList()->GetColumns().at(0).title, "states");
    EXPECT_EQ(page.GetClipList()->GetColumns().at(0).width, 100);
    EXPECT_EQ(page.GetStopBox()->GetText(), "STOP");

    page.Attach(rig.simple);
    ASSERT_EQ(page.GetClipList()->GetItemCount(), 2u);
    EXPECT_EQ(page.GetStateRowInView(), nullptr);  // nothing plays

    // Without a model the choice is only remembered: no row changes, no listener call.
    page.GetClipList()->SelectItem(1);
    EXPECT_EQ(rig.simple->GetPendingClip(), 1);
    EXPECT_EQ(page.GetStateRowInView(), nullptr);

    rig.object->AddComponent(rig.model);  // the pending clip starts
    ASSERT_NE(page.GetStateRowInView(), nullptr);
    EXPECT_EQ(page.GetStateRowInView()->GetText(), "short");
    page.GetClipList()->SelectItem(0);
    EXPECT_EQ(page.GetStateRowInView()->GetText(), "long");
    EXPECT_EQ(page.GetStateRowInView()->GetParent(), page.GetProperties()->GetRoot());
    EXPECT_FLOAT_EQ(page.GetDurationRow()->GetValue(), 1000.0f);  // the row's range ends there

    std::vector<float> times;
    page.GetTimeRow()->SetChangeHandler([&](float value) { times.push_back(value); });
    rig.simple->RunPhase(0, 1200.0f);
    EXPECT_FLOAT_EQ(page.GetTimeRow()->GetValue(), 1000.0f);
    rig.simple->RunPhase(0, 100.0f);  // still beyond the range: the row keeps still
    EXPECT_EQ(times, std::vector<float>{1000.0f});

    page.GetStopBox()->SetChecked(true);
    EXPECT_EQ(rig.simple->GetCurrentClip(), -1);
    EXPECT_EQ(page.GetStateRowInView(), nullptr);
    page.Detach();
    EXPECT_EQ(page.GetClipList()->GetItemCount(), 0u);
    ASSERT_TRUE(rig.simple->Play("long"));  // detached: the page hears nothing
    EXPECT_EQ(page.GetStateRowInView(), nullptr);
}

TEST(CharacterIkPage, ShowsOneWeightRowPerChainAndWritesTheComponent) {
    auto* ik = static_cast<rk::anim::GOCCharacterIk*>(rk::anim::GOCCharacterIk::GetStaticClass()->Create(&Heap()));
    ik->AddRef();
    rk::anim::CharacterIkPage page;
    page.SetSize(200, 300);
    EXPECT_EQ(page.GetProperties()->GetBounds().y, 20);  // below the switch
    EXPECT_EQ(page.GetEnabledBox()->GetBounds().height, 20);
    EXPECT_EQ(page.GetEnabledBox()->GetStyleFlags(), 2u);
    page.Rebuild(ik);  // no parameter sets: the switch and an empty list
    EXPECT_TRUE(page.GetEnabledBox()->IsChecked());
    EXPECT_TRUE(page.GetProperties()->GetRoot()->GetChildren().empty());

    rk::anim::HandIkParameter hands;
    hands.chains.resize(2);
    rk::anim::LookAtIkParameter look;
    ik->SetParameterSets({&hands, &look});
    for (uint8_t kind : {1, 2}) {
        rk::anim::IkSolver* solver = ik->CreateSolver(kind);
        solver->Setup({&hands, &look});  // no animation component sets it up here
        ik->AddSolver(solver);
        solver->Release();
    }
    ASSERT_TRUE(ik->SetHandWeight(1, 0.25f));
    page.Rebuild(ik);
    const auto& roots = page.GetProperties()->GetRoot()->GetChildren();
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0]->GetName(), "HandIk (2)");
    EXPECT_EQ(roots[0]->GetChildren()[1]->GetName(), "hand [1]");
    EXPECT_EQ(roots[1]->GetName(), "LookAt");
    ASSERT_EQ(page.GetHandRows().size(), 2u);
    EXPECT_FLOAT_EQ(page.GetHandRows()[1]->GetValue(), 0.25f);
    EXPECT_FLOAT_EQ(page.GetHandRows()[1]->GetStep(), 0.01f);

    page.GetHandRows()[0]->SetValue(0.5f);
    EXPECT_FLOAT_EQ(ik->GetHandWeight(0), 0.5f);
    page.GetLookAtRow()->SetValue(7.0f);  // clamped to the row's range
    EXPECT_FLOAT_EQ(ik->GetLookAtWeight(), 1.0f);
    page.GetEnabledBox()->SetChecked(false);
    EXPECT_FALSE(ik->IsEnabled());
    ASSERT_TRUE(ik->SetHandWeight(0, 0.75f));
    page.Refresh();
    EXPECT_FLOAT_EQ(page.GetHandRows()[0]->GetValue(), 0.75f);

    page.Clear();
    EXPECT_TRUE(page.GetHandRows().empty());
    EXPECT_TRUE(page.GetProperties()->GetRoot()->GetChildren().empty());
    ik->Release();
}

TEST(AnimationResourcePage, ShowsTracksAndSecondsAndSortsByEither) {
    animwriter::AnimationDesc shortDesc = animtest::TurningClip(3, {1, 0, 0, 0}, 0.5f);
    animwriter::AnimationDesc longDesc = animtest::TurningClip(2, {1, 0, 0, 0}, 0.5f);
    longDesc.duration = 2.5f;
    Loaded<rk::anim::ResAnimationPxd> a(devtest::Write(shortDesc));
    Loaded<rk::anim::ResAnimationPxd> b(devtest::Write(longDesc));
    Loaded<rk::anim::ResAnimationPxd> c(devtest::Write(animtest::TurningClip(5, {1, 0, 0, 0}, 0.5f)));
    rk::anim::AnimationResourcePage page;
    ASSERT_EQ(page.GetColumns().size(), 3u);
    EXPECT_EQ(page.GetColumns()[1].title, "track");
    EXPECT_EQ(page.GetColumns()[2].title, "sec");
    EXPECT_EQ(page.GetColumns()[2].width, 60);
    page.Fill({a.resource, b.resource, c.resource, nullptr});
    ASSERT_EQ(page.GetItemCount(), 3u);
    EXPECT_EQ(page.GetItem(0)->GetText(1), "3");
    EXPECT_EQ(page.GetItem(1)->GetText(2), "   2.500");

    const auto order = [&page] {
        std::vector<std::string> tracks;
        for (uint64_t i = 0; i < page.GetItemCount(); ++i) tracks.push_back(page.GetItem(i)->GetText(1));
        return tracks;
    };
    page.ClickColumn(1);
    EXPECT_EQ(order(), (std::vector<std::string>{"2", "3", "5"}));
    page.ClickColumn(2);  // a and c last one second: next to each other, in either order
    EXPECT_EQ(order().at(2), "2");
    EXPECT_EQ(rk::anim::AnimationResourcePage::CompareItems(a.resource, c.resource, 2), 0);
    EXPECT_EQ(rk::anim::AnimationResourcePage::CompareItems(a.resource, c.resource, 1), -2);
    const std::vector<int32_t> widths = page.SaveColumnWidths();
    EXPECT_EQ(widths, (std::vector<int32_t>{200, 60, 60}));
    page.RestoreColumnWidths({120, 70, 80, 90});
    EXPECT_EQ(page.GetColumns()[0].width, 120);
}

}  // namespace

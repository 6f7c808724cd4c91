#include <gtest/gtest.h>

#include <string>

#include "engine/anim/component/goc_animation_simple.h"
#include "engine/anim/mixer/layer_mixer.h"
#include "engine/anim/pose/skeleton_pose.h"
#include "engine/framework/game/game_object.h"
#include "engine/render/gfx/goc_visual_model.h"
#include "tests/engine/anim/anim_fixtures.h"

namespace {

using namespace animtest;
using rk::anim::GOCAnimationSimple;
using rk::anim::GOCAnimationSingle;
using rk::anim::SimpleClip;
using rk::gfx::GOCVisualModel;

class ListenerLog final : public rk::anim::SimpleAnimationListener {
public:
    void OnClipChanged(GOCAnimationSimple*) override { trace += "C"; }
    void OnAdvance(GOCAnimationSimple*, float) override { trace += "A"; }
    std::string Take() { return std::exchange(trace, {}); }
    std::string trace;
};

// An object with a simple animation component and a visual model over the biped.
class AnimComponents : public ::testing::Test {
protected:
    AnimComponents()
        : skeleton_(Write(Biped())),
          walk_(Write(TurningClip(8, {1, 0, 0, 0}, 0.9f))),
          object_(new (&Heap()) rk::game::GameObject(&Heap())),
          model_(new (&Heap()) GOCVisualModel(&Heap())),
          simple_(static_cast<GOCAnimationSimple*>(GOCAnimationSimple::GetStaticClass()->Create(&Heap()))) {
        object_->AddRef();
        model_->AddRef();
        model_->SetSkeleton(skeleton_.resource);
        simple_->AddRef();
        simple_->Setup({});
    }
    ~AnimComponents() override {
        object_->RemoveComponent(simple_);
        object_->RemoveComponent(model_);
        simple_->Release();
        model_->Release();
        object_->Release();
    }

    Loaded<rk::anim::ResSkeletonPxd> skeleton_;
    Loaded<rk::anim::ResAnimationPxd> walk_;
    rk::game::GameObject* object_;
    GOCVisualModel* model_;
    GOCAnimationSimple* simple_;
};

TEST_F(AnimComponents, ASimpleClipAskedForBeforeTheModelPlaysOnItsPoseOnceTheModelArrives) {
    simple_->AddClip("walk", walk_.resource, SimpleClip::kLoop);
    simple_->AddClip(std::string(70, 'x'), walk_.resource, SimpleClip::kPlayOnce);
    simple_->AddClip("nothing", nullptr, SimpleClip::kLoop);
    EXPECT_EQ(simple_->GetClipCount(), 2);
    EXPECT_EQ(simple_->FindClip(std::string(63, 'x')), 1);  // the name was cut to 63 bytes
    EXPECT_EQ(simple_->FindClip(std::string(70, 'x')), -1);
    EXPECT_FALSE(simple_->Play("run"));
    ListenerLog log;
    simple_->AddListener(&log);
    ASSERT_TRUE(simple_->Play("walk"));  // no model yet: remembered only
    EXPECT_EQ(simple_->GetPendingClip(), 0);
    EXPECT_EQ(simple_->GetCurrentClip(), -1);
    EXPECT_TRUE(log.Take().empty());

    object_->AddComponent(simple_);
    EXPECT_EQ(simple_->GetMixer(), nullptr);  // nothing to drive yet
    object_->AddComponent(model_);
    ASSERT_EQ(simple_->GetModel(), model_);
    ASSERT_NE(simple_->GetMixer(), nullptr);
    EXPECT_EQ(simple_->GetCurrentClip(), 0);
    EXPECT_EQ(log.Take(), "C");
    EXPECT_EQ(model_->GetAnimationPose(), simple_->GetOutputPose());

    EXPECT_FALSE(simple_->RunPhase(0, 0.25f));
    EXPECT_EQ(log.Take(), "A");
    EXPECT_NEAR(simple_->GetCurrentTime(), 0.25f, 1e-6f);
    simple_->RunPhase(1, 0.25f);
    simple_->RunPhase(2, 0.25f);
    EXPECT_EQ(model_->GetSkinningUpdateCount(), 1u);
    ExpectSameRotation(simple_->GetOutputPose()->GetLocalTransform(3).rotation,
                       qel::math::QuaternionFromAxisAngle({1, 0, 0, 0}, 0.225f));

    simple_->Stop();
    EXPECT_EQ(log.Take(), "C");
    simple_->Stop();  // nothing plays: no listener is called
    EXPECT_TRUE(log.Take().empty());
    ListenerLog stranger;
    simple_->RemoveListener(&stranger);
    ASSERT_TRUE(simple_->Play("walk"));
    EXPECT_EQ(log.Take(), "C");
    simple_->RemoveListener(&log);

    object_->RemoveComponent(model_);  // the clip stops without telling the listeners
    EXPECT_EQ(simple_->GetModel(), nullptr);
    EXPECT_EQ(simple_->GetCurrentClip(), -1);
    EXPECT_EQ(model_->GetAnimationPose(), nullptr);
    object_->RemoveComponent(simple_);
    EXPECT_EQ(simple_->GetClipCount(), 0);
}

TEST_F(AnimComponents, AFinishedClipIsEvaluatedOnceMoreThenIdlesUntilSomethingPlays) {
    simple_->AddClip("once", walk_.resource, SimpleClip::kPlayOnce);
    object_->AddComponent(model_);
    object_->AddComponent(simple_);
    ASSERT_NE(simple_->GetMixer(), nullptr);
    ASSERT_TRUE(simple_->Play("once"));
    const auto frame = [this](float dt) {
        for (uint32_t phase = 0; phase < 3; ++phase) simple_->RunPhase(phase, dt);
        return model_->GetSkinningUpdateCount();
    };
    EXPECT_EQ(frame(1.5f), 1u);  // runs past the end and stops there
    EXPECT_EQ(frame(0.1f), 2u);  // the first idle frame still evaluates
    EXPECT_EQ(simple_->GetIdleCount(), 1);
    EXPECT_EQ(frame(0.1f), 2u);  // from the second on, nothing
    EXPECT_EQ(frame(0.1f), 2u);
    // Backwards, a play-once clip starts at its end.
    simple_->SetCurrentSpeed(-1.0f);
    ASSERT_TRUE(simple_->Play("once"));
    EXPECT_FLOAT_EQ(simple_->GetCurrentTime(), simple_->GetClipDuration(0));
    EXPECT_EQ(frame(0.1f), 3u);
    EXPECT_EQ(simple_->GetIdleCount(), 0);
}

TEST(AnimComponentSetup, GatingModesSetTheirFlags) {
    struct Case {
        uint8_t mode;
        uint8_t storedMode;
        uint8_t subMode;
        uint8_t flags;
    };
    const Case cases[] = {
        {0, 0, 0, GOCAnimationSingle::kFlagSetUp},
        {1, 1, 0, GOCAnimationSingle::kFlagSetUp | 0x04 | 0x08 | 0x10},
        {2, 2, 0, GOCAnimationSingle::kFlagSetUp | 0x02 | 0x04 | 0x08 | 0x10},
        {3, 2, 1, GOCAnimationSingle::kFlagSetUp | 0x02 | 0x04 | 0x08 | 0x10},
    };
    for (const Case& c : cases) {
        auto* component = static_cast<GOCAnimationSimple*>(GOCAnimationSimple::GetStaticClass()->Create(&Heap()));
        component->AddRef();
        rk::anim::AnimationSetupInfo info;
        info.gatingMode = c.mode;
        component->Setup(info);
        EXPECT_EQ(component->GetGatingMode(), c.storedMode) << int{c.mode};
        EXPECT_EQ(component->GetGatingSubMode(), c.subMode) << int{c.mode};
        EXPECT_EQ(component->GetFlags8(), c.flags) << int{c.mode};
        EXPECT_TRUE(GOCAnimationSingle::GetStaticClass()->Matches(component->GetClassRecord()));
        EXPECT_FALSE(GOCVisualModel::GetStaticClass()->Matches(component->GetClassRecord()));
        component->Release();
    }
}

}  // namespace

#include "engine/anim/asm/animator_binding.h"
#include "engine/anim/component/goc_animator.h"

namespace {

using rk::anim::GOCAnimator;

// Records the animation messages that reach it.
class Listening final : public rk::game::GameObject {
public:
    explicit Listening(qel::fnd::IAllocator* allocator) : rk::game::GameObject(allocator) {}
    bool OnMessage(rk::fnd::Message& message) override {
        if (message.GetId() == rk::anim::MsgAnimationEvent::kId) {
            trace += "E" + std::to_string(static_cast<rk::anim::MsgAnimationEvent&>(message).value);
        } else if (message.GetId() == rk::anim::MsgAnimationState::kId) {
            trace += std::string("S") + static_cast<rk::anim::MsgAnimationState&>(message).state->name;
        }
        return true;
    }
    std::string Take() { return std::exchange(trace, {}); }
    std::string trace;
};

// One looping walk that reports its cycles, stepping at frames 0 and 15 (of 30 a second).
animwriter::StateMachineDesc WalkMachine() {
    using namespace rk::anim;
    animwriter::StateMachineDesc m;
    m.clips = {{"walk", "walk", animwriter::ClipRecord(0, 30, true)}};
    m.clips[0].record.triggerCount = 2;
    m.events = {"step"};
    m.triggers = {AsmTrigger{0, {0, 0, 0}, 0, 0, 0, -1, 1}, AsmTrigger{0, {0, 0, 0}, 15, 0, 0, -1, 2}};
    m.layers = {{"base", AsmLayer{0, {0, 0}, -1, {0}}}};
    m.states = {{"Walk", animwriter::ClipState(0)}, {"Rest", animwriter::ClipState(0)}};
    m.states[0].record.stateFlags = rk::anim::AsmInstance::kStateFlagLoopNotice;
    m.states[0].record.restartable = 0;
    m.defaultTransition = {0, 0, -1, 0.0f, -1, {0, 0}};
    return m;
}

TEST(AnimAnimatorComponent, DrivesItsStateMachineAndTellsItsObject) {
    Loaded<rk::anim::ResSkeletonPxd> skeleton(Write(Biped()));
    Loaded<rk::anim::ResAnimationPxd> walk(Write(TurningClip(8, {1, 0, 0, 0}, 0.9f)));
    Loaded<rk::anim::ResAnimator> machine(Write(WalkMachine()));
    rk::anim::AnimatorBinding binding;
    binding.Bind(machine.resource, skeleton.resource, [&](std::string_view) { return walk.resource; });
    auto* object = new (&Heap()) Listening(&Heap());
    object->AddRef();
    auto* model = new (&Heap()) GOCVisualModel(&Heap());
    model->AddRef();
    model->SetSkeleton(skeleton.resource);
    auto* animator = static_cast<GOCAnimator*>(GOCAnimator::GetStaticClass()->Create(&Heap()));
    animator->AddRef();
    EXPECT_FALSE(animator->Advance(0.1f));  // not set up
    rk::anim::AnimatorSetupInfo info;
    info.binding = &binding;
    animator->Setup(info);
    object->AddComponent(animator);
    EXPECT_EQ(animator->GetInstance(), nullptr);  // no model, no mixer yet
    EXPECT_FALSE(animator->ChangeState("Walk"));
    object->AddComponent(model);
    ASSERT_NE(animator->GetInstance(), nullptr);

    animator->SetEventSubscription("step", true);
    animator->SetEventSubscription("step", true);  // once only
    animator->SetEventSubscription("jump", true);  // no such event
    EXPECT_EQ(animator->GetSubscribedEvents(), 1u);
    ASSERT_TRUE(animator->ChangeState("Walk"));
    EXPECT_EQ(object->Take(), "E1");
    EXPECT_FALSE(animator->ChangeState("Walk"));  // not restartable
    animator->RunPhase(0, 0.3f);  // past frame 15
    EXPECT_EQ(object->Take(), "E2");
    EXPECT_FALSE(animator->HasStateNotice());
    animator->RunPhase(0, 0.3f);  // through the wrap to frame 0: a completed cycle
    EXPECT_EQ(object->Take(), "E1SWalk");
    EXPECT_TRUE(animator->HasStateNotice());
    EXPECT_EQ(animator->GetFinishedLayers(), 1u);  // no cycle limit: every completed cycle
    animator->RunPhase(1, 0.6f);
    animator->RunPhase(2, 0.6f);
    EXPECT_EQ(model->GetSkinningUpdateCount(), 1u);
    animator->RunPhase(0, 0.1f);
    EXPECT_FALSE(animator->HasStateNotice());
    EXPECT_EQ(animator->GetFinishedLayers(), 0u);
    animator->SetEventSubscription("step", false);
    animator->SetEventSubscription("step", false);
    EXPECT_EQ(animator->GetSubscribedEvents(), 0u);
    ASSERT_TRUE(animator->JumpToState("Rest"));
    EXPECT_TRUE(object->Take().empty());

    object->RemoveComponent(model);
    object->RemoveComponent(animator);
    EXPECT_EQ(animator->GetInstance(), nullptr);
    animator->Release();
    model->Release();
    object->Release();
}

}  // namespace

#include "engine/anim/component/goc_character_ik.h"

namespace {

using rk::anim::GOCCharacterIk;

class PoseCount final : public rk::anim::AnimationPoseCallback {
public:
    void OnPose(GOCAnimationSingle*, rk::anim::SkeletonPose*) override { ++poses; }
    int poses = 0;
};

TEST_F(AnimComponents, CharacterIkReachesItsSolversByKindAndAlwaysShowsThePoseOnward) {
    auto* ik = static_cast<GOCCharacterIk*>(GOCCharacterIk::GetStaticClass()->Create(&Heap()));
    ik->AddRef();
    EXPECT_FALSE(ik->SetFootWeight(0, 0.5f));  // no solvers
    EXPECT_FALSE(ik->SetLookAtWeight(0.5f));
    EXPECT_EQ(ik->GetHandWeight(0), 0.0f);
    EXPECT_EQ(ik->CreateSolver(3), nullptr);
    for (uint8_t kind : {0, 1}) {
        rk::anim::IkSolver* solver = ik->CreateSolver(kind);
        ASSERT_NE(solver, nullptr);
        ik->AddSolver(solver);
        solver->Release();
    }
    rk::anim::FootIkParameter feet;
    feet.chains.resize(2);
    feet.chains[0].hipBone = 2, feet.chains[0].kneeBone = 3, feet.chains[0].ankleBone = 4;
    feet.chains[1].hipBone = 5, feet.chains[1].kneeBone = 6, feet.chains[1].ankleBone = 7;
    ik->SetParameterSets({&feet});

    object_->AddComponent(model_);
    object_->AddComponent(ik);
    EXPECT_EQ(ik->GetAnimationComponent(), nullptr);
    object_->AddComponent(simple_);  // arrives after the IK component
    ASSERT_EQ(ik->GetAnimationComponent(), simple_);
    EXPECT_TRUE(ik->SetFootWeight(1, 0.25f));   // the foot solver takes it, the hand solver refuses
    EXPECT_FALSE(ik->SetFootWeight(2, 0.25f));  // no third leg
    EXPECT_FALSE(ik->SetHandWeight(0, 0.25f));  // no hand chains
    EXPECT_FLOAT_EQ(ik->GetFootWeight(1), 0.25f);
    EXPECT_FLOAT_EQ(ik->GetFootWeight(0), 1.0f);

    PoseCount callback;
    simple_->SetPoseCallback(&callback);
    ik->SetEnabled(false);
    ik->RunPhase(1, 0.1f);
    ik->RunPhase(0, 0.1f);  // only phase 1 does anything
    EXPECT_EQ(callback.poses, 1);
    object_->RemoveComponent(simple_);
    EXPECT_EQ(ik->GetAnimationComponent(), nullptr);
    ik->RunPhase(1, 0.1f);
    EXPECT_EQ(callback.poses, 1);
    object_->RemoveComponent(ik);
    ik->Release();
}

}  // namespace

#include "engine/core/reflection/rfl_member_record.h"
#include "engine/core/reflection/rfl_type_record.h"
#include "engine/core/string/dynamic_string.h"

namespace {

TEST_F(AnimComponents, SpawnParametersNameTheSkeletonAndAnythingElseLeavesTheModelsSkeleton) {
    const rk::fnd::RflTypeRecord* spawner = GOCAnimationSimple::GetSpawnerRecord();
    ASSERT_STREQ(spawner->GetName(), "GOCSimpleAnimationSpawner");
    ASSERT_EQ(spawner->GetMemberCount(), 2u);
    EXPECT_STREQ(spawner->GetMemberAt(0)->name, "resSkeleton");
    EXPECT_EQ(spawner->GetMemberAt(1)->offset, 16u);
    const rk::fnd::RflAttributeValue* caption = spawner->GetMemberAt(0)->FindAttribute("Caption");
    ASSERT_NE(caption, nullptr);
    EXPECT_STREQ(static_cast<const char*>(caption->value), "\u30b9\u30b1\u30eb\u30c8\u30f3\u30ea\u30bd\u30fc\u30b9\u540d");

    // Without a pack file there is no skeleton to take: the model's is used.
    qel::ut::DynamicString parameters[2] = {qel::ut::DynamicString("Biped", &Heap()), qel::ut::DynamicString()};
    static const rk::fnd::RflTypeRecord kOther{"Other", nullptr, 32, nullptr, 0, nullptr, 0, nullptr, nullptr};
    for (const rk::fnd::RflTypeRecord* parameterClass : {spawner, &kOther}) {
        simple_->SetupFromSpawnInfo({parameters, parameterClass, nullptr});
        EXPECT_EQ(simple_->GetFlags8(), GOCAnimationSingle::kFlagSetUp);
        EXPECT_EQ(simple_->GetSkeleton(), nullptr);
    }
    object_->AddComponent(model_);
    object_->AddComponent(simple_);
    EXPECT_EQ(simple_->GetSkeleton(), skeleton_.resource);
}

}  // namespace

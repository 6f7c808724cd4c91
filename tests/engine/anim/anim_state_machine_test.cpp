#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/asm/animator_binding.h"
#include "engine/anim/asm/asm_instance.h"
#include "engine/anim/mixer/clip_layer.h"
#include "engine/anim/mixer/layer_mixer.h"
#include "engine/anim/pose/pose_job_dispatcher.h"
#include "engine/anim/pose/skeleton_pose.h"
#include "engine/core/job/rir_simple_job_internal.h"
#include "tests/engine/anim/anim_fixtures.h"

namespace {

using namespace animtest;
using rk::anim::AsmInstance;
using Mode = AsmInstance::LayerMode;

constexpr int16_t kIdle = 0;
constexpr int16_t kWalk = 1;
constexpr int16_t kOnce = 2;

// Idle and walk loop; "Once" plays its clip a single time and then returns to idle; "Stop"
// plays nothing. Idle blends to walk over 0.2 s; everything else switches at once.
animwriter::StateMachineDesc SampleMachine() {
    using namespace rk::anim;
    animwriter::StateMachineDesc m;
    m.clips = {{"idle", "idle_anim", animwriter::ClipRecord(0, 30, true)},
               {"walk", "walk_anim", animwriter::ClipRecord(0, 60, true)}};
    m.layers = {{"base", AsmLayer{0, {0, 0}, -1, {0}}}};
    m.variables = {"walk_speed", "blend_time"};
    // The walk (one second) steps at frames 0, 15, 45 and 57 and swings from frame 20 to 30.
    m.clips[1].record.triggerCount = 5;
    m.events = {"step", "swing"};
    m.triggerParameters = {"left"};
    m.triggers = {AsmTrigger{0, {0, 0, 0}, 0, 0, 0, 0, 1}, AsmTrigger{0, {0, 0, 0}, 15, 0, 0, -1, 2},
                  AsmTrigger{1, {0, 0, 0}, 20, 10, 1, -1, 3}, AsmTrigger{0, {0, 0, 0}, 45, 0, 0, -1, 4},
                  AsmTrigger{0, {0, 0, 0}, 57, 0, 0, -1, 5}};
    m.states = {{"Idle", animwriter::ClipState(0)}, {"Walk", animwriter::ClipState(1)}, {"Once", animwriter::ClipState(0)},
                {"Stop", animwriter::ClipState(0)}};
    m.states[kIdle].record.restartable = 0;
    m.states[kIdle].record.transitionTable = 0;
    m.states[kWalk].record.variable = 0;
    m.states[kWalk].record.transitionTable = 1;
    m.states[kOnce].record.maxCycles = 1;
    m.states[kOnce].record.endTransition = {0, 0, kIdle, 0.0f, -1, {0, 0}};
    m.states[3].record.kind = AsmState::kKindEmpty;
    m.transitionTables = {{1, 0}, {1, 1}};
    m.transitions = {{2, 0, kWalk, 0.2f, -1, {0, 0}}, {2, 1, kIdle, 0.0f, 1, {0, 0}}};
    m.defaultTransition = {0, 0, -1, 0.0f, -1, {0, 0}};
    return m;
}

class AnimStateMachine : public ::testing::Test {
protected:
    AnimStateMachine()
        : skeleton_(Write(Biped())),
          idle_(Write(TurningClip(8, {0, 1, 0, 0}, 0.6f))),
          walk_(Write(TurningClip(8, {1, 0, 0, 0}, 0.9f))),
          animator_(Write(SampleMachine())) {
        binding_.Bind(animator_.resource, skeleton_.resource, [this](std::string_view name) {
            return name == "idle_anim" ? idle_.resource : name == "walk_anim" ? walk_.resource : nullptr;
        });
    }

    Loaded<rk::anim::ResSkeletonPxd> skeleton_;
    Loaded<rk::anim::ResAnimationPxd> idle_;
    Loaded<rk::anim::ResAnimationPxd> walk_;
    Loaded<rk::anim::ResAnimator> animator_;
    rk::anim::AnimatorBinding binding_;
};

// A character: its mixer, pose and state machine.
struct Character {
    rk::anim::LayerMixer* mixer;
    rk::anim::SkeletonPose pose;
    std::unique_ptr<AsmInstance> machine;

    Character(rk::anim::ResSkeletonPxd* skeleton, const rk::anim::AnimatorBinding* binding)
        : mixer(rk::anim::LayerMixer::Create(&Heap(), skeleton)), pose(skeleton),
          machine(std::make_unique<AsmInstance>(&Heap(), binding, mixer)) {}
    ~Character() {
        machine.reset();
        mixer->Release();
    }
    Character(const Character&) = delete;
    Character& operator=(const Character&) = delete;
};

TEST_F(AnimStateMachine, ClipFramesConvertAtSixtyFramesPerSecond) {
    EXPECT_FLOAT_EQ(binding_.GetClip(0)->end, 0.5f);
    EXPECT_FLOAT_EQ(binding_.GetStateDuration(kWalk), 1.0f);
    EXPECT_FLOAT_EQ(binding_.GetFramesPerSecond(), 60.0f);
}

TEST_F(AnimStateMachine, RefusesUnknownStatesAndRestartsOnlyRestartableOnes) {
    Character c(skeleton_.resource, &binding_);
    EXPECT_FALSE(c.machine->ChangeState("Run"));
    EXPECT_TRUE(c.machine->ChangeState("Stop"));  // the default change is immediate: still idle
    EXPECT_EQ(c.machine->GetMode(0), Mode::kIdle);
    EXPECT_TRUE(c.machine->ChangeState("Idle"));
    EXPECT_EQ(c.machine->GetMode(0), Mode::kPlaying);
    EXPECT_FALSE(c.machine->ChangeState("Idle"));
    EXPECT_TRUE(c.machine->JumpToState("Once"));
    EXPECT_TRUE(c.machine->ChangeState("Once"));  // restartable
    EXPECT_TRUE(c.machine->ChangeState("Stop"));
    EXPECT_EQ(c.machine->GetMode(0), Mode::kIdle);
    EXPECT_EQ(c.mixer->GetLayerCount(), 0);
}

TEST_F(AnimStateMachine, BlendsOverTheTransitionAndEndsIt) {
    Character c(skeleton_.resource, &binding_);
    c.machine->SetVariable("walk_speed", 1.0f);
    ASSERT_TRUE(c.machine->ChangeState("Idle"));
    ASSERT_TRUE(c.machine->ChangeState("Walk"));
    EXPECT_EQ(c.machine->GetMode(0), Mode::kTransition);
    EXPECT_EQ(c.mixer->GetLayerCount(), 2);
    c.machine->Update(0.1f);
    EXPECT_NEAR(c.machine->GetTransitionWeight(0), 0.5f, 1e-5f);
    EXPECT_EQ(c.machine->GetPreviousState(0), kIdle);
    const uint16_t changes = c.machine->GetChangeCounter(0);
    c.machine->Update(0.1f);
    EXPECT_EQ(c.machine->GetMode(0), Mode::kPlaying);
    EXPECT_EQ(c.machine->GetPreviousState(0), -1);
    EXPECT_EQ(c.mixer->GetLayerCount(), 1);
    EXPECT_EQ(c.machine->GetChangeCounter(0), changes + 1);
    // The walk's speed follows its variable; the way back takes its time from another.
    c.machine->SetVariable("walk_speed", 2.0f);
    c.machine->Update(0.1f);
    EXPECT_NEAR(c.machine->GetCurrentTime(0)->localTime, 0.4f, 1e-5f);
    c.machine->SetVariable("blend_time", 0.4f);
    ASSERT_TRUE(c.machine->ChangeState("Idle"));
    c.machine->Update(0.1f);
    EXPECT_NEAR(c.machine->GetTransitionWeight(0), 0.15625f, 1e-5f);  // a quarter along the cubic curve
}

TEST_F(AnimStateMachine, APlayOnceStateStopsAndCarriesTheRestIntoItsEndTransition) {
    Character c(skeleton_.resource, &binding_);
    ASSERT_TRUE(c.machine->JumpToState("Once"));
    c.machine->Update(0.4f);
    EXPECT_EQ(c.machine->GetCurrentState(0), kOnce);
    c.machine->Update(0.3f);  // the clip lasts 0.5 s: 0.1 s was not used
    EXPECT_EQ(c.machine->GetCurrentState(0), kIdle);
    EXPECT_NEAR(c.machine->GetCurrentTime(0)->localTime, 0.2f, 1e-5f);
}

TEST_F(AnimStateMachine, TheChangeCounterSkipsZero) {
    Character c(skeleton_.resource, &binding_);
    for (int i = 0; i < 65536; ++i) c.machine->JumpToState("Once");
    EXPECT_EQ(c.machine->GetChangeCounter(0), 1);
}

// Records every hit as (kind, value).
class HitLog final : public rk::anim::AsmEventListener {
public:
    void OnTrigger(AsmInstance* instance, const rk::anim::TriggerHit& hit) override {
        (void)instance;
        hits.emplace_back(static_cast<int>(hit.kind), static_cast<int>(hit.value));
        if (hit.value == 1) parameter = hit.parameter != nullptr ? hit.parameter : "";
    }
    std::vector<std::pair<int, int>> Take() { return std::exchange(hits, {}); }
    std::vector<std::pair<int, int>> hits;
    std::string parameter;
};

constexpr int kPoint = 0;
constexpr int kStart = 1;
constexpr int kEnd = 2;
using Hits = std::vector<std::pair<int, int>>;

TEST_F(AnimStateMachine, TriggersAreReportedInPlaybackOrder) {
    Character c(skeleton_.resource, &binding_);
    HitLog log;
    ASSERT_TRUE(c.machine->AddEventListener("step", &log));
    ASSERT_TRUE(c.machine->AddEventListener("swing", &log));
    EXPECT_FALSE(c.machine->AddEventListener("jump", &log));
    c.machine->SetVariable("walk_speed", 1.0f);
    ASSERT_TRUE(c.machine->JumpToState("Walk"));
    EXPECT_EQ(log.Take(), (Hits{{kPoint, 1}}));  // exactly what lies at the start
    EXPECT_EQ(log.parameter, "left");
    c.machine->Update(0.25f);
    EXPECT_EQ(log.Take(), (Hits{{kPoint, 2}}));
    c.machine->Update(0.05f);  // the step from frame 15 does not report it again
    EXPECT_TRUE(log.Take().empty());
    c.machine->Update(0.3f);  // through the whole swing
    EXPECT_EQ(log.Take(), (Hits{{kStart, 3}, {kEnd, 3}}));
    c.machine->Update(0.3f);  // 0.9: frame 45
    EXPECT_EQ(log.Take(), (Hits{{kPoint, 4}}));
    c.machine->Update(0.4f);  // wraps: frame 57 before the wrap, then 0 and 15 after it
    EXPECT_EQ(log.Take(), (Hits{{kPoint, 5}, {kPoint, 1}, {kPoint, 2}}));
    c.machine->Update(0.1f);  // into the swing
    EXPECT_EQ(log.Take(), (Hits{{kStart, 3}}));
    ASSERT_TRUE(c.machine->JumpToState("Idle"));  // leaving the state inside the range ends it
    EXPECT_EQ(log.Take(), (Hits{{kEnd, 3}}));
    c.machine->RemoveEventListener("step", &log);
    c.machine->RemoveEventListener("swing", &log);
}

// Characters driven through one scripted sequence of changes, their poses after each frame.
std::vector<Transform> RunScript(rk::anim::ResSkeletonPxd* skeleton, const rk::anim::AnimatorBinding* binding,
                                 bool jobs) {
    constexpr int32_t kCharacters = 9;
    constexpr int32_t kFrames = 90;
    const std::map<int32_t, const char*> script = {{0, "Idle"}, {10, "Walk"}, {25, "Once"}, {31, "Walk"},
                                                   {40, "Idle"}, {41, "Walk"}, {70, "Once"}};
    std::vector<std::unique_ptr<Character>> crowd;
    std::vector<rk::anim::LayerMixer*> mixers;
    std::vector<rk::anim::SkeletonPose*> poses;
    for (int32_t i = 0; i < kCharacters; ++i) {
        crowd.push_back(std::make_unique<Character>(skeleton, binding));
        crowd.back()->machine->SetVariable("walk_speed", 0.5f + 0.25f * static_cast<float>(i));
        crowd.back()->machine->SetVariable("blend_time", 0.3f);
        mixers.push_back(crowd.back()->mixer);
        poses.push_back(&crowd.back()->pose);
    }
    std::vector<rk::anim::PoseJobDispatcher::Entry> scratch(kCharacters);
    rk::anim::PoseJobDispatcher* blend = rk::anim::CreateSampleBlendDispatcher(&Heap());
    rk::anim::PoseJobDispatcher* resolve = rk::anim::CreateCalcPoseDispatcher(&Heap());
    blend->SetUseJobs(jobs);
    resolve->SetUseJobs(jobs);
    std::vector<Transform> frames;
    for (int32_t frame = 0; frame < kFrames; ++frame) {
        for (auto& character : crowd) {
            if (const auto step = script.find(frame); step != script.end()) character->machine->ChangeState(step->second);
            character->machine->Update(1.0f / 60.0f);
        }
        rk::anim::DispatchSampleBlend(blend, mixers.data(), poses.data(), kCharacters, scratch.data());
        rk::anim::DispatchCalcPose(resolve, poses.data(), kCharacters, scratch.data());
        for (rk::anim::SkeletonPose* pose : poses) {
            const std::vector<Transform>& model = pose->GetModelTransforms();
            frames.insert(frames.end(), model.begin(), model.end());
        }
    }
    blend->Release();
    resolve->Release();
    return frames;
}

TEST_F(AnimStateMachine, AScriptedSequenceGivesTheSameBonesEveryRunAndOnJobThreads) {
    const std::vector<Transform> first = RunScript(skeleton_.resource, &binding_, false);
    const std::vector<Transform> second = RunScript(skeleton_.resource, &binding_, false);
    rk::wolm::InitializeJobSystem(0, nullptr, true);
    const std::vector<Transform> threaded = RunScript(skeleton_.resource, &binding_, true);
    rk::wolm::ReleaseJobSystem();
    ASSERT_EQ(first.size(), second.size());
    ASSERT_EQ(first.size(), threaded.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(Transform)), 0);
    EXPECT_EQ(std::memcmp(first.data(), threaded.data(), first.size() * sizeof(Transform)), 0);
    // The script really moved the bones.
    EXPECT_NE(std::memcmp(&first[8 * 9 * 5 + 3], &first[8 * 9 * 60 + 3], sizeof(Transform)), 0);
}

}  // namespace

namespace {

// Clips that differ in length under a lerp, a masked clip, a mirrored one and a sequence.
animwriter::StateMachineDesc TreeMachine() {
    using namespace rk::anim;
    animwriter::StateMachineDesc m;
    m.clips = {{"short", "idle_anim", animwriter::ClipRecord(0, 30, true)},
               {"long", "walk_anim", animwriter::ClipRecord(0, 60, true)},
               {"legs", "walk_anim", animwriter::ClipRecord(0, 60, true)},
               {"mirror", "walk_anim", animwriter::ClipRecord(0, 60, true)},
               {"combo", "", animwriter::ClipRecord(0, 0, false)},
               {"missing", "nowhere", animwriter::ClipRecord(0, 10, true)}};
    m.clips[2].record.boneMask = 0;
    m.clips[3].record.flags = AsmClip::kFlagMirrored;
    m.clips[4].record.flags = AsmClip::kFlagSequence;
    m.clips[4].record.sequenceCount = 2;
    m.clips[4].record.sequenceFirst = 0;
    m.sequenceClipIndices = {0, 1};
    m.boneMasks = {AsmBoneMask{{0}, 2, 0, {0}}};
    m.boneMaskBoneNames = {"Leg_L", "Tail"};
    m.layers = {{"base", AsmLayer{0, {0, 0}, -1, {0}}}};
    m.variables = {"x"};
    m.blendNodes = {AsmBlendNode{0, 0, -1, 0, {0, 0}, 0, 2, 1}, AsmBlendNode{2, 0, -1, -1, {0, 0}, 0, 0, 0},
                    AsmBlendNode{2, 0, -1, -1, {0, 0}, 1, 0, 1}, AsmBlendNode{2, 0, -1, -1, {0, 0}, 0, 0, 5}};
    m.states = {{"Lerp", animwriter::ClipState(0)}, {"Broken", animwriter::ClipState(0)},
                {"Legs", animwriter::ClipState(2)}};
    m.states[0].record.kind = AsmState::kKindBlendTree;
    m.states[0].record.content = 0;
    m.states[1].record.kind = AsmState::kKindBlendTree;
    m.states[1].record.content = 3;
    return m;
}

TEST_F(AnimStateMachine, BindingTimesTreesSequencesAndMasks) {
    Loaded<rk::anim::ResAnimator> trees(Write(TreeMachine()));
    rk::anim::AnimatorBinding binding;
    binding.Bind(trees.resource, skeleton_.resource, [this](std::string_view name) {
        return name == "idle_anim" ? idle_.resource : name == "walk_anim" ? walk_.resource : nullptr;
    });
    // A lerp over clips of 0.5 and 1.0 s lasts 1.0 s and follows its tree.
    EXPECT_FLOAT_EQ(binding.GetStateDuration(0), 1.0f);
    EXPECT_EQ(binding.GetStateFlags(0), rk::anim::AnimatorBinding::kStateDurationFromTree);
    EXPECT_FLOAT_EQ(binding.GetStateDuration(1), -1.0f);  // its clip is unresolved
    EXPECT_EQ(binding.GetClip(5)->animation, nullptr);
    EXPECT_TRUE(binding.GetClip(3)->animation->IsMirrored());
    // The sequence plays both members whole: their end frames lie past their animations'
    // 31 frames, so nothing is trimmed.
    ASSERT_NE(binding.GetClip(4)->animation, nullptr);
    EXPECT_NEAR(binding.GetClip(4)->end, 2.0f, 1e-5f);
    const uint8_t* mask = binding.GetBoneMask(0);
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(mask, mask + 8), (std::vector<uint8_t>{0, 0, 255, 255, 255, 0, 0, 0}));

    // The masked clip moves the left leg only; the rest keeps the bind pose.
    Character c(skeleton_.resource, &binding);
    ASSERT_TRUE(c.machine->JumpToState("Legs"));
    c.machine->Update(0.5f);
    c.mixer->Evaluate(&c.pose);
    ExpectSameRotation(c.pose.GetLocalTransform(6).rotation, {0, 0, 0, 1});
    ExpectSameRotation(c.pose.GetLocalTransform(3).rotation, qel::math::QuaternionFromAxisAngle({1, 0, 0, 0}, 0.45f));
}

TEST_F(AnimStateMachine, DerivedFrameRatesSnapToWholeNumbers) {
    rk::anim::AnimatorBinding binding;
    binding.SetDeriveFrameRate(true);
    binding.Bind(animator_.resource, skeleton_.resource, [this](std::string_view name) {
        return name == "idle_anim" ? idle_.resource : walk_.resource;
    });
    EXPECT_FLOAT_EQ(binding.GetFramesPerSecond(), 30.0f);  // 31 frames over one second
    EXPECT_FLOAT_EQ(binding.GetClip(0)->end, 1.0f);
}

}  // namespace

namespace {

TEST_F(AnimStateMachine, WithoutALayerTreeOnlyTheFirstLayerIsShown) {
    animwriter::StateMachineDesc desc = SampleMachine();
    desc.layers.push_back({"upper", rk::anim::AsmLayer{0, {0, 0}, -1, {0}}});
    desc.states.push_back({"Wave", animwriter::ClipState(1, 1)});
    Loaded<rk::anim::ResAnimator> layered(Write(desc));
    rk::anim::AnimatorBinding binding;
    binding.Bind(layered.resource, skeleton_.resource, [this](std::string_view name) {
        return name == "idle_anim" ? idle_.resource : walk_.resource;
    });
    Character c(skeleton_.resource, &binding);
    ASSERT_TRUE(c.machine->JumpToState("Idle"));
    ASSERT_TRUE(c.machine->JumpToState("Wave"));
    EXPECT_EQ(c.machine->GetCurrentState(1), 4);
    c.machine->SetVariable("walk_speed", 1.0f);
    c.machine->Update(0.25f);
    c.mixer->Evaluate(&c.pose);
    ExpectSameRotation(c.pose.GetLocalTransform(3).rotation, qel::math::QuaternionFromAxisAngle({0, 1, 0, 0}, 0.15f));
}

}  // namespace

namespace {

using rk::anim::AnimationNode;
using rk::anim::ClipNode;

float ClipWeight(AnimationNode* tree) {
    return static_cast<ClipNode*>(tree)->GetLayer()->GetWeight();
}

TEST_F(AnimStateMachine, BlendTreeStatesFollowTheirVariablesAndTakeTheirDurationFromTheTree) {
    Loaded<rk::anim::ResAnimator> trees(Write(TreeMachine()));
    rk::anim::AnimatorBinding binding;
    binding.Bind(trees.resource, skeleton_.resource, [this](std::string_view name) {
        return name == "idle_anim" ? idle_.resource : name == "walk_anim" ? walk_.resource : nullptr;
    });
    Character c(skeleton_.resource, &binding);
    ASSERT_TRUE(c.machine->SetVariable("x", 0.5f));
    ASSERT_TRUE(c.machine->JumpToState("Lerp"));
    AnimationNode* tree = c.machine->GetCurrentTree(0);
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->GetChildCount(), 2);
    AnimationNode* shortClip = tree->GetChild(0);  // 0.5 s
    AnimationNode* longClip = tree->GetChild(1);   // 1.0 s
    EXPECT_FLOAT_EQ(ClipWeight(shortClip), 0.5f);
    EXPECT_FLOAT_EQ(ClipWeight(longClip), 0.5f);
    // Half of each: the weighted geometric mean of 0.5 s and 1 s.
    const float duration = std::sqrt(0.5f);
    EXPECT_NEAR(c.machine->GetCurrentTime(0)->duration, duration, 1e-5f);
    // Half a cycle puts every clip half way through its own length.
    c.machine->Update(duration / 2.0f);
    EXPECT_NEAR(static_cast<ClipNode*>(shortClip)->GetLayer()->GetTime(), 0.25f, 1e-4f);
    EXPECT_NEAR(static_cast<ClipNode*>(longClip)->GetLayer()->GetTime(), 0.5f, 1e-4f);

    ASSERT_TRUE(c.machine->SetVariable("x", 1.0f));
    EXPECT_FLOAT_EQ(ClipWeight(shortClip), 0.0f);
    EXPECT_FLOAT_EQ(ClipWeight(longClip), 1.0f);
    c.machine->Update(0.0f);
    EXPECT_NEAR(c.machine->GetCurrentTime(0)->duration, 1.0f, 1e-5f);
    EXPECT_NEAR(c.machine->GetCurrentTime(0)->normalizedTime, 0.5f, 1e-5f);  // the cycle's place is kept
}

// Records the state-change notices of layer 0 as "S" (started) and "E" (ended).
class ChangeLog final : public rk::anim::AsmStateListener, public rk::anim::AsmLoopListener {
public:
    void OnStateChangeStarted(AsmInstance* instance, int32_t layer) override {
        (void)instance;
        trace += "S" + std::to_string(layer);
    }
    void OnStateChangeEnded(AsmInstance* instance, int32_t layer) override {
        (void)instance;
        trace += "E" + std::to_string(layer);
    }
    void OnLoop(AsmInstance* instance, int32_t layer, const rk::anim::AsmRunningState& state, int32_t loops) override {
        (void)instance;
        trace += std::string("L") + std::to_string(layer) + state.name + std::to_string(loops);
    }
    std::string Take() { return std::exchange(trace, {}); }
    std::string trace;
};

TEST_F(AnimStateMachine, BlendsWeighTheStatesTreesAndNotifyStartAndEnd) {
    Character c(skeleton_.resource, &binding_);
    ChangeLog log;
    c.machine->AddStateListener(&log);
    c.machine->SetVariable("walk_speed", 1.0f);
    ASSERT_TRUE(c.machine->ChangeState("Idle"));  // immediate
    EXPECT_EQ(log.Take(), "S0E0");
    ASSERT_TRUE(c.machine->ChangeState("Walk"));  // 0.2 s
    EXPECT_EQ(log.Take(), "S0");
    c.machine->Update(0.1f);
    EXPECT_NEAR(ClipWeight(c.machine->GetPreviousTree(0)), 0.5f, 1e-5f);
    EXPECT_NEAR(ClipWeight(c.machine->GetCurrentTree(0)), 0.5f, 1e-5f);
    EXPECT_EQ(c.mixer->GetLayerCount(), 2);
    EXPECT_TRUE(log.Take().empty());
    std::vector<rk::anim::AsmClipInfo> clips;
    c.machine->GetClipInfo(0, true, &clips);
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0].clip, 0);
    EXPECT_EQ(clips[0].loop, 1);
    EXPECT_EQ(clips[0].animation, idle_.resource);
    EXPECT_NEAR(clips[0].weight, 0.5f, 1e-5f);
    EXPECT_EQ(c.machine->GetEffectiveTime(0), c.machine->GetCurrentTime(0));  // the blend has started
    EXPECT_EQ(c.machine->FindEvent("swing"), 1);
    EXPECT_EQ(c.machine->FindEvent("jump"), -1);
    c.machine->Update(0.1f);
    EXPECT_EQ(log.Take(), "E0");
    EXPECT_EQ(c.mixer->GetLayerCount(), 1);
    EXPECT_FLOAT_EQ(ClipWeight(c.machine->GetCurrentTree(0)), 1.0f);
    c.machine->RemoveStateListener(&log);
    c.machine->ChangeState("Idle");
    EXPECT_TRUE(log.Take().empty());
}

TEST_F(AnimStateMachine, BlendsFromAndToNothingFadeTheOneState) {
    animwriter::StateMachineDesc desc = SampleMachine();
    desc.defaultTransition = {2, 0, -1, 0.2f, -1, {0, 0}};
    desc.states[kIdle].record.transitionTable = -1;
    Loaded<rk::anim::ResAnimator> fading(Write(desc));
    rk::anim::AnimatorBinding binding;
    binding.Bind(fading.resource, skeleton_.resource, [this](std::string_view name) {
        return name == "idle_anim" ? idle_.resource : walk_.resource;
    });
    Character c(skeleton_.resource, &binding);
    ASSERT_TRUE(c.machine->ChangeState("Idle"));
    EXPECT_EQ(c.machine->GetMode(0), Mode::kTransitionIn);
    c.machine->Update(0.05f);
    EXPECT_NEAR(ClipWeight(c.machine->GetCurrentTree(0)), 0.25f, 1e-5f);
    c.machine->Update(0.15f);
    c.machine->Update(0.0f);
    EXPECT_EQ(c.machine->GetMode(0), Mode::kPlaying);
    EXPECT_FLOAT_EQ(ClipWeight(c.machine->GetCurrentTree(0)), 1.0f);
    ASSERT_TRUE(c.machine->ChangeState("Stop"));
    EXPECT_EQ(c.machine->GetMode(0), Mode::kTransitionOut);
    c.machine->Update(0.05f);
    EXPECT_NEAR(ClipWeight(c.machine->GetPreviousTree(0)), 0.75f, 1e-5f);
    c.machine->Update(0.15f);
    c.machine->Update(0.0f);
    EXPECT_EQ(c.machine->GetMode(0), Mode::kIdle);
    EXPECT_EQ(c.mixer->GetLayerCount(), 0);
}

TEST_F(AnimStateMachine, OnlyStatesThatAskForItReportTheirLoops) {
    animwriter::StateMachineDesc desc = SampleMachine();
    desc.states[kWalk].record.stateFlags = AsmInstance::kStateFlagLoopNotice;
    Loaded<rk::anim::ResAnimator> looping(Write(desc));
    rk::anim::AnimatorBinding binding;
    binding.Bind(looping.resource, skeleton_.resource, [this](std::string_view name) {
        return name == "idle_anim" ? idle_.resource : walk_.resource;
    });
    Character c(skeleton_.resource, &binding);
    ChangeLog log;
    c.machine->AddLoopListener(&log);
    c.machine->SetVariable("walk_speed", 1.0f);
    ASSERT_TRUE(c.machine->JumpToState("Idle"));
    c.machine->Update(1.2f);  // idle (0.5 s) loops twice, unreported
    EXPECT_TRUE(log.Take().empty());
    ASSERT_TRUE(c.machine->JumpToState("Walk"));
    c.machine->Update(0.9f);
    EXPECT_TRUE(log.Take().empty());
    c.machine->Update(0.2f);
    EXPECT_EQ(log.Take(), "L0Walk1");
    c.machine->ResetLayer(0);  // back to state 0 through Walk's transition to it
    EXPECT_EQ(c.machine->GetCurrentState(0), kIdle);
    EXPECT_EQ(c.machine->GetMode(0), Mode::kTransition);
}

}  // namespace

namespace {

TEST_F(AnimStateMachine, ATreeCombinesTheLayersUnderTheirMasks) {
    using namespace rk::anim;
    animwriter::StateMachineDesc desc = SampleMachine();
    desc.layers.push_back({"leg", AsmLayer{0, {0, 0}, 0, {0}}});
    desc.boneMasks = {AsmBoneMask{{0}, 1, 0, {0}}};
    desc.boneMaskBoneNames = {"Leg_L"};
    desc.blendNodes = {AsmBlendNode{3, 0, -1, -1, {0, 0}, 0, 2, 1},  // layer 1 overrides layer 0
                       AsmBlendNode{4, 0, -1, -1, {0, 0}, 0, 0, 0}, AsmBlendNode{4, 0, -1, -1, {0, 0}, 0, 0, 1},
                       AsmBlendNode{4, 0, -1, -1, {0, 0}, 0, 0, 0}};
    desc.rootNode = 0;
    desc.states.push_back({"Wave", animwriter::ClipState(1, 1)});
    desc.states.push_back({"Odd", animwriter::ClipState(0)});
    desc.states.back().record.kind = AsmState::kKindBlendTree;
    desc.states.back().record.content = 3;  // a layer node makes nothing inside a state
    Loaded<ResAnimator> layered(Write(desc));
    ASSERT_NE(layered->GetHeader(), nullptr) << layered->GetLoadError();
    AnimatorBinding binding;
    binding.Bind(layered.resource, skeleton_.resource, [this](std::string_view name) {
        return name == "idle_anim" ? idle_.resource : walk_.resource;
    });
    Character c(skeleton_.resource, &binding);
    ASSERT_TRUE(c.machine->JumpToState("Idle"));
    ASSERT_TRUE(c.machine->JumpToState("Wave"));
    c.machine->SetVariable("walk_speed", 1.0f);
    c.machine->Update(0.25f);
    c.mixer->Evaluate(&c.pose);
    // The left leg (hip, knee, foot) walks; the rest idles.
    ExpectSameRotation(c.pose.GetLocalTransform(3).rotation, qel::math::QuaternionFromAxisAngle({1, 0, 0, 0}, 0.225f));
    ExpectSameRotation(c.pose.GetLocalTransform(6).rotation, qel::math::QuaternionFromAxisAngle({0, 1, 0, 0}, 0.15f));

    ASSERT_TRUE(c.machine->JumpToState("Odd"));
    EXPECT_EQ(c.machine->GetCurrentTree(0), nullptr);
    c.machine->Update(0.1f);
}

}  // namespace

namespace {

TEST_F(AnimStateMachine, LayersAddedOnTopTakeFullWeightAndResetLeavesEveryLayerIdle) {
    using namespace rk::anim;
    animwriter::StateMachineDesc desc = SampleMachine();
    desc.layers.push_back({"top", AsmLayer{0, {0, 0}, -1, {0}}});
    // The record names variable 0; the tree that combines the layers binds no variable.
    desc.blendNodes = {AsmBlendNode{1, 0, -1, 0, {0, 0}, 0, 2, 1}, AsmBlendNode{4, 0, -1, -1, {0, 0}, 0, 0, 0},
                       AsmBlendNode{4, 0, -1, -1, {0, 0}, 0, 0, 1}};
    desc.rootNode = 0;
    desc.states.push_back({"Wave", animwriter::ClipState(1, 1)});
    Loaded<ResAnimator> layered(Write(desc));
    ASSERT_NE(layered->GetHeader(), nullptr) << layered->GetLoadError();
    AnimatorBinding binding;
    binding.Bind(layered.resource, skeleton_.resource, [this](std::string_view name) {
        return name == "idle_anim" ? idle_.resource : walk_.resource;
    });
    Character c(skeleton_.resource, &binding);
    c.machine->SetVariable("walk_speed", 0.25f);
    ASSERT_TRUE(c.machine->JumpToState("Idle"));
    ASSERT_TRUE(c.machine->JumpToState("Wave"));
    c.machine->Update(0.1f);
    EXPECT_FLOAT_EQ(ClipWeight(c.machine->GetCurrentTree(0)), 1.0f);
    EXPECT_FLOAT_EQ(ClipWeight(c.machine->GetCurrentTree(1)), 1.0f);
    EXPECT_EQ(c.mixer->GetLayerCount(), 2);
    c.machine->Reset();
    EXPECT_EQ(c.machine->GetMode(0), Mode::kIdle);
    EXPECT_EQ(c.machine->GetMode(1), Mode::kIdle);
    EXPECT_EQ(c.mixer->GetLayerCount(), 0);
    c.machine->Update(0.1f);
}

}  // namespace

namespace {

class LifeLog final : public rk::anim::AsmStateListener {
public:
    void OnStateChangeStarted(AsmInstance*, int32_t) override {}
    void OnStateChangeEnded(AsmInstance*, int32_t) override {}
    void OnTeardown(AsmInstance*) override { trace += "T"; }
    void OnReloaded(AsmInstance*) override { trace += "R"; }
    std::string trace;
};

TEST_F(AnimStateMachine, AnUnloadedStateMachineDropsItsLayersAndAReloadBuildsThemAgain) {
    Character c(skeleton_.resource, &binding_);
    LifeLog log;
    c.machine->AddStateListener(&log);
    ASSERT_TRUE(c.machine->JumpToState("Idle"));
    c.machine->OnResourceUnloaded(walk_.resource);  // an animation going away is no concern
    EXPECT_EQ(c.machine->GetLayerCount(), 1);
    c.machine->OnResourceUnloaded(animator_.resource);
    animator_->OnUnload(nullptr, 0);
    EXPECT_EQ(c.machine->GetLayerCount(), 0);
    EXPECT_EQ(c.mixer->GetLayerCount(), 0);
    EXPECT_FALSE(c.machine->ChangeState("Idle"));
    EXPECT_FALSE(c.machine->SetVariable("walk_speed", 1.0f));
    c.machine->Update(0.1f);

    animator_.Load(Write(SampleMachine()));
    binding_.Bind(animator_.resource, skeleton_.resource, [this](std::string_view name) {
        return name == "idle_anim" ? idle_.resource : name == "walk_anim" ? walk_.resource : nullptr;
    });
    c.machine->OnResourceReloaded(animator_.resource);
    EXPECT_EQ(log.trace, "R");
    ASSERT_EQ(c.machine->GetLayerCount(), 1);
    EXPECT_TRUE(c.machine->ChangeState("Idle"));
    c.machine->Update(0.1f);
    EXPECT_EQ(c.mixer->GetLayerCount(), 1);
    c.machine->Teardown();
    EXPECT_EQ(log.trace, "RT");
    EXPECT_EQ(c.machine->GetLayerCount(), 0);
    EXPECT_EQ(c.mixer->GetLayerCount(), 0);
}

}  // namespace

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/source/animation_source.h"
#include "engine/anim/source/skeleton_mirror.h"
#include "engine/resource/resource/resource_type_registry.h"
#include "tests/engine/anim/anim_fixtures.h"

namespace {

using namespace animtest;
using rk::anim::AsmState;
using rk::anim::ResAnimationPxd;
using rk::anim::ResAnimator;
using rk::anim::ResSkeletonPxd;

TEST(AnimResourceTypes, TheRegistryFindsThemByClassNameAndExtension) {
    rk::fnd::ResourceTypeRegistry registry(&Heap());
    ASSERT_TRUE(registry.Fill());
    const struct {
        const char* className;
        const char* typeName;
        const char* extension;
        const rk::fnd::ResourceTypeInfo* type;
    } rows[] = {
        {"ResAnimator", "ResAnimator", "asm", ResAnimator::GetTypeInfo()},
        {"ResAnimationPxd", "ResAnimation", "anm.pxd", ResAnimationPxd::GetTypeInfo()},
        {"ResSkeletonPxd", "ResSkeleton", "skl.pxd", ResSkeletonPxd::GetTypeInfo()},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(registry.FindTypeByName(row.className), row.type) << row.className;
        if (std::string(row.typeName) != row.className) {
            EXPECT_EQ(registry.FindTypeByName(row.typeName), nullptr) << "keyed by the class name, not " << row.typeName;
        }
        EXPECT_EQ(registry.FindTypeByExtension(row.extension), row.type) << row.extension;
        EXPECT_STREQ(registry.FindExtensionOfType(row.type), row.extension);
    }
    EXPECT_NE(registry.FindTypeByExtension("SKL.PXD"), ResSkeletonPxd::GetTypeInfo()) << "case matters";
}

TEST(AnimSkeleton, FindsBonesLazilyInBoneOrder) {
    Loaded<ResSkeletonPxd> skeleton(Write(Biped()));
    ASSERT_TRUE(skeleton->IsLoaded()) << skeleton->GetLoadError();
    EXPECT_EQ(skeleton->GetIndexedNameCount(), 0);
    EXPECT_EQ(skeleton->FindBone("Knee_L"), 3);
    EXPECT_EQ(skeleton->GetIndexedNameCount(), 4);  // stopped at the bone it found
    EXPECT_EQ(skeleton->FindBone("Hips"), 1);       // from the index, no further scan
    EXPECT_EQ(skeleton->GetIndexedNameCount(), 4);
    EXPECT_EQ(skeleton->FindBone("Foot_R"), 7);
    EXPECT_EQ(skeleton->GetIndexedNameCount(), 8);
    EXPECT_EQ(skeleton->FindBone("Tail"), -1);
    EXPECT_EQ(skeleton->FindBone("Tail"), -1);
    skeleton->SetBoneName(2, "Thigh_L");
    EXPECT_EQ(skeleton->GetIndexedNameCount(), 0);
    EXPECT_EQ(skeleton->FindBone("Thigh_L"), 2);
    EXPECT_EQ(skeleton->FindBone("Leg_L"), -1);
}

TEST(AnimSkeleton, SubtreeMaskMarksTheBoneAndItsDescendants) {
    Loaded<ResSkeletonPxd> skeleton(Write(Biped()));
    std::vector<uint8_t> mask(8, 7);
    skeleton->GetSubtreeMask(2, mask.data());
    EXPECT_EQ(mask, (std::vector<uint8_t>{0, 0, 1, 1, 1, 0, 0, 0}));
    skeleton->GetSubtreeMask(0, mask.data());
    EXPECT_EQ(mask, std::vector<uint8_t>(8, 1));
}

TEST(AnimSkeleton, ReloadMayNotChangeTheBoneCount) {
    Loaded<ResSkeletonPxd> skeleton(Write(Biped()));
    animwriter::SkeletonDesc bigger = Biped();
    bigger.bones.push_back({"Tail", 0});
    LoadedFile file(Write(bigger));
    skeleton->OnReload(file.block, file.size);
    EXPECT_EQ(skeleton->GetBoneCount(), 8);
    EXPECT_EQ(skeleton->FindBone("Tail"), -1);
    animwriter::SkeletonDesc renamed = Biped();
    renamed.bones[7].name = "Toe_R";
    LoadedFile same(Write(renamed));
    skeleton->OnReload(same.block, same.size);
    EXPECT_EQ(skeleton->FindBone("Toe_R"), 7);
}

TEST(AnimSkeleton, RefusesBadFilesAndKeepsWhatItHad) {
    struct Case {
        const char* name;
        std::function<void(animwriter::SkeletonDesc*)> spoil;
    };
    const Case cases[] = {
        {"parent after child", [](animwriter::SkeletonDesc* s) { s->bones[2].parent = 4; }},
        {"own parent", [](animwriter::SkeletonDesc* s) { s->bones[3].parent = 3; }},
        {"parent below -1", [](animwriter::SkeletonDesc* s) { s->bones[1].parent = -2; }},
        {"old version", [](animwriter::SkeletonDesc* s) { s->version = 511; }},
    };
    for (const Case& c : cases) {
        animwriter::SkeletonDesc desc = Biped();
        c.spoil(&desc);
        Loaded<ResSkeletonPxd> skeleton(Write(desc));
        EXPECT_FALSE(skeleton->IsLoaded()) << c.name;
        EXPECT_STRNE(skeleton->GetLoadError(), "") << c.name;
        EXPECT_EQ(skeleton->GetBoneCount(), 0) << c.name;
    }
    // A count that disagrees with the arrays, and a name address that is not in the file.
    LoadedFile file(Write(Biped()));
    auto* header = static_cast<rk::anim::PxdSkeletonHeader*>(file.block);
    header->parents.count = 9;
    Loaded<ResSkeletonPxd> skeleton;
    skeleton->OnLoad(file.block, file.size, nullptr);
    EXPECT_FALSE(skeleton->IsLoaded());
    header->parents.count = 8;
    reinterpret_cast<rk::anim::PxdBoneName*>(header->names.data)[5].name = 64;
    skeleton->OnLoad(file.block, file.size, nullptr);
    EXPECT_FALSE(skeleton->IsLoaded());
}

TEST(AnimSkeleton, MirrorPairsLeftAndRightBones) {
    Loaded<ResSkeletonPxd> skeleton(Write(Biped()));
    rk::anim::SkeletonMirror* mirror = skeleton->GetMirror();
    ASSERT_NE(mirror, nullptr);
    const int32_t expected[] = {0, 1, 5, 6, 7, 2, 3, 4};
    for (int32_t bone = 0; bone < 8; ++bone) EXPECT_EQ(mirror->GetPartner(bone), expected[bone]) << bone;
    EXPECT_EQ(mirror->GetPartner(-1), -1);
    // A root bone's position is mirrored across x.
    Transform root = Transform::Identity();
    root.position = {1, 2, 3, 0};
    ExpectNear(mirror->MirrorLocal(root, 0).position, {-1, 2, 3, 0});
    mirror->Release();
}

// A state machine of two layers, with two states of one name, an entry-less state,
// triggers, tags and a transition table naming one target twice.
animwriter::StateMachineDesc ResourceTestMachine() {
    using namespace rk::anim;
    animwriter::StateMachineDesc m;
    m.clips = {{"idle", "idle_anim", animwriter::ClipRecord(0, 30, true)},
               {"walk", "walk_anim", animwriter::ClipRecord(0, 60, true)}};
    m.clips[1].record.triggerCount = 1;
    m.clips[1].record.triggerFirst = 0;
    m.triggers = {AsmTrigger{0, {0, 0, 0}, 15.0f, 0.0f, 0, 0, 7}};
    m.events = {"step"};
    m.triggerParameters = {"left"};
    m.layers = {{"base", AsmLayer{0, {0, 0}, -1, {0}}}, {"upper", AsmLayer{0, {0, 0}, 0, {0}}}};
    m.boneMasks = {AsmBoneMask{{0}, 1, 0, {0}}};
    m.boneMaskBoneNames = {"Hips"};
    m.variables = {"speed", "lean"};
    m.states = {{"Idle", animwriter::ClipState(0)}, {"Walk", animwriter::ClipState(1)},
                {"Idle", animwriter::ClipState(0, 1)}};
    m.states[0].record.entryCount = 2;
    m.states[0].record.entryFirst = 0;
    m.states[0].record.transitionTable = 0;
    m.states[0].record.tagCount = 2;
    m.states[0].record.tagFirst = 0;
    m.stateEntries = {"enter", "exit"};
    m.stateTagIndices = {1, 0};
    m.tags = {"calm", "ground"};
    m.transitionTables = {{2, 0}};
    m.transitions = {{2, 0, 1, 0.2f, -1, {0, 0}}, {3, 1, 1, 0.4f, -1, {0, 0}}};
    return m;
}

TEST(AnimStateMachineFile, IndexesNamesAsTheFileOrdersThem) {
    Loaded<ResAnimator> animator(Write(ResourceTestMachine()));
    ASSERT_NE(animator->GetHeader(), nullptr) << animator->GetLoadError();
    EXPECT_EQ(animator->FindState("Idle"), 2);  // the later of two states of one name
    EXPECT_EQ(animator->FindState("Walk"), 1);
    EXPECT_EQ(animator->FindState("Run"), -1);
    EXPECT_EQ(animator->FindVariable("lean"), 1);
    EXPECT_EQ(animator->FindLayer("upper"), 1);
    EXPECT_EQ(animator->FindEvent("step"), 0);
    EXPECT_EQ(animator->FindEvent("jump"), -1);
    EXPECT_EQ(animator->FindStateEntry(0, "exit"), 1);
    EXPECT_EQ(animator->FindStateEntry(1, "exit"), -1);  // a state without entries
    const rk::anim::AsmTransition* transition = animator->FindTransition(0, 1);
    ASSERT_NE(transition, nullptr);
    EXPECT_EQ(transition->type, 3);  // the later record to one target
    EXPECT_EQ(animator->FindTransition(0, 2), nullptr);
    std::vector<const char*> names;
    animator->GetStateNames(&names);
    ASSERT_EQ(names.size(), 3u);
    EXPECT_STREQ(names[1], "Walk");
    // Tags of the state the name finds (the second "Idle" has none), then of an absent one.
    std::vector<const char*> tags;
    animator->GetStateTags("Idle", &tags);
    animator->GetStateTags("Run", &tags);
    EXPECT_TRUE(tags.empty());
}

TEST(AnimStateMachineFile, RawBlockLoadsLikeTheContainer) {
    LoadedFile file(Write(ResourceTestMachine()));
    Loaded<ResAnimator> animator;
    animator->OnLoad(file.block, file.size, nullptr);
    EXPECT_EQ(animator->FindState("Walk"), 1);
    // The whole container as it came from disk, resolved in place.
    const pactool::Bytes bytes = Write(ResourceTestMachine());
    pactool::AlignedBuffer whole(bytes.size());
    std::memcpy(whole.Data(), bytes.data(), bytes.size());
    Loaded<ResAnimator> second;
    second->OnLoad(whole.Data(), bytes.size(), nullptr);
    EXPECT_EQ(second->FindState("Walk"), 1);
}

TEST(AnimStateMachineFile, RefusesIndicesThatLeadNowhere) {
    using namespace rk::anim;
    struct Case {
        const char* name;
        std::function<void(animwriter::StateMachineDesc*)> spoil;
    };
    const Case cases[] = {
        {"state layer", [](auto* m) { m->states[1].record.layer = 2; }},
        {"state clip", [](auto* m) { m->states[1].record.content = 2; }},
        {"state kind", [](auto* m) { m->states[1].record.kind = 2; }},
        {"state variable", [](auto* m) { m->states[1].record.variable = 2; }},
        {"state table", [](auto* m) { m->states[1].record.transitionTable = 1; }},
        {"entries past the array", [](auto* m) { m->states[0].record.entryCount = 3000; }},
        {"tag index", [](auto* m) { m->stateTagIndices[0] = 900; }},
        {"transition target", [](auto* m) { m->transitions[0].targetState = 3; }},
        {"transition type", [](auto* m) { m->transitions[0].type = 8; }},
        {"table past the array", [](auto* m) { m->transitionTables[0].first = 4000; }},
        {"trigger event", [](auto* m) { m->triggers[0].event = 1; }},
        {"trigger parameter", [](auto* m) { m->triggers[0].parameter = 500; }},
        {"clip bone mask", [](auto* m) { m->clips[0].record.boneMask = 1; }},
        {"layer bone mask", [](auto* m) { m->layers[0].record.boneMask = 3; }},
        {"sequence of sequences",
         [](auto* m) {
             m->clips[0].record.flags = AsmClip::kFlagSequence;
             m->clips[0].record.sequenceCount = 1;
             m->sequenceClipIndices = {0};
         }},
        {"blend tree cycle",
         [](auto* m) {
             m->states[1].record.kind = AsmState::kKindBlendTree;
             m->states[1].record.content = 0;
             m->blendNodes = {AsmBlendNode{0, 0, -1, -1, {0, 0}, 0.0f, 1, 1},
                              AsmBlendNode{0, 0, -1, -1, {0, 0}, 0.0f, 1, 0}};
         }},
        {"node type", [](auto* m) { m->blendNodes = {AsmBlendNode{9, 0, -1, -1, {0, 0}, 0, 0, 0}}; m->rootNode = 0; }},
        {"root node", [](auto* m) { m->rootNode = 5; }},
    };
    for (const Case& c : cases) {
        animwriter::StateMachineDesc desc = ResourceTestMachine();
        c.spoil(&desc);
        Loaded<ResAnimator> animator(Write(desc));
        EXPECT_EQ(animator->GetHeader(), nullptr) << c.name;
        EXPECT_STRNE(animator->GetLoadError(), "") << c.name;
        EXPECT_EQ(animator->FindState("Walk"), -1) << c.name;
    }
}

TEST(AnimStateMachineFile, RefusesBlocksOfAnotherKind) {
    // A container whose first block is a skeleton, and bytes that are no container at all.
    Loaded<ResAnimator> animator(Write(Biped()));
    EXPECT_EQ(animator->GetHeader(), nullptr);
    std::vector<uint8_t> junk(64, 0x5A);
    animator->OnLoad(junk.data(), junk.size(), nullptr);
    EXPECT_EQ(animator->GetHeader(), nullptr);
}

TEST(AnimClipFile, SamplesKeysAndLeavesAbsentChannelsAlone) {
    animwriter::AnimationDesc desc = TurningClip(2, {0, 1, 0, 0}, 1.0f);
    desc.tracks[0].translation.frames = {5};
    desc.tracks[0].translation.values = {{1, 2, 3, 0}};
    Loaded<ResAnimationPxd> clip(Write(desc));
    ASSERT_NE(clip->GetSource(), nullptr) << clip->GetLoadError();
    EXPECT_FLOAT_EQ(clip->GetDuration(), 1.0f);
    EXPECT_EQ(clip->GetFrameCount(), 31);
    std::vector<Transform> pose;
    clip->Sample(0.5f, &pose);
    ASSERT_EQ(pose.size(), 2u);
    ExpectNear(pose[0].position, {1, 2, 3, 0});  // one key: that key at every time
    ExpectNear(pose[1].position, {0, 0, 0, 0});  // no keys: the identity stays
    ExpectNear(pose[1].scale, {1, 1, 1, 0});
    ExpectSameRotation(pose[1].rotation, qel::math::QuaternionFromAxisAngle({0, 1, 0, 0}, 0.5f));
}

TEST(AnimClipFile, RotationTowardsItsNegationTakesTheShortPath) {
    animwriter::AnimationDesc desc = TurningClip(1, {0, 1, 0, 0}, 0.0f);
    const animwriter::Value quarter = Rotation({0, 1, 0, 0}, 1.5707964f);
    desc.tracks[0].rotation.values[1] = {-quarter[0], -quarter[1], -quarter[2], -quarter[3]};
    Loaded<ResAnimationPxd> clip(Write(desc));
    std::vector<Transform> pose;
    clip->Sample(0.5f, &pose);
    ExpectSameRotation(pose[0].rotation, qel::math::QuaternionFromAxisAngle({0, 1, 0, 0}, 0.7853982f));
    // Nearly equal rotations interpolate linearly without leaving the unit sphere noticeably.
    const Quaternion a = {0, 0, 0, 1};
    const Quaternion b = qel::math::QuaternionFromAxisAngle({1, 0, 0, 0}, 0.001f);
    const Quaternion mid = rk::anim::QuaternionSlerp(a, b, 0.5f);
    EXPECT_NEAR(rk::anim::Dot4(mid, mid), 1.0f, 1e-5f);
}

TEST(AnimClipFile, KeySearchWithAHintAgreesWithBisection) {
    const int16_t keys[] = {0, 3, 4, 10, 11, 20, 40};
    uint16_t hint = 0;
    for (const float frame : {0.0f, 2.0f, 39.0f, 10.5f, 3.0f, 40.0f, 0.5f, 15.0f, 11.0f}) {
        const rk::anim::KeySegment plain = rk::anim::FindKeySegment(frame, keys, 7, nullptr);
        const rk::anim::KeySegment hinted = rk::anim::FindKeySegment(frame, keys, 7, &hint);
        EXPECT_EQ(plain.lower, hinted.lower) << frame;
        EXPECT_FLOAT_EQ(plain.fraction, hinted.fraction) << frame;
        EXPECT_GE(frame, keys[plain.lower] - (plain.lower == 0 ? 1.0f : 0.0f)) << frame;
    }
}

TEST(AnimClipFile, RefusesBadClips) {
    struct Case {
        const char* name;
        std::function<void(animwriter::AnimationDesc*)> spoil;
    };
    const Case cases[] = {
        {"frames out of order", [](auto* d) { d->tracks[0].rotation.frames = {30, 0}; }},
        {"blend type", [](auto* d) { d->blendType = 2; }},
        {"no frames", [](auto* d) { d->frameCount = 0; }},
        {"negative length", [](auto* d) { d->duration = -1.0f; }},
    };
    for (const Case& c : cases) {
        animwriter::AnimationDesc desc = TurningClip(2, {0, 1, 0, 0}, 1.0f);
        c.spoil(&desc);
        Loaded<ResAnimationPxd> clip(Write(desc));
        EXPECT_EQ(clip->GetSource(), nullptr) << c.name;
        EXPECT_EQ(clip->GetTrackCount(), 0) << c.name;
    }
    LoadedFile file(Write(TurningClip(2, {0, 1, 0, 0}, 1.0f)));
    auto* clipRecord = reinterpret_cast<rk::anim::PxdClip*>(static_cast<rk::anim::PxdAnimationHeader*>(file.block)->clip);
    clipRecord->trackCount = 1000;
    Loaded<ResAnimationPxd> clip;
    clip->OnLoad(file.block, file.size, nullptr);
    EXPECT_EQ(clip->GetSource(), nullptr);
}

TEST(AnimClipFile, MirroredCopySwapsLeftAndRight) {
    Loaded<ResSkeletonPxd> skeleton(Write(Biped()));
    animwriter::AnimationDesc desc = TurningClip(8, {0, 1, 0, 0}, 0.0f);
    desc.tracks[2].translation.frames = {0};
    desc.tracks[2].translation.values = {{0.5f, 0, 0, 0}};
    Loaded<ResAnimationPxd> clip(Write(desc));
    ResAnimationPxd* mirrored = clip->CreateMirrored(&Heap(), skeleton.resource);
    ASSERT_NE(mirrored, nullptr);
    EXPECT_TRUE(mirrored->IsMirrored());
    EXPECT_EQ(mirrored->GetMirrorBone(2), 5);
    EXPECT_EQ(clip->GetMirrorBone(2), 2);
    std::vector<Transform> pose;
    mirrored->Sample(0.0f, &pose);
    ASSERT_EQ(pose.size(), 8u);
    // The left leg's offset now drives the right leg, mirrored across x.
    EXPECT_NEAR(std::fabs(pose[5].position.x), 0.5f, 1e-5f);
    EXPECT_NEAR(pose[2].position.x, 0.0f, 1e-5f);
    mirrored->Release();
}

}  // namespace

namespace {

TEST(AnimClipFile, SequencesPlaySegmentsInTurnAndChainTheirRootMotion) {
    using Segment = ResAnimationPxd::SequenceSegment;
    // Both clips last one second over 31 frames; the first moves its root 3 forward.
    Loaded<ResAnimationPxd> step(Write(TurningClip(2, {0, 1, 0, 0}, 0.0f, 3.0f)));
    Loaded<ResAnimationPxd> turn(Write(TurningClip(2, {0, 1, 0, 0}, 1.5f)));
    Loaded<ResAnimationPxd> sequence;
    ASSERT_TRUE(sequence->CreateSequence({Segment{0, 15, 1.0f, step.resource}, Segment{0, 0, 2.0f, turn.resource}}));
    EXPECT_STREQ(sequence->GetName(), "Compo");
    EXPECT_NEAR(sequence->GetDuration(), 1.0f, 1e-5f);  // half of the first, the second at double speed
    EXPECT_EQ(sequence->GetFrameCount(), 45);
    std::vector<Transform> pose;
    sequence->Sample(0.75f, &pose);  // half way through the second segment
    ExpectSameRotation(pose[1].rotation, qel::math::QuaternionFromAxisAngle({0, 1, 0, 0}, 0.75f));
    Transform root;
    sequence->GetSource()->SampleRoot(0.25f, &root);
    EXPECT_NEAR(root.position.z, 0.75f, 1e-4f);
    sequence->GetSource()->SampleRoot(0.9f, &root);  // the second segment keeps where the first ended
    EXPECT_NEAR(root.position.z, 1.5f, 1e-4f);
    EXPECT_FALSE(sequence->CreateSequence({Segment{0, 0, 1.0f, nullptr}}));
}

}  // namespace

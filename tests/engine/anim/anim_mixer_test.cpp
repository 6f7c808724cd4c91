#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/anim/mixer/clip_layer.h"
#include "engine/anim/mixer/layer_mixer.h"
#include "engine/anim/mixer/retarget_map.h"
#include "engine/anim/pose/skeleton_pose.h"
#include "tests/engine/anim/anim_fixtures.h"

namespace {

using namespace animtest;
using rk::anim::ClipLayer;
using rk::anim::LayerMixer;

constexpr float kQuarterTurn = 1.5707964f;

class AnimMixer : public ::testing::Test {
protected:
    AnimMixer()
        : skeleton_(Write(Biped())),
          turn_(Write(TurningClip(8, {0, 1, 0, 0}, kQuarterTurn, 2.0f))),
          mixer_(LayerMixer::Create(&Heap(), skeleton_.resource)),
          pose_(skeleton_.resource) {}
    ~AnimMixer() override { mixer_->Release(); }

    ClipLayer* Add(rk::anim::ResAnimationPxd* clip, float weight, float time) {
        ClipLayer* layer = ClipLayer::Create(&Heap(), clip, true);
        layer->SetWeight(weight);
        layer->SetTime(time);
        mixer_->AddLayer(layer);
        layer->Release();
        return layer;
    }

    Loaded<rk::anim::ResSkeletonPxd> skeleton_;
    Loaded<rk::anim::ResAnimationPxd> turn_;
    LayerMixer* mixer_;
    rk::anim::SkeletonPose pose_;
};

TEST_F(AnimMixer, OneFullLayerReproducesItsSamples) {
    Add(turn_.resource, 1.0f, 0.5f);
    mixer_->Evaluate(&pose_);
    std::vector<Transform> samples;
    turn_->Sample(0.5f, &samples);
    for (int32_t bone = 0; bone < 8; ++bone) {
        ExpectSameRotation(pose_.GetLocalTransform(bone).rotation, samples[bone].rotation, 1e-6f);
    }
}

// A clip that keys only the bones' turns leaves each bone at its reference place in its
// parent: the legs keep hanging from the hips, the knees a segment below, rather than
// collapsing onto their parents.
TEST_F(AnimMixer, AClipKeyingOnlyRotationsKeepsTheReferenceTranslations) {
    Add(turn_.resource, 1.0f, 0.5f);
    ASSERT_TRUE(mixer_->Evaluate(&pose_));
    const Vector4 reference[] = {{0, 0, 0, 0},         {0, kHipHeight, 0, 0}, {kLegX, 0, 0, 0},
                                 {0, -kSegment, 0, 0}, {0, -kSegment, 0, 0},  {-kLegX, 0, 0, 0},
                                 {0, -kSegment, 0, 0}, {0, -kSegment, 0, 0}};
    for (int32_t bone = 0; bone < 8; ++bone) {
        SCOPED_TRACE(bone);
        ExpectNear(pose_.GetLocalTransform(bone).position, reference[bone]);
        ExpectNear(pose_.GetLocalTransform(bone).scale, pose_.GetBindTransform(bone).scale);
        ExpectSameRotation(pose_.GetLocalTransform(bone).rotation,
                           qel::math::QuaternionFromAxisAngle({0, 1, 0, 0}, kQuarterTurn / 2));
    }
    // The knee's place in the model follows: one segment below the hip's joint.
    const Vector4 knee = pose_.GetModelTransform(3).position;
    EXPECT_NEAR(knee.y, kHipHeight - kSegment, 1e-4f);
}

TEST_F(AnimMixer, HalfWeightsAverageWithSignAlignedRotations) {
    Add(turn_.resource, 0.5f, 0.0f);
    Add(turn_.resource, 0.5f, 1.0f);
    mixer_->Evaluate(&pose_);
    ExpectSameRotation(pose_.GetLocalTransform(3).rotation,
                       qel::math::QuaternionFromAxisAngle({0, 1, 0, 0}, kQuarterTurn / 2));
}

TEST_F(AnimMixer, AFaintLayerIsFilledUpWithTheBindPose) {
    animwriter::AnimationDesc moving = TurningClip(8, {0, 1, 0, 0}, 0.0f);
    moving.tracks[3].translation.frames = {0};
    moving.tracks[3].translation.values = {{1, 0, 0, 0}};
    Loaded<rk::anim::ResAnimationPxd> clip(Write(moving));
    Add(clip.resource, 0.05f, 0.0f);
    mixer_->Evaluate(&pose_);
    // Half the sample and half the bind position (0, -0.45, 0).
    ExpectNear(pose_.GetLocalTransform(3).position, {0.5f, -kSegment / 2, 0, 0});
    // A layer of another skeleton's track count is left out: the bind pose shows.
    Loaded<rk::anim::ResAnimationPxd> other(Write(TurningClip(3, {0, 1, 0, 0}, 1.0f)));
    LayerMixer* second = LayerMixer::Create(&Heap(), skeleton_.resource);
    ClipLayer* layer = ClipLayer::Create(&Heap(), other.resource, true);
    second->AddLayer(layer);
    layer->Release();
    second->Evaluate(&pose_);
    ExpectNear(pose_.GetLocalTransform(3).position, {0, -kSegment, 0, 0});
    second->Release();
    // A pose of another skeleton is refused, not overrun.
    animwriter::SkeletonDesc small = Biped();
    small.bones.resize(3);
    Loaded<rk::anim::ResSkeletonPxd> smallSkeleton(Write(small));
    rk::anim::SkeletonPose smallPose(smallSkeleton.resource);
    EXPECT_FALSE(mixer_->Evaluate(&smallPose));
}

TEST_F(AnimMixer, AdditiveLayersApplyOnTopOfTheBlend) {
    animwriter::AnimationDesc lift = TurningClip(8, {0, 1, 0, 0}, 0.0f);
    lift.blendType = rk::anim::PxdAnimationHeader::kBlendAdditive;
    lift.tracks[1].translation.frames = {0};
    lift.tracks[1].translation.values = {{0, 0.25f, 0, 0}};
    Loaded<rk::anim::ResAnimationPxd> additive(Write(lift));
    Add(additive.resource, 1.0f, 0.0f);
    mixer_->Evaluate(&pose_);
    ExpectNear(pose_.GetLocalTransform(1).position, {0, kHipHeight + 0.25f, 0, 0});
}

TEST(AnimClipLayer, AdvanceWrapsLoopsAndStopsOneShots) {
    Loaded<rk::anim::ResAnimationPxd> clip(Write(TurningClip(2, {0, 1, 0, 0}, 1.0f)));
    struct Case {
        bool loop;
        float time;
        float speed;
        float step;
        float expectedTime;
        float expectedSpeed;
    };
    const Case cases[] = {
        {true, 0.9f, 1.0f, 0.3f, 0.2f, 1.0f},   {false, 0.9f, 1.0f, 0.3f, 1.0f, 0.0f},
        {true, 0.1f, -1.0f, 0.3f, 0.8f, -1.0f}, {false, 0.1f, -1.0f, 0.3f, 0.0f, 0.0f},
        {true, 0.5f, 1.0f, 2.25f, 0.75f, 1.0f}, {true, 0.5f, 0.0f, 1.0f, 0.5f, 0.0f},
    };
    for (const Case& c : cases) {
        ClipLayer* layer = ClipLayer::Create(&Heap(), clip.resource, c.loop);
        layer->SetTime(c.time);
        layer->SetSpeed(c.speed);
        layer->Advance(c.step);
        EXPECT_NEAR(layer->GetTime(), c.expectedTime, 1e-5f) << c.time << " " << c.step;
        EXPECT_EQ(layer->GetSpeed(), c.expectedSpeed);
        layer->Release();
    }
    // A playable range [0.25, 0.75] keeps the time inside it.
    ClipLayer* ranged = ClipLayer::Create(&Heap(), clip.resource, true);
    ranged->SetStartTime(0.25f);
    ranged->SetEndTime(0.75f);
    ranged->SetTime(0.7f);
    ranged->Advance(0.1f);
    EXPECT_NEAR(ranged->GetTime(), 0.3f, 1e-5f);
    ranged->Release();
}

TEST_F(AnimMixer, RootMotionBlendsAndScalesAFaintTurn) {
    Transform root;
    EXPECT_FALSE(mixer_->GetRootTransform(&root));
    ClipLayer* layer = Add(turn_.resource, 1.0f, 0.25f);
    ASSERT_TRUE(mixer_->GetRootMotionDelta(0.5f, &root));
    ExpectNear(root.position, {0, 0, 1.0f, 0});  // half of the 2.0 the clip travels
    layer->SetTime(0.75f);
    ASSERT_TRUE(mixer_->GetRootMotionDelta(0.5f, &root));  // wraps once: 0.25 to the end, then 0.25
    ExpectNear(root.position, {0, 0, 1.0f, 0});
    ASSERT_TRUE(mixer_->GetRootTransform(&root));
    ExpectNear(root.position, {0, 0, 1.5f, 0});
}

}  // namespace

namespace {

TEST(AnimRetarget, CopiesBonesThroughOffsetsAndScalesChains) {
    Loaded<rk::anim::ResSkeletonPxd> source(Write(Biped()));
    // A longer-legged target: each leg segment 0.9 instead of 0.45.
    animwriter::SkeletonDesc tall = Biped();
    for (const int bone : {3, 4, 6, 7}) tall.bones[bone].position = {0, -0.9f, 0, 0};
    Loaded<rk::anim::ResSkeletonPxd> target(Write(tall));
    rk::anim::RetargetMap map;
    map.bonePairs.push_back({1, 1, {{0, 0.5f, 0, 0}, {0, 0, 0, 1}, 2.0f}});
    map.chains.push_back({2, 4, 2, 4, {{kLegX, 0, 0, 0}, {0, 0, 0, 1}, 0.0f}, {0, 0, 0, 1}, {0, 0, 0, 1}, 0.5f});
    target->SetRetargetMap(&map);
    LayerMixer* mixer = LayerMixer::Create(&Heap(), source.resource, target.resource);
    rk::anim::SkeletonPose from(source.resource);
    rk::anim::SkeletonPose to(target.resource);
    // Bend the source knee forward by a quarter turn.
    Transform knee = from.GetLocalTransform(3);
    knee.rotation = qel::math::QuaternionFromAxisAngle({1, 0, 0, 0}, 1.5707964f);
    from.SetLocalTransform(3, knee);
    mixer->Retarget(&from, &to);
    // The hips: offset plus twice the source position.
    ExpectNear(to.GetLocalTransform(1).position, {0, 0.5f + 2 * kHipHeight, 0, 0});
    // The chain's segments are scaled by half the source chain's length (0.9 x 0.5).
    ExpectNear(to.GetLocalTransform(3).position, {0, -0.9f * 0.45f, 0, 0});
    // The chain root turns so that the target chain points where the source chain does.
    const Vector4 sourceReach = qel::math::Subtract3(from.GetModelTransform(4).position, from.GetModelTransform(2).position);
    const Vector4 targetReach = qel::math::Subtract3(to.GetModelTransform(4).position, to.GetModelTransform(2).position);
    EXPECT_NEAR(qel::math::Dot3(rk::anim::Normalize3(sourceReach), rk::anim::Normalize3(targetReach)), 1.0f, 1e-4f);
    // Bones the map does not reach keep the bind pose.
    ExpectNear(to.GetLocalTransform(6).position, {0, -0.9f, 0, 0});
    target->SetRetargetMap(nullptr);
    mixer->Release();
}

}  // namespace

namespace {

TEST(AnimClipLayer, FollowsItsAnimationThroughAReload) {
    Loaded<rk::anim::ResAnimationPxd> clip(Write(TurningClip(2, {0, 1, 0, 0}, 1.0f)));
    ClipLayer* layer = ClipLayer::Create(&Heap(), clip.resource, true);
    const uint8_t half[] = {128, 128};
    layer->SetBoneWeights(half);
    clip.Load(Write(TurningClip(4, {0, 1, 0, 0}, 1.0f)));
    layer->OnResourceChanged(clip.resource);
    EXPECT_NEAR(layer->GetBoneWeight(1), 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(layer->GetBoneWeight(3), 1.0f);
    EXPECT_EQ(layer->GetCache()->hints.size(), 12u);
    layer->Release();
}

}  // namespace

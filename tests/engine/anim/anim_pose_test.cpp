#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/mixer/clip_layer.h"
#include "engine/anim/mixer/layer_mixer.h"
#include "engine/anim/pose/pose_job_dispatcher.h"
#include "engine/anim/pose/skeleton_bone_map.h"
#include "engine/anim/pose/skeleton_pose.h"
#include "engine/anim/pose/visual_pose_reader.h"
#include "engine/render/vadrel/skeleton_interface.h"
#include "engine/core/job/rir_simple_job_internal.h"
#include "tests/engine/anim/anim_fixtures.h"

namespace {

using namespace animtest;
using rk::anim::SkeletonPose;

constexpr int32_t kHips = 1;
constexpr int32_t kLegL = 2;
constexpr int32_t kKneeL = 3;
constexpr int32_t kFootL = 4;

TEST(AnimSkeletonPose, ModelTransformsFollowTheBindPose) {
    Loaded<rk::anim::ResSkeletonPxd> skeleton(Write(Biped()));
    SkeletonPose pose(skeleton.resource);
    ExpectNear(pose.GetModelTransform(kFootL).position, {kLegX, kHipHeight - 2 * kSegment, 0, 0});
    const uint64_t computed = pose.GetModelComputeCount();
    EXPECT_EQ(computed, 5u);  // the foot's chain only
    (void)pose.GetModelTransform(kFootL);
    (void)pose.GetModelTransform(kLegL);
    EXPECT_EQ(pose.GetModelComputeCount(), computed);  // nothing stale, nothing recomputed
    (void)pose.GetModelTransforms();
    EXPECT_EQ(pose.GetModelComputeCount(), 8u);  // the other leg, each bone once
}

TEST(AnimSkeletonPose, WritingAModelTransformMovesOrKeepsTheBonesBelow) {
    Loaded<rk::anim::ResSkeletonPxd> skeleton(Write(Biped()));
    Transform moved = Transform::Identity();
    moved.position = {0, 0, 5, 0};

    SkeletonPose follow(skeleton.resource);
    follow.SetModelTransform(0, moved, true);
    ExpectNear(follow.GetModelTransform(kFootL).position, {kLegX, kHipHeight - 2 * kSegment, 5, 0});
    ExpectNear(follow.GetLocalTransform(kKneeL).position, {0, -kSegment, 0, 0});

    SkeletonPose keep(skeleton.resource);
    (void)keep.GetModelTransforms();
    Transform* hips = keep.GetModelTransformForWrite(kHips, false);
    hips->position = {0, 2, 0, 0};
    ExpectNear(keep.GetModelTransform(kLegL).position, {kLegX, kHipHeight, 0, 0});  // the child stayed
    ExpectNear(keep.GetLocalTransform(kLegL).position, {kLegX, -1, 0, 0});          // and its local changed
    ExpectNear(keep.GetModelTransform(kFootL).position, {kLegX, kHipHeight - 2 * kSegment, 0, 0});
    ExpectNear(keep.GetLocalTransform(kHips).position, {0, 2, 0, 0});
}

TEST(AnimPoseJobs, BatchSizesFollowTheListLength) {
    struct Case {
        int32_t count;
        int32_t batch;
    };
    for (const Case c : {Case{1, 2}, Case{3, 2}, Case{8, 2}, Case{12, 3}, Case{40, 10}, Case{100, 13}, Case{400, 13}}) {
        EXPECT_EQ(rk::anim::CalcPoseBatchSize(c.count), c.batch) << c.count;
    }
}

// Characters sampled and blended from two clips each, resolved and read.
class Crowd {
public:
    Crowd(rk::anim::ResSkeletonPxd* skeleton, rk::anim::ResAnimationPxd* walk, rk::anim::ResAnimationPxd* turn,
          int32_t count) {
        for (int32_t i = 0; i < count; ++i) {
            poses_.emplace_back(skeleton);
            rk::anim::LayerMixer* mixer = rk::anim::LayerMixer::Create(&Heap(), skeleton);
            for (rk::anim::ResAnimationPxd* clip : {walk, turn}) {
                rk::anim::ClipLayer* layer = rk::anim::ClipLayer::Create(&Heap(), clip, true);
                layer->SetTime(0.01f * static_cast<float>(i));
                layer->SetWeight(clip == walk ? 0.7f : 0.3f);
                mixer->AddLayer(layer);
                layer->Release();
            }
            mixers_.push_back(mixer);
        }
        for (SkeletonPose& pose : poses_) posePointers_.push_back(&pose);
        scratch_.resize(poses_.size());
    }
    ~Crowd() {
        for (rk::anim::LayerMixer* mixer : mixers_) mixer->Release();
    }
    Crowd(const Crowd&) = delete;
    Crowd& operator=(const Crowd&) = delete;

    std::vector<Transform> Frame(bool jobs) {
        rk::anim::PoseJobDispatcher* blend = rk::anim::CreateSampleBlendDispatcher(&Heap());
        rk::anim::PoseJobDispatcher* resolve = rk::anim::CreateCalcPoseDispatcher(&Heap());
        blend->SetUseJobs(jobs);
        resolve->SetUseJobs(jobs);
        const auto count = static_cast<int32_t>(poses_.size());
        rk::anim::DispatchSampleBlend(blend, mixers_.data(), posePointers_.data(), count, scratch_.data());
        rk::anim::DispatchCalcPose(resolve, posePointers_.data(), count, scratch_.data());
        lastJobs_ = resolve->GetLastJobCount();
        blend->Release();
        resolve->Release();
        std::vector<Transform> all;
        for (SkeletonPose& pose : poses_) {
            const std::vector<Transform>& model = pose.GetModelTransforms();
            all.insert(all.end(), model.begin(), model.end());
        }
        return all;
    }
    [[nodiscard]] int32_t LastJobs() const { return lastJobs_; }

private:
    std::vector<SkeletonPose> poses_;
    std::vector<SkeletonPose*> posePointers_;
    std::vector<rk::anim::LayerMixer*> mixers_;
    std::vector<rk::anim::PoseJobDispatcher::Entry> scratch_;
    int32_t lastJobs_ = 0;
};

TEST(AnimPoseJobs, JobThreadsGiveTheSerialResultBitForBit) {
    Loaded<rk::anim::ResSkeletonPxd> skeleton(Write(Biped()));
    Loaded<rk::anim::ResAnimationPxd> walk(Write(TurningClip(8, {1, 0, 0, 0}, 1.2f)));
    Loaded<rk::anim::ResAnimationPxd> turn(Write(TurningClip(8, {0, 1, 0, 0}, -0.8f)));
    Crowd serial(skeleton.resource, walk.resource, turn.resource, 37);
    const std::vector<Transform> expected = serial.Frame(false);
    EXPECT_EQ(serial.LastJobs(), 0);

    rk::wolm::InitializeJobSystem(0, nullptr, true);
    ASSERT_NE(rk::wolm::GetJobSystem(), nullptr);
    Crowd threaded(skeleton.resource, walk.resource, turn.resource, 37);
    const std::vector<Transform> actual = threaded.Frame(true);
    EXPECT_EQ(threaded.LastJobs(), 5);  // 37 / 4 = 9 a batch
    rk::wolm::ReleaseJobSystem();
    ASSERT_EQ(actual.size(), expected.size());
    EXPECT_EQ(std::memcmp(actual.data(), expected.data(), actual.size() * sizeof(Transform)), 0);
}

}  // namespace

namespace {

class ModelSkeleton final : public rk::vadrel::SkeletonInterface {
public:
    explicit ModelSkeleton(std::vector<const char*> names) : names_(std::move(names)) {}
    int32_t GetBoneCount() const override { return static_cast<int32_t>(names_.size()); }
    const char* GetBoneName(int32_t bone) const override { return names_[bone]; }

private:
    std::vector<const char*> names_;
};

TEST(AnimBoneMap, PairsBonesByTheirWholeNames) {
    Loaded<rk::anim::ResSkeletonPxd> skeleton(Write(Biped()));
    using Map = rk::anim::SkeletonBoneMap;
    const ModelSkeleton model({"Foot_R", "Hips", "hips", "Hip", "Leg_L", "Leg_L"});
    Map* map = Map::Create(&Heap(), *skeleton.resource, model);
    const uint16_t modelToAnimation[] = {7, 1, Map::kNoBone, Map::kNoBone, 2, 2};
    for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(map->ModelToAnimation(i), modelToAnimation[i]) << i;
    EXPECT_EQ(map->AnimationToModel(2), 5);  // the later of two model bones of one name
    EXPECT_EQ(map->AnimationToModel(0), Map::kNoBone);
    map->Release();
    // Identical skeletons map to themselves both ways.
    const ModelSkeleton same({"Root", "Hips", "Leg_L", "Knee_L", "Foot_L", "Leg_R", "Knee_R", "Foot_R"});
    Map* identity = Map::Create(&Heap(), *skeleton.resource, same);
    for (int32_t i = 0; i < 8; ++i) {
        EXPECT_EQ(identity->ModelToAnimation(i), i);
        EXPECT_EQ(identity->AnimationToModel(i), i);
    }
    identity->Release();
}

TEST(AnimVisualPoseReader, PairsModelNodesWithPoseBonesAndReadsTheirTransforms) {
    Loaded<rk::anim::ResSkeletonPxd> skeleton(Write(Biped()));
    SkeletonPose pose(skeleton.resource);
    Transform lifted = Transform::Identity();
    lifted.position = {0, 1, 0, 0};
    pose.SetLocalTransform(kHips, lifted);
    const rk::anim::VisualPoseReader& reader = rk::anim::VisualPoseReader::Get();
    const ModelSkeleton model({"Knee_L", "Hips", "Tail"});
    rk::fnd::ReferencedObject* map = reader.MakeNodeMap(&Heap(), pose, model);
    ASSERT_NE(map, nullptr);
    constexpr uint16_t kNone = rk::gfx::AnimationPoseReader::kNoBone;
    const uint16_t bones[] = {kKneeL, kHips, kNone, kNone};  // the last node is past the model's
    for (uint32_t node = 0; node < 4; ++node) EXPECT_EQ(reader.BoneOfNode(*map, node), bones[node]) << node;
    ExpectNear(reader.GetLocalTransform(pose, kHips).position, {0, 1, 0, 0});
    ExpectNear(reader.GetModelTransform(pose, kKneeL).position, pose.GetModelTransform(kKneeL).position);
    ExpectNear(reader.GetModelTransform(pose, 200).position, {0, 0, 0, 0});
    map->Release();

    // A pose without a skeleton pairs nothing.
    SkeletonPose empty;
    EXPECT_EQ(reader.MakeNodeMap(&Heap(), empty, model), nullptr);
}

}  // namespace

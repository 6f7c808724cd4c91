// Poses per second for a crowd of characters: 60 bones, two blended clips and foot IK on
// both legs, evaluated serially and on the job threads, and the heap allocations a frame
// makes once the crowd is set up.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/anim/asm/animator_binding.h"
#include "engine/anim/asm/asm_instance.h"
#include "engine/anim/ik/foot_placement.h"
#include "engine/anim/mixer/clip_layer.h"
#include "engine/anim/mixer/layer_mixer.h"
#include "engine/anim/pose/pose_job_dispatcher.h"
#include "engine/anim/pose/skeleton_pose.h"
#include "engine/anim/resource/res_animation_pxd.h"
#include "engine/anim/resource/res_animator.h"
#include "engine/anim/resource/res_skeleton_pxd.h"
#include "engine/core/job/rir_simple_job_internal.h"
#include "engine/resource/container/bina_file.h"
#include "tools/anim_writer/anim_writer.h"
#include "tests/support/allocation_counter.h"
#include "tools/pactool/pack_reader.h"

namespace {

using rk::anim::Transform;
using rk::anim::Vector4;

constexpr int32_t kCharacters = 100;
constexpr int32_t kBones = 60;
constexpr float kFrameTime = 1.0f / 60.0f;
constexpr int16_t kLegs[2][3] = {{2, 3, 4}, {5, 6, 7}};

pactool::HeapAllocator g_heap;

struct File {
    std::unique_ptr<pactool::AlignedBuffer> buffer;
    void* block = nullptr;
    uint64_t size = 0;
    explicit File(const pactool::Bytes& bytes) : buffer(std::make_unique<pactool::AlignedBuffer>(bytes.size())) {
        std::memcpy(buffer->Data(), bytes.data(), bytes.size());
        const rk::fnd::BinaFile file(buffer->Data(), bytes.size());
        block = file.GetDataBlock(-1);
        size = file.GetDataSize(-1);
    }
};

pactool::Bytes SkeletonBytes() {
    animwriter::SkeletonDesc skeleton;
    skeleton.bones = {{"Root", -1}, {"Hips", 0, {0, 1, 0, 0}},
                      {"Leg_L", 1, {0.2f, 0, 0, 0}}, {"Knee_L", 2, {0, -0.45f, 0, 0}}, {"Foot_L", 3, {0, -0.45f, 0, 0}},
                      {"Leg_R", 1, {-0.2f, 0, 0, 0}}, {"Knee_R", 5, {0, -0.45f, 0, 0}}, {"Foot_R", 6, {0, -0.45f, 0, 0}}};
    for (int32_t i = static_cast<int32_t>(skeleton.bones.size()); i < kBones; ++i) {
        const auto parent = static_cast<int16_t>(i % 6 == 0 ? 1 : i - 1);
        skeleton.bones.push_back({"Bone" + std::to_string(i), parent, {0, 0.1f, 0, 0}});
    }
    pactool::Bytes bytes;
    std::string error;
    animwriter::WriteSkeletonFile(skeleton, &bytes, &error);
    return bytes;
}

pactool::Bytes ClipBytes(float axisX, float angle) {
    animwriter::AnimationDesc clip;
    clip.duration = 1.0f;
    clip.frameCount = 31;
    for (int32_t bone = 0; bone < kBones; ++bone) {
        animwriter::AnimationDesc::Track track;
        for (int16_t frame = 0; frame <= 30; frame += 5) {
            const float t = static_cast<float>(frame) / 30.0f;
            const qel::math::Quaternion q =
                qel::math::QuaternionFromAxisAngle({axisX, 1.0f - axisX, 0, 0}, angle * t * (bone % 3 == 0 ? -1 : 1));
            track.rotation.frames.push_back(frame);
            track.rotation.values.push_back({q.x, q.y, q.z, q.w});
        }
        clip.tracks.push_back(track);
    }
    pactool::Bytes bytes;
    std::string error;
    animwriter::WriteAnimationFile(clip, &bytes, &error);
    return bytes;
}

class FlatGround final : public rk::anim::IkGroundQuery {
public:
    bool RayCast(const Vector4& start, const Vector4& end, uint32_t, float* fraction, Vector4* normal) override {
        if (start.y < 0.0f || end.y > 0.0f || start.y == end.y) return false;
        *fraction = start.y / (start.y - end.y);
        *normal = {0, 1, 0, 0};
        return true;
    }
};

template <class T>
T* Load(const File& file) {
    auto* resource = static_cast<T*>(rk::fnd::ManagedResource::CreateSimple(T::GetTypeInfo(), "bench", &g_heap));
    resource->AddRef();
    resource->OnLoad(file.block, file.size, nullptr);
    return resource;
}

class Crowd {
public:
    Crowd()
        : skeletonFile_(SkeletonBytes()), walkFile_(ClipBytes(1.0f, 0.8f)), turnFile_(ClipBytes(0.0f, 0.5f)) {
        skeleton_ = Load<rk::anim::ResSkeletonPxd>(skeletonFile_);
        walk_ = Load<rk::anim::ResAnimationPxd>(walkFile_);
        turn_ = Load<rk::anim::ResAnimationPxd>(turnFile_);
        poses_.resize(kCharacters);
        for (int32_t i = 0; i < kCharacters; ++i) {
            poses_[i].Construct(skeleton_);
            rk::anim::LayerMixer* mixer = rk::anim::LayerMixer::Create(&g_heap, skeleton_);
            for (rk::anim::ResAnimationPxd* clip : {walk_, turn_}) {
                rk::anim::ClipLayer* layer = rk::anim::ClipLayer::Create(&g_heap, clip, true);
                layer->SetTime(0.013f * static_cast<float>(i));
                layer->SetWeight(clip == walk_ ? 0.6f : 0.4f);
                mixer->AddLayer(layer);
                layer->Release();
            }
            mixers_.push_back(mixer);
            posePointers_.push_back(&poses_[i]);
            for (const auto& bones : kLegs) {
                rk::anim::FootIkLeg leg;
                leg.hipBone = bones[0];
                leg.kneeBone = bones[1];
                leg.ankleBone = bones[2];
                leg.hingeAxis = {-1, 0, 0, 0};
                leg.kneeCosLowerBound = -0.99f;
                leg.kneeCosUpperBound = 0.95f;
                legs_.push_back(leg);
            }
        }
        scratch_.resize(kCharacters);
        blend_ = rk::anim::CreateSampleBlendDispatcher(&g_heap);
        resolve_ = rk::anim::CreateCalcPoseDispatcher(&g_heap);
    }
    ~Crowd() {
        blend_->Release();
        resolve_->Release();
        for (rk::anim::LayerMixer* mixer : mixers_) mixer->Release();
        for (rk::fnd::ManagedResource* resource : {static_cast<rk::fnd::ManagedResource*>(walk_),
                                                   static_cast<rk::fnd::ManagedResource*>(turn_),
                                                   static_cast<rk::fnd::ManagedResource*>(skeleton_)}) {
            resource->OnUnload(nullptr, 0);
            resource->Release();
        }
    }
    Crowd(const Crowd&) = delete;
    Crowd& operator=(const Crowd&) = delete;

    void Frame(bool jobs) {
        blend_->SetUseJobs(jobs);
        resolve_->SetUseJobs(jobs);
        for (rk::anim::LayerMixer* mixer : mixers_) mixer->AdvanceLayers(kFrameTime);
        rk::anim::DispatchSampleBlend(blend_, mixers_.data(), posePointers_.data(), kCharacters, scratch_.data());
        rk::anim::DispatchCalcPose(resolve_, posePointers_.data(), kCharacters, scratch_.data());
        for (int32_t i = 0; i < kCharacters; ++i) {
            for (int32_t side = 0; side < 2; ++side) {
                rk::anim::FootIkLeg& leg = legs_[i * 2 + side];
                rk::anim::FootIkInput input;
                input.ground = &ground_;
                input.world = Transform::Identity();
                input.ankle = poses_[i].GetModelTransform(leg.ankleBone);
                input.blendFactor = input.riseFactor = input.fallFactor = 0.5f;
                input.lowHeightFactor = input.highHeightFactor = input.rotationFactor = 0.5f;
                rk::anim::FootIkOutput output;
                rk::anim::SolveFootPlacement(&leg, input, &output, &poses_[i]);
            }
        }
        rk::anim::DispatchCalcPose(resolve_, posePointers_.data(), kCharacters, scratch_.data());
    }

private:
    File skeletonFile_;
    File walkFile_;
    File turnFile_;
    rk::anim::ResSkeletonPxd* skeleton_ = nullptr;
    rk::anim::ResAnimationPxd* walk_ = nullptr;
    rk::anim::ResAnimationPxd* turn_ = nullptr;
    std::vector<rk::anim::SkeletonPose> poses_;
    std::vector<rk::anim::SkeletonPose*> posePointers_;
    std::vector<rk::anim::LayerMixer*> mixers_;
    std::vector<rk::anim::FootIkLeg> legs_;
    std::vector<rk::anim::PoseJobDispatcher::Entry> scratch_;
    rk::anim::PoseJobDispatcher* blend_ = nullptr;
    rk::anim::PoseJobDispatcher* resolve_ = nullptr;
    FlatGround ground_;
};

// One lerp state over the two clips, its blend driven by a variable.
pactool::Bytes MachineBytes() {
    using namespace rk::anim;
    animwriter::StateMachineDesc m;
    m.clips = {{"walk", "walk", animwriter::ClipRecord(0, 30, true)}, {"turn", "turn", animwriter::ClipRecord(0, 30, true)}};
    m.layers = {{"base", AsmLayer{0, {0, 0}, -1, {0}}}};
    m.variables = {"blend"};
    m.blendNodes = {AsmBlendNode{0, 0, -1, 0, {0, 0}, 0, 2, 1}, AsmBlendNode{2, 0, -1, -1, {0, 0}, 0, 0, 0},
                    AsmBlendNode{2, 0, -1, -1, {0, 0}, 1, 0, 1}};
    m.states = {{"Move", animwriter::ClipState(0)}};
    m.states[0].record.kind = AsmState::kKindBlendTree;
    m.states[0].record.content = 0;
    pactool::Bytes bytes;
    std::string error;
    animwriter::WriteStateMachineFile(m, &bytes, &error);
    return bytes;
}

// The same crowd driven by state machines whose blend changes every frame, so that every
// frame runs the tree's weight pass before the poses are sampled.
class MachineCrowd {
public:
    MachineCrowd()
        : skeletonFile_(SkeletonBytes()), walkFile_(ClipBytes(1.0f, 0.8f)), turnFile_(ClipBytes(0.0f, 0.5f)),
          machineFile_(MachineBytes()) {
        skeleton_ = Load<rk::anim::ResSkeletonPxd>(skeletonFile_);
        walk_ = Load<rk::anim::ResAnimationPxd>(walkFile_);
        turn_ = Load<rk::anim::ResAnimationPxd>(turnFile_);
        animator_ = Load<rk::anim::ResAnimator>(machineFile_);
        binding_.Bind(animator_, skeleton_, [this](std::string_view name) { return name == "walk" ? walk_ : turn_; });
        poses_.resize(kCharacters);
        for (int32_t i = 0; i < kCharacters; ++i) {
            poses_[i].Construct(skeleton_);
            rk::anim::LayerMixer* mixer = rk::anim::LayerMixer::Create(&g_heap, skeleton_);
            mixers_.push_back(mixer);
            posePointers_.push_back(&poses_[i]);
            machines_.push_back(std::make_unique<rk::anim::AsmInstance>(&g_heap, &binding_, mixer));
            machines_.back()->JumpToState("Move");
            machines_.back()->Update(0.013f * static_cast<float>(i));
        }
        scratch_.resize(kCharacters);
        blend_ = rk::anim::CreateSampleBlendDispatcher(&g_heap);
        resolve_ = rk::anim::CreateCalcPoseDispatcher(&g_heap);
    }
    ~MachineCrowd() {
        blend_->Release();
        resolve_->Release();
        machines_.clear();
        for (rk::anim::LayerMixer* mixer : mixers_) mixer->Release();
        for (rk::fnd::ManagedResource* resource :
             {static_cast<rk::fnd::ManagedResource*>(animator_), static_cast<rk::fnd::ManagedResource*>(walk_),
              static_cast<rk::fnd::ManagedResource*>(turn_), static_cast<rk::fnd::ManagedResource*>(skeleton_)}) {
            resource->OnUnload(nullptr, 0);
            resource->Release();
        }
    }
    MachineCrowd(const MachineCrowd&) = delete;
    MachineCrowd& operator=(const MachineCrowd&) = delete;

    void Frame(bool jobs) {
        blend_->SetUseJobs(jobs);
        resolve_->SetUseJobs(jobs);
        ++frame_;
        for (int32_t i = 0; i < kCharacters; ++i) {
            const float phase = 0.05f * static_cast<float>(frame_ + i);
            machines_[i]->SetVariable("blend", 0.5f + 0.5f * std::sin(phase));
            machines_[i]->Update(kFrameTime);
        }
        rk::anim::DispatchSampleBlend(blend_, mixers_.data(), posePointers_.data(), kCharacters, scratch_.data());
        rk::anim::DispatchCalcPose(resolve_, posePointers_.data(), kCharacters, scratch_.data());
    }

private:
    File skeletonFile_;
    File walkFile_;
    File turnFile_;
    File machineFile_;
    rk::anim::ResSkeletonPxd* skeleton_ = nullptr;
    rk::anim::ResAnimationPxd* walk_ = nullptr;
    rk::anim::ResAnimationPxd* turn_ = nullptr;
    rk::anim::ResAnimator* animator_ = nullptr;
    rk::anim::AnimatorBinding binding_;
    std::vector<rk::anim::SkeletonPose> poses_;
    std::vector<rk::anim::SkeletonPose*> posePointers_;
    std::vector<rk::anim::LayerMixer*> mixers_;
    std::vector<std::unique_ptr<rk::anim::AsmInstance>> machines_;
    std::vector<rk::anim::PoseJobDispatcher::Entry> scratch_;
    rk::anim::PoseJobDispatcher* blend_ = nullptr;
    rk::anim::PoseJobDispatcher* resolve_ = nullptr;
    int32_t frame_ = 0;
};

template <class C>
void RunCrowd(benchmark::State& state, bool jobs) {
    if (jobs) rk::wolm::InitializeJobSystem(0, nullptr, true);
    {
        C crowd;
        crowd.Frame(jobs);  // the first frame may size what it keeps
        const uint64_t before = test_support::GlobalNewCount();
        uint64_t frames = 0;
        for (auto _ : state) {
            crowd.Frame(jobs);
            ++frames;
        }
        state.counters["poses_per_second"] =
            benchmark::Counter(static_cast<double>(frames * kCharacters), benchmark::Counter::kIsRate);
        state.counters["allocations_per_frame"] = static_cast<double>(test_support::GlobalNewCount() - before) /
                                                  static_cast<double>(frames != 0 ? frames : 1);
    }
    if (jobs) rk::wolm::ReleaseJobSystem();
}

void BM_CrowdPosesSerial(benchmark::State& state) { RunCrowd<Crowd>(state, false); }
void BM_CrowdPosesJobThreads(benchmark::State& state) { RunCrowd<Crowd>(state, true); }
void BM_CrowdStateMachinesSerial(benchmark::State& state) { RunCrowd<MachineCrowd>(state, false); }
void BM_CrowdStateMachinesJobThreads(benchmark::State& state) { RunCrowd<MachineCrowd>(state, true); }

BENCHMARK(BM_CrowdPosesSerial)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CrowdPosesJobThreads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CrowdStateMachinesSerial)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CrowdStateMachinesJobThreads)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

#pragma once
#include <cstdint>
#include <vector>

#include "engine/anim/source/animation_source.h"
#include "engine/core/object/referenced_object.h"

namespace rk::anim {

class ResAnimationPxd;

// One playing clip of an animation resource: its time inside the playable range
// [start, duration - end trim], its speed, weight and per-bone weights.
class ClipLayer final : public fnd::ReferencedObject {
public:
    static constexpr uint8_t kFullBoneWeight = 255;

    // Null without memory or without a source to play. The caller owns one reference.
    [[nodiscard]] static ClipLayer* Create(qel::fnd::IAllocator* allocator, ResAnimationPxd* animation, bool loop);

    ClipLayer(qel::fnd::IAllocator* allocator, ResAnimationPxd* animation);
    ~ClipLayer() override;

    void Setup(bool loop);
    // After the layer's animation was reloaded: per-bone weights follow its new track count
    // (new bones at full weight) and the search hints start again. Other resources are not
    // the layer's concern.
    void OnResourceChanged(const ResAnimationPxd* resource);
    // Moves the time by deltaTime x speed; a looping layer wraps, a one-shot layer stops
    // at the end it reaches (speed 0).
    void Advance(float deltaTime);
    void Refresh() { Advance(0.0f); }

    void SetWeight(float weight) { weight_ = weight; }
    [[nodiscard]] float GetWeight() const { return weight_; }
    void SetTime(float time) { time_ = time; }
    [[nodiscard]] float GetTime() const { return time_; }
    void SetSpeed(float speed) { speed_ = speed; }
    [[nodiscard]] float GetSpeed() const { return speed_; }
    void SetStartTime(float start) { start_ = start; }
    [[nodiscard]] float GetStartTime() const { return start_; }
    void SetEndTime(float end);
    [[nodiscard]] float GetEndTime() const;
    // One byte per bone of the animation.
    void SetBoneWeights(const uint8_t* weights);
    [[nodiscard]] float GetBoneWeight(int32_t bone) const;
    void SetRootMotionWeight(float weight) { rootMotionWeight_ = weight; }
    [[nodiscard]] float GetRootMotionWeight() const { return rootMotionWeight_; }
    [[nodiscard]] bool HasRootMotion() const;
    [[nodiscard]] bool IsLooping() const { return loop_; }
    [[nodiscard]] int32_t GetCycleLimit() const { return cycleLimit_; }

    [[nodiscard]] ResAnimationPxd* GetAnimation() const { return animation_; }
    [[nodiscard]] AnimationSource* GetSource() const;
    [[nodiscard]] SampleCache* GetCache() { return &cache_; }

private:
    [[nodiscard]] float PlayableLength() const;

    ResAnimationPxd* animation_;
    bool loop_ = true;
    float time_ = 0.0f;
    float speed_ = 1.0f;
    float start_ = 0.0f;
    float endTrim_ = 0.0f;
    int32_t cycleLimit_ = -1;
    float weight_ = 1.0f;
    float rootMotionWeight_ = 1.0f;
    std::vector<uint8_t> boneWeights_;
    SampleCache cache_;
};

}  // namespace rk::anim

#pragma once
#include <cstdint>
#include <vector>

#include "engine/anim/math/anim_math.h"
#include "engine/core/object/referenced_object.h"

namespace rk::anim {

class ClipLayer;
class ResSkeletonPxd;
class SkeletonPose;
struct RetargetMap;

// Blends the clip layers of one component into its pose: normal layers first, additive
// layers on top. Bones the normal layers cover with less than kWeightFloor are filled up
// with the bind pose, so a fading layer never shrinks a bone towards zero.
class LayerMixer final : public fnd::ReferencedObject {
public:
    static constexpr float kWeightFloor = 0.1f;
    static constexpr float kMinimumLayerWeight = 1e-6f;
    // Mode bits: layers advance in AdvanceLayers only while both are set.
    static constexpr uint8_t kModeAdvance = 1;
    static constexpr uint8_t kModeOwnTiming = 2;
    static constexpr uint8_t kModeInitial = 1 | 2 | 4;

    // The caller owns one reference.
    // With an output skeleton, Retarget carries poses onto it through the skeleton's map.
    [[nodiscard]] static LayerMixer* Create(qel::fnd::IAllocator* allocator, ResSkeletonPxd* skeleton,
                                            ResSkeletonPxd* output = nullptr);

    LayerMixer(qel::fnd::IAllocator* allocator, ResSkeletonPxd* skeleton, ResSkeletonPxd* output);
    ~LayerMixer() override;

    void AddLayer(ClipLayer* layer);
    void RemoveLayer(ClipLayer* layer);
    [[nodiscard]] int32_t GetLayerCount() const { return static_cast<int32_t>(layers_.size()); }
    [[nodiscard]] ClipLayer* GetLayer(int32_t index) const { return layers_[index]; }
    void AdvanceLayers(float deltaTime);
    void SetMode(uint8_t mode) { mode_ = mode; }
    [[nodiscard]] uint8_t GetMode() const { return mode_; }

    // Writes every local transform of the pose; never allocates once the mixer exists.
    // False, and the pose untouched, for a pose of another bone count.
    bool Evaluate(SkeletonPose* pose);
    // False (and `out` untouched) when no layer carries root motion.
    bool GetRootTransform(Transform* out) const;
    bool GetRootMotionDelta(float deltaTime, Transform* out) const;
    // Resets `output` to its bind pose and writes what the map carries over from `source`;
    // nothing without an output skeleton and its map.
    void Retarget(SkeletonPose* source, SkeletonPose* output) const;

private:
    // Sampling moves the layer's search hints. A normal layer's samples start from the
    // pose's bind transforms, so a channel the clip does not key keeps the bone's reference
    // place; an additive layer's start from the identity, a channel it does not key adding
    // nothing.
    void BlendNormal(ClipLayer& layer, const SkeletonPose& pose, Transform* out);
    void BlendAdditive(ClipLayer& layer, Transform* out);
    bool BlendRoots(float deltaTime, bool delta, Transform* out) const;

    ResSkeletonPxd* skeleton_;
    ResSkeletonPxd* output_;
    std::vector<ClipLayer*> layers_;
    std::vector<Transform> samples_;
    std::vector<float> weights_;
    uint8_t mode_ = kModeInitial;
};

}  // namespace rk::anim

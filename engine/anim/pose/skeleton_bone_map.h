#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/object/referenced_object.h"

namespace rk::vadrel {
class SkeletonInterface;
}

namespace rk::anim {

class ResSkeletonPxd;

// Pairs the bones of a model's skeleton with those of the animation skeleton that drives
// it, by name (case-sensitive, whole names). Unpaired bones map to kNoBone.
class SkeletonBoneMap final : public fnd::ReferencedObject {
public:
    static constexpr uint16_t kNoBone = 0xFFFF;

    // The caller owns one reference.
    [[nodiscard]] static SkeletonBoneMap* Create(qel::fnd::IAllocator* allocator, const ResSkeletonPxd& animation,
                                                 const vadrel::SkeletonInterface& model);

    SkeletonBoneMap(qel::fnd::IAllocator* allocator, const ResSkeletonPxd& animation,
                    const vadrel::SkeletonInterface& model);

    [[nodiscard]] uint16_t ModelToAnimation(int32_t modelBone) const { return modelToAnimation_[modelBone]; }
    [[nodiscard]] uint32_t GetModelBoneCount() const { return static_cast<uint32_t>(modelToAnimation_.size()); }
    [[nodiscard]] uint16_t AnimationToModel(int32_t animationBone) const { return animationToModel_[animationBone]; }

private:
    std::vector<uint16_t> modelToAnimation_;
    std::vector<uint16_t> animationToModel_;
};

}  // namespace rk::anim

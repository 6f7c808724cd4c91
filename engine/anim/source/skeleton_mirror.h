#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/anim/math/anim_math.h"
#include "engine/core/object/referenced_object.h"

namespace rk::anim {

class ResSkeletonPxd;

// Left/right partners and the per-bone rotations that mirror a local transform across the
// skeleton's mirror plane. Built once per skeleton.
class SkeletonMirror final : public fnd::ReferencedObject {
public:
    static constexpr float kDefaultTolerance = 0.001f;

    // Partners from the "_L"/"_R" name pairs, rotations for a half turn about x.
    [[nodiscard]] static SkeletonMirror* Create(qel::fnd::IAllocator* allocator, ResSkeletonPxd* skeleton);

    SkeletonMirror(qel::fnd::IAllocator* allocator, ResSkeletonPxd* skeleton);

    [[nodiscard]] int32_t GetBoneCount() const { return static_cast<int32_t>(partners_.size()); }
    [[nodiscard]] int32_t GetPartner(int32_t bone) const;
    [[nodiscard]] Transform MirrorLocal(const Transform& transform, int32_t bone) const;

    void BuildPartners(const std::vector<std::string_view>& left, const std::vector<std::string_view>& right);
    void BuildRotations(const Quaternion& axis, float tolerance);

private:
    ResSkeletonPxd* skeleton_;  // the skeleton owns the mirror; no reference back
    std::vector<uint16_t> partners_;
    std::vector<int16_t> parents_;
    std::vector<Quaternion> rotations_;  // entry 0 stands for the parent of every root
};

}  // namespace rk::anim

#pragma once
#include <cstdint>
#include <vector>

#include "engine/anim/math/anim_math.h"

namespace rk::anim {

class ResSkeletonPxd;

// Local (parent-relative) and model (skeleton-space) transforms of one skeleton, kept in
// step lazily: writing one side marks the other stale per bone, and only what is read is
// recomputed. Parents precede their children, which every pass below relies on.
class SkeletonPose {
public:
    static constexpr uint32_t kLocalStale = 1;
    static constexpr uint32_t kModelStale = 2;

    SkeletonPose() = default;
    explicit SkeletonPose(ResSkeletonPxd* skeleton) { Construct(skeleton); }

    void Construct(ResSkeletonPxd* skeleton);
    void ResetToBindPose();

    [[nodiscard]] int32_t GetBoneCount() const { return static_cast<int32_t>(parents_.size()); }
    [[nodiscard]] int32_t GetParent(int32_t bone) const { return parents_[bone]; }
    [[nodiscard]] ResSkeletonPxd* GetSkeleton() const { return skeleton_; }
    [[nodiscard]] const Transform& GetBindTransform(int32_t bone) const { return bind_[bone]; }

    [[nodiscard]] Transform GetLocalTransform(int32_t bone);
    [[nodiscard]] Transform GetModelTransform(int32_t bone);
    [[nodiscard]] const std::vector<Transform>& GetModelTransforms();
    [[nodiscard]] const std::vector<Transform>& GetLocalTransforms();
    // Every model transform becomes stale; the caller fills all local transforms.
    [[nodiscard]] Transform* GetLocalTransformsForWrite();
    void SetLocalTransform(int32_t bone, const Transform& transform);
    void SetLocalTransforms(const Transform* transforms, int32_t count);
    // With `descendantsFollow` the bones below keep their local transforms and move with
    // the bone; otherwise they keep their model transforms.
    void SetModelTransform(int32_t bone, const Transform& transform, bool descendantsFollow);
    [[nodiscard]] Transform* GetModelTransformForWrite(int32_t bone, bool descendantsFollow);
    void ResolveModelTransforms();
    void ResolveLocalTransforms();
    void Assign(const SkeletonPose& other);

    // How many model transforms have been computed since construction (for tests of the
    // lazy paths).
    [[nodiscard]] uint64_t GetModelComputeCount() const { return modelComputes_; }

private:
    static constexpr uint32_t kDescendantMark = 4;
    static constexpr uint32_t kAncestorMark = 8;

    void ResolveModelTransform(int32_t bone);
    void ResolveLocal(int32_t bone);
    void PrepareDescendants(int32_t bone, bool follow);
    void ComputeModel(int32_t bone);

    ResSkeletonPxd* skeleton_ = nullptr;
    std::vector<int16_t> parents_;
    std::vector<Transform> bind_;
    std::vector<Transform> local_;
    std::vector<Transform> model_;
    std::vector<uint32_t> flags_;
    bool localsValid_ = true;
    bool modelsValid_ = false;
    uint64_t modelComputes_ = 0;
};

}  // namespace rk::anim

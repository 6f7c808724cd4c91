#include "engine/anim/pose/skeleton_pose.h"

#include <algorithm>

#include "engine/anim/resource/res_skeleton_pxd.h"

namespace rk::anim {

void SkeletonPose::Construct(ResSkeletonPxd* skeleton) {
    skeleton_ = skeleton;
    const int32_t bones = skeleton->GetBoneCount();
    parents_.assign(skeleton->GetParents(), skeleton->GetParents() + bones);
    bind_.assign(skeleton->GetReferencePose(), skeleton->GetReferencePose() + bones);
    local_.resize(static_cast<size_t>(bones));
    model_.resize(static_cast<size_t>(bones));
    flags_.resize(static_cast<size_t>(bones));
    ResetToBindPose();
}

void SkeletonPose::ResetToBindPose() {
    std::copy(bind_.begin(), bind_.end(), local_.begin());
    std::fill(flags_.begin(), flags_.end(), kModelStale);
    localsValid_ = true;
    modelsValid_ = false;
}

void SkeletonPose::ComputeModel(int32_t bone) {
    const int16_t parent = parents_[bone];
    model_[bone] = parent < 0 ? local_[bone] : ComposeTransform(model_[parent], local_[bone]);
    ++modelComputes_;
}

void SkeletonPose::ResolveModelTransform(int32_t bone) {
    int32_t current = bone;
    while ((flags_[current] & kModelStale) != 0) {
        const int16_t parent = parents_[current];
        if (parent < 0) break;
        flags_[current] |= kAncestorMark;
        current = parent;
    }
    if ((flags_[current] & kModelStale) != 0) {
        // A stale root: its model transform is its local one.
        ComputeModel(current);
        flags_[current] &= ~(kModelStale | kAncestorMark);
    }
    for (int32_t k = current + 1; k <= bone; ++k) {
        if ((flags_[k] & kAncestorMark) != 0) {
            ComputeModel(k);
            flags_[k] &= ~(kModelStale | kAncestorMark);
        }
    }
}

void SkeletonPose::ResolveLocal(int32_t bone) {
    const int16_t parent = parents_[bone];
    if (parent < 0) {
        local_[bone] = model_[bone];
    } else {
        if ((flags_[parent] & kModelStale) != 0) ResolveModelTransform(parent);
        local_[bone] = RelativeTransform(model_[parent], model_[bone]);
    }
    flags_[bone] &= ~kLocalStale;
}

Transform SkeletonPose::GetLocalTransform(int32_t bone) {
    if ((flags_[bone] & kLocalStale) != 0) ResolveLocal(bone);
    return local_[bone];
}

Transform SkeletonPose::GetModelTransform(int32_t bone) {
    if ((flags_[bone] & kModelStale) != 0) ResolveModelTransform(bone);
    return model_[bone];
}

const std::vector<Transform>& SkeletonPose::GetModelTransforms() {
    ResolveModelTransforms();
    return model_;
}

const std::vector<Transform>& SkeletonPose::GetLocalTransforms() {
    ResolveLocalTransforms();
    return local_;
}

Transform* SkeletonPose::GetLocalTransformsForWrite() {
    std::fill(flags_.begin(), flags_.end(), kModelStale);
    localsValid_ = true;
    modelsValid_ = false;
    return local_.data();
}

void SkeletonPose::SetLocalTransform(int32_t bone, const Transform& transform) {
    PrepareDescendants(bone, true);
    local_[bone] = transform;
    flags_[bone] = kModelStale;
    modelsValid_ = false;
}

void SkeletonPose::SetLocalTransforms(const Transform* transforms, int32_t count) {
    std::copy(transforms, transforms + std::min(count, GetBoneCount()), local_.begin());
    std::fill(flags_.begin(), flags_.end(), kModelStale);
    localsValid_ = true;
    modelsValid_ = false;
}

void SkeletonPose::SetModelTransform(int32_t bone, const Transform& transform, bool descendantsFollow) {
    PrepareDescendants(bone, descendantsFollow);
    model_[bone] = transform;
    flags_[bone] = kLocalStale;
    localsValid_ = false;
}

Transform* SkeletonPose::GetModelTransformForWrite(int32_t bone, bool descendantsFollow) {
    PrepareDescendants(bone, descendantsFollow);
    if ((flags_[bone] & kModelStale) != 0) ResolveModelTransform(bone);
    flags_[bone] = kLocalStale;
    localsValid_ = false;
    return &model_[bone];
}

void SkeletonPose::PrepareDescendants(int32_t bone, bool follow) {
    const int32_t bones = GetBoneCount();
    if (follow) {
        flags_[bone] |= kDescendantMark;
        for (int32_t k = bone + 1; k < bones; ++k) {
            const int16_t parent = parents_[k];
            if (parent < 0 || (flags_[parent] & kDescendantMark) == 0) continue;
            // Keep its place relative to the moving bone: its local transform must be current.
            if ((flags_[k] & kLocalStale) != 0) ResolveLocal(k);
            flags_[k] |= kDescendantMark;
            modelsValid_ = false;
        }
        flags_[bone] &= ~kDescendantMark;
        for (int32_t k = bone + 1; k < bones; ++k) {
            if ((flags_[k] & kDescendantMark) != 0) flags_[k] = kModelStale;
        }
        return;
    }
    for (int32_t k = bone + 1; k < bones; ++k) {
        if (parents_[k] != bone) continue;
        if ((flags_[k] & kModelStale) != 0) ResolveModelTransform(k);
        flags_[k] = kLocalStale;
        localsValid_ = false;
    }
}

void SkeletonPose::ResolveModelTransforms() {
    if (modelsValid_) return;
    const int32_t bones = GetBoneCount();
    for (int32_t k = 0; k < bones; ++k) {
        if ((flags_[k] & kModelStale) != 0) {
            ComputeModel(k);
            flags_[k] &= ~kModelStale;
        }
    }
    modelsValid_ = true;
}

void SkeletonPose::ResolveLocalTransforms() {
    if (localsValid_) return;
    const int32_t bones = GetBoneCount();
    for (int32_t k = 0; k < bones; ++k) {
        if ((flags_[k] & kLocalStale) != 0) ResolveLocal(k);
    }
    localsValid_ = true;
}

void SkeletonPose::Assign(const SkeletonPose& other) {
    skeleton_ = other.skeleton_;
    parents_ = other.parents_;
    bind_ = other.bind_;
    local_ = other.local_;
    model_ = other.model_;
    flags_ = other.flags_;
    localsValid_ = other.localsValid_;
    modelsValid_ = other.modelsValid_;
}

}  // namespace rk::anim


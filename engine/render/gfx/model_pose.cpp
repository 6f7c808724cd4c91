#include "engine/render/gfx/model_pose.h"

#include <cmath>

#include "engine/core/math/quaternion.h"

namespace rk::gfx {
namespace {

using math::Transform;
using qel::math::Matrix44;
using qel::math::Quaternion;
using qel::math::Vector4;

constexpr float kPoseShortestRotation = 1.1920929e-7f;
constexpr float kPoseSmallestScale = 0.000001f;
constexpr float kPoseShortestAxis = 1e-6f;

// The unit quaternion of a row-vector rotation matrix (rows are the turned axes).
Quaternion PoseQuaternionFromMatrix(const Matrix44& m) {
    Quaternion q;
    const float trace = m.m[0][0] + m.m[1][1] + m.m[2][2];
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m.m[1][2] - m.m[2][1]) / s, (m.m[2][0] - m.m[0][2]) / s, (m.m[0][1] - m.m[1][0]) / s, 0.25f * s};
    } else if (m.m[0][0] > m.m[1][1] && m.m[0][0] > m.m[2][2]) {
        const float s = std::sqrt(1.0f + m.m[0][0] - m.m[1][1] - m.m[2][2]) * 2.0f;
        q = {0.25f * s, (m.m[0][1] + m.m[1][0]) / s, (m.m[2][0] + m.m[0][2]) / s, (m.m[1][2] - m.m[2][1]) / s};
    } else if (m.m[1][1] > m.m[2][2]) {
        const float s = std::sqrt(1.0f + m.m[1][1] - m.m[0][0] - m.m[2][2]) * 2.0f;
        q = {(m.m[0][1] + m.m[1][0]) / s, 0.25f * s, (m.m[1][2] + m.m[2][1]) / s, (m.m[2][0] - m.m[0][2]) / s};
    } else {
        const float s = std::sqrt(1.0f + m.m[2][2] - m.m[0][0] - m.m[1][1]) * 2.0f;
        q = {(m.m[2][0] + m.m[0][2]) / s, (m.m[1][2] + m.m[2][1]) / s, 0.25f * s, (m.m[0][1] - m.m[1][0]) / s};
    }
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (!(length > 0.0f)) return qel::math::kIdentityQuaternion;
    return {q.x / length, q.y / length, q.z / length, q.w / length};
}

float PoseReciprocalScale(float s) { return std::fabs(s) <= kPoseSmallestScale ? 1.0f : 1.0f / s; }

}  // namespace

Transform ComposeModelTransform(const Transform& parent, const Transform& child) {
    Transform out;
    Transform::Compose(&out, parent, child);
    return out;
}

Transform InverseModelTransform(const Transform& t) {
    const Quaternion& r = t.rotation;
    const float squared = r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w;
    Transform out;
    if (squared <= kPoseShortestRotation) {
        out.rotation = {0.0f, 0.0f, 0.0f, 0.0f};
    } else {
        out.rotation = {-r.x / squared, -r.y / squared, -r.z / squared, r.w / squared};
    }
    const Vector4 negated = {-t.position.x, -t.position.y, -t.position.z, -t.position.w};
    out.position = qel::math::QuaternionRotateVector(out.rotation, negated);
    out.position.w = negated.w;
    out.scale = {PoseReciprocalScale(t.scale.x), PoseReciprocalScale(t.scale.y), PoseReciprocalScale(t.scale.z),
                 t.scale.w};
    return out;
}

Transform LocalFromModel(const Transform& parentModel, const Transform& model) {
    return ComposeModelTransform(InverseModelTransform(parentModel), model);
}

ModelPose::ModelPose(qel::fnd::IAllocator* allocator, ModelPoseSkeleton* skeleton)
    : fnd::ReferencedObject(allocator), skeleton_(skeleton) {
    skeleton_->AddRef();
    const uint32_t count = skeleton_->GetNodeCount();
    locals_.assign(count, Transform::Identity());
    models_.assign(count, Transform::Identity());
    flags_.assign(count, 0);
}

ModelPose::~ModelPose() { skeleton_->Release(); }

void ModelPose::ResetToBindPose() {
    const Matrix44* binds = skeleton_->GetBindMatrices();
    for (uint32_t i = 0; i < GetNodeCount(); ++i) {
        Matrix44 m;
        if (!qel::math::InvertMatrix(binds[i], &m)) m = qel::math::IdentityMatrix();
        const Vector4 position = {m.m[3][0], m.m[3][1], m.m[3][2], 0.0f};
        float lengths[3];
        for (int k = 0; k < 3; ++k) {
            lengths[k] = std::sqrt(m.m[0][k] * m.m[0][k] + m.m[1][k] * m.m[1][k] + m.m[2][k] * m.m[2][k]);
        }
        for (int k = 0; k < 3; ++k) {
            const float factor = lengths[k] <= kPoseShortestAxis ? 1.0f : 1.0f / lengths[k];
            for (int c = 0; c < 3; ++c) m.m[k][c] *= factor;
        }
        models_[i] = {position, PoseQuaternionFromMatrix(m), {1.0f, 1.0f, 1.0f, 0.0f}};
        flags_[i] = kModelAuthoritative;
    }
    localsCurrent_ = 0;
    modelsCurrent_ = 1;
}

void ModelPose::SetLocalTransform(uint32_t node, const Transform& transform) {
    // The descendants keep their local placement: materialise it before the node moves.
    flags_[node] |= kMarkedBelow;
    for (uint32_t j = node + 1; j < GetNodeCount(); ++j) {
        const uint32_t parent = Parent(j);
        if (parent == ModelPoseSkeleton::kNoParent || (flags_[parent] & kMarkedBelow) == 0) continue;
        (void)Local(j);
        flags_[j] |= kMarkedBelow;
    }
    for (uint32_t j = node + 1; j < GetNodeCount(); ++j) {
        if ((flags_[j] & kMarkedBelow) == 0) continue;
        flags_[j] = (flags_[j] | kLocalAuthoritative) & ~kMarkedBelow;
    }
    locals_[node] = transform;
    flags_[node] = kLocalAuthoritative;
    modelsCurrent_ = 0;
}

void ModelPose::SetModelTransform(uint32_t node, const Transform& transform) {
    // The direct children keep their model-space placement.
    for (uint32_t j = node + 1; j < GetNodeCount(); ++j) {
        if (Parent(j) != node) continue;
        (void)Model(j);
        flags_[j] = kModelAuthoritative;
    }
    models_[node] = transform;
    flags_[node] = kModelAuthoritative;
    localsCurrent_ = 0;
}

void ModelPose::GetLocalTransform(Transform* out, uint32_t node) { *out = Local(node); }

void ModelPose::GetModelTransform(Transform* out, uint32_t node) { *out = Model(node); }

const Transform& ModelPose::Local(uint32_t node) {
    if ((flags_[node] & kModelAuthoritative) != 0) {
        const uint32_t parent = Parent(node);
        locals_[node] = parent == ModelPoseSkeleton::kNoParent ? models_[node]
                                                               : LocalFromModel(Model(parent), models_[node]);
        flags_[node] &= ~kModelAuthoritative;
    }
    return locals_[node];
}

const Transform& ModelPose::Model(uint32_t node) {
    if ((flags_[node] & kLocalAuthoritative) == 0) return models_[node];
    // Walk up through the stale ancestors, then compose them downwards in index order.
    uint32_t top = node;
    uint32_t at = node;
    flags_[at] |= kMarkedAbove;
    for (;;) {
        const uint32_t parent = Parent(at);
        if (parent == ModelPoseSkeleton::kNoParent) {
            models_[at] = locals_[at];
            flags_[at] &= ~(kLocalAuthoritative | kMarkedAbove);
            top = at;
            break;
        }
        if ((flags_[parent] & kLocalAuthoritative) == 0) {
            top = parent;
            break;
        }
        at = parent;
        flags_[at] |= kMarkedAbove;
    }
    for (uint32_t j = top + 1; j <= node; ++j) {
        if ((flags_[j] & kMarkedAbove) == 0) continue;
        models_[j] = ComposeModelTransform(models_[Parent(j)], locals_[j]);
        flags_[j] &= ~(kLocalAuthoritative | kMarkedAbove);
    }
    return models_[node];
}

const std::vector<Transform>& ModelPose::GetModelTransforms() {
    if (modelsCurrent_ != 0) return models_;
    for (uint32_t j = 0; j < GetNodeCount(); ++j) {
        if ((flags_[j] & kLocalAuthoritative) == 0) continue;
        const uint32_t parent = Parent(j);
        models_[j] = parent == ModelPoseSkeleton::kNoParent ? locals_[j]
                                                            : ComposeModelTransform(models_[parent], locals_[j]);
        flags_[j] &= ~kLocalAuthoritative;
    }
    modelsCurrent_ = 1;
    return models_;
}

}  // namespace rk::gfx

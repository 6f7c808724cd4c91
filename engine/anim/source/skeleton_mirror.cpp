#include "engine/anim/source/skeleton_mirror.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/anim/resource/res_skeleton_pxd.h"

namespace rk::anim {

namespace {

constexpr float kHalf = 0.5f;
constexpr float kRootHalf = 0.70710677f;

// The 24 rotations that map the axes onto axes; a computed mirror rotation close to one of
// them is snapped onto it so that rounding in the bind pose does not tilt mirrored bones.
std::vector<Quaternion> AxisAlignedRotations() {
    std::vector<Quaternion> rotations = {{0, 0, 0, 1}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    for (int a = 0; a < 4; ++a) {
        for (int b = a + 1; b < 4; ++b) {
            for (const float sign : {1.0f, -1.0f}) {
                std::array<float, 4> q = {0, 0, 0, 0};
                q[a] = kRootHalf;
                q[b] = sign * kRootHalf;
                rotations.push_back({q[0], q[1], q[2], q[3]});
            }
        }
    }
    for (int bits = 0; bits < 8; ++bits) {
        rotations.push_back({(bits & 1) != 0 ? -kHalf : kHalf, (bits & 2) != 0 ? -kHalf : kHalf,
                             (bits & 4) != 0 ? -kHalf : kHalf, kHalf});
    }
    return rotations;
}

bool ReplaceFirst(std::string* text, std::string_view from, std::string_view to) {
    const size_t at = text->find(from);
    if (from.empty() || at == std::string::npos) return false;
    text->replace(at, from.size(), to);
    return true;
}

}  // namespace

SkeletonMirror* SkeletonMirror::Create(qel::fnd::IAllocator* allocator, ResSkeletonPxd* skeleton) {
    auto* mirror = new (allocator) SkeletonMirror(allocator, skeleton);
    if (mirror == nullptr) return nullptr;
    mirror->BuildPartners({"_L"}, {"_R"});
    mirror->BuildRotations({1.0f, 0.0f, 0.0f, 0.0f}, kDefaultTolerance);
    return mirror;
}

SkeletonMirror::SkeletonMirror(qel::fnd::IAllocator* allocator, ResSkeletonPxd* skeleton)
    : fnd::ReferencedObject(allocator), skeleton_(skeleton) {
    const int32_t bones = skeleton->GetBoneCount();
    partners_.resize(static_cast<size_t>(bones));
    parents_.assign(skeleton->GetParents(), skeleton->GetParents() + bones);
    for (int32_t i = 0; i < bones; ++i) partners_[i] = static_cast<uint16_t>(i);
    rotations_.assign(static_cast<size_t>(bones) + 1, qel::math::kIdentityQuaternion);
}

int32_t SkeletonMirror::GetPartner(int32_t bone) const {
    if (bone < 0) return -1;
    return bone < GetBoneCount() ? partners_[bone] : bone;
}

void SkeletonMirror::BuildPartners(const std::vector<std::string_view>& left,
                                   const std::vector<std::string_view>& right) {
    const std::string marker(1, '\xFF');
    for (int32_t bone = 0; bone < GetBoneCount(); ++bone) {
        for (size_t pair = 0; pair < left.size() && pair < right.size(); ++pair) {
            std::string name = skeleton_->GetBoneName(bone);
            const bool hadLeft = ReplaceFirst(&name, left[pair], marker);
            ReplaceFirst(&name, right[pair], left[pair]);
            if (hadLeft) ReplaceFirst(&name, marker, right[pair]);
            const int32_t partner = skeleton_->FindBone(name);
            if (partner >= 0 && partner != bone) {
                partners_[bone] = static_cast<uint16_t>(partner);
                break;
            }
        }
    }
}

void SkeletonMirror::BuildRotations(const Quaternion& axis, float tolerance) {
    const int32_t bones = GetBoneCount();
    std::vector<Transform> model(static_cast<size_t>(bones));
    for (int32_t i = 0; i < bones; ++i) {
        const Transform local = skeleton_->GetReferenceTransform(i);
        model[i] = parents_[i] >= 0 ? ComposeTransform(model[parents_[i]], local) : local;
    }
    static const std::vector<Quaternion> kAligned = AxisAlignedRotations();
    rotations_[0] = axis;
    for (int32_t i = 0; i < bones; ++i) {
        const Quaternion parent = parents_[i] >= 0 ? model[parents_[i]].rotation : qel::math::kIdentityQuaternion;
        Quaternion m = NormalizeQuaternion(rk::math::MultiplyQuaternion(
            rk::math::MultiplyQuaternion(qel::math::QuaternionInverse(model[i].rotation), axis), parent));
        for (const Quaternion& candidate : kAligned) {
            if (std::fabs(Dot4(candidate, m)) >= 1.0f - tolerance) {
                m = candidate;
                break;
            }
        }
        rotations_[i + 1] = m;
    }
}

Transform SkeletonMirror::MirrorLocal(const Transform& transform, int32_t bone) const {
    if (bone < 0 || bone >= GetBoneCount()) return transform;
    const Quaternion q = rotations_[bone + 1];
    const Quaternion p = rotations_[parents_[bone] >= 0 ? parents_[bone] + 1 : 0];
    Transform out = transform;
    out.rotation = rk::math::MultiplyQuaternion(rk::math::MultiplyQuaternion(p, transform.rotation),
                                                qel::math::QuaternionInverse(q));
    const Vector4 turned = qel::math::QuaternionRotateVector(p, transform.position);
    out.position = {-turned.x, -turned.y, -turned.z, 0.0f};
    return out;
}

}  // namespace rk::anim

#include "engine/core/transform/transform.h"

namespace rk::math {

qel::math::Quaternion MultiplyQuaternion(const qel::math::Quaternion& a,
                                         const qel::math::Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

void Transform::Compose(Transform* out, const Transform& parent, const Transform& local) {
    const qel::math::Vector4 turned =
        qel::math::QuaternionRotateVector(parent.rotation, local.position);
    Transform result;
    result.position = {parent.position.x + turned.x, parent.position.y + turned.y,
                       parent.position.z + turned.z, parent.position.w + turned.w};
    result.rotation = MultiplyQuaternion(parent.rotation, local.rotation);
    result.scale = {parent.scale.x * local.scale.x, parent.scale.y * local.scale.y,
                    parent.scale.z * local.scale.z, parent.scale.w * local.scale.w};
    *out = result;
}

}  // namespace rk::math

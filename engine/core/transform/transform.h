#pragma once
#include "engine/core/math/quaternion.h"
#include "engine/core/math/vector.h"

namespace rk::math {

// A placement: position, rotation and per-axis scale. The identity is position (0, 0, 0, 0),
// rotation (0, 0, 0, 1), scale (1, 1, 1, 0).
struct alignas(16) Transform {
    qel::math::Vector4 position;
    qel::math::Quaternion rotation;
    qel::math::Vector4 scale;

    [[nodiscard]] static constexpr Transform Identity() {
        return {{0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 0.0f}};
    }

    // The local placement seen from the parent's space: the parent's rotation turns the local
    // position (the parent's scale does not stretch it), the rotations multiply with the
    // local one applied first, and the scales multiply per axis. `out` may be either input.
    static void Compose(Transform* out, const Transform& parent, const Transform& local);
};
static_assert(sizeof(Transform) == 48);

// The Hamilton product a x b: rotating by the result rotates by b first, then by a.
[[nodiscard]] qel::math::Quaternion MultiplyQuaternion(const qel::math::Quaternion& a,
                                                       const qel::math::Quaternion& b);

}  // namespace rk::math

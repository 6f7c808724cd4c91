#pragma once
#include "engine/core/math/frustum.h"
#include "engine/core/math/matrix.h"
#include "engine/core/math/vector.h"

namespace rk::vadrel {

// The view volume of a perspective camera for shadow and occlusion code: the vertical field
// of view 2 atan(1 / m11) and the aspect m11 / m00 of the projection, the camera matrix
// made from its twelve row values (qel::math::MatrixFromRows), near and far. False, with
// the frustum left as it was, for a projection without a perspective scale (m00 or m11
// zero or not finite), whose field of view cannot be read.
bool FrustumFromProjection(qel::math::Frustum* frustum, const float cameraRows[12],
                           const qel::math::Matrix44& projection, float nearZ, float farZ);

// Whether an oriented box reaches into the frustum: the transform's rows 0 to 2 are the
// box's axes and row 3 its centre; `size` holds its full extents along those axes. A plane
// rejects the box when even the corner furthest to its inner side lies outside.
[[nodiscard]] bool BoxInFrustum(const qel::math::Frustum& frustum, const qel::math::Matrix44& transform,
                                const qel::math::Vector4& size);

}  // namespace rk::vadrel

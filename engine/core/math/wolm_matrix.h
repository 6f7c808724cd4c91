#pragma once
#include "engine/core/math/matrix.h"

namespace rk::wolm {

// Determinant by cofactor expansion along the first row.
[[nodiscard]] float Determinant44(const qel::math::Matrix44& m);
// out = adjugate / determinant, written always; true when the determinant is not 0.
bool InvertMatrix44(qel::math::Matrix44* out, const qel::math::Matrix44& m);

}  // namespace rk::wolm

#pragma once
#include <gtest/gtest.h>

#include "engine/core/math/matrix.h"
#include "engine/core/math/vector.h"

namespace math_test {

inline void ExpectVectorNear(const qel::math::Vector4& actual, const qel::math::Vector4& expected,
                             float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
}

inline void ExpectMatrixNear(const qel::math::Matrix44& actual, const qel::math::Matrix44& expected,
                             float tolerance = 1e-5f) {
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            EXPECT_NEAR(actual(i, j), expected(i, j), tolerance) << "element " << i << "," << j;
        }
    }
}

// Rows given in reading order.
inline qel::math::Matrix44 Rows(const float (&values)[16]) {
    qel::math::Matrix44 m;
    for (int k = 0; k < 16; ++k) m.m[k / 4][k % 4] = values[k];
    return m;
}

}  // namespace math_test

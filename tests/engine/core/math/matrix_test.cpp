#include "engine/core/math/matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/core/math/wolm_matrix.h"
#include "tests/engine/core/math/math_test_util.h"

namespace qel::math {
namespace {

using math_test::ExpectMatrixNear;
using math_test::ExpectVectorNear;
using math_test::Rows;

const Matrix44 kGeneral = Rows({2, 0, 1, 0,
                                1, 3, 0, 0,
                                0, 1, 4, 0,
                                5, -2, 7, 1});

TEST(MatrixTest, MultiplyMatrixAppliesTheSecondArgumentFirst) {
    const Matrix44 scale = MakeScaleMatrix(2, 2, 2);
    const Matrix44 move = MakeTranslationMatrix(10, 0, 0);
    const Vector4 p = {1, 1, 1, 0};
    // MultiplyMatrix(move, scale): scale first, then move.
    ExpectVectorNear(TransformPoint(MultiplyMatrix(move, scale), p), {12, 2, 2, 1});
    // MultiplyMatrix4x4(a, b) = a x b: a first.
    Matrix44 out;
    EXPECT_EQ(MultiplyMatrix4x4(&out, move, scale), &out);
    ExpectVectorNear(TransformPoint(out, p), {22, 2, 2, 1});
    Matrix44 aliased = move;
    MultiplyMatrix4x4(&aliased, aliased, scale);
    ExpectMatrixNear(aliased, out);
}

TEST(MatrixTest, InverseUndoesTheMatrix) {
    Matrix44 inverse;
    Vector4 determinant;
    ASSERT_TRUE(Matrix44Inverse(&inverse, kGeneral, &determinant));
    EXPECT_FLOAT_EQ(determinant.x, 25.0f);
    EXPECT_EQ(determinant.x, determinant.w);
    Matrix44 product;
    MultiplyMatrix4x4(&product, kGeneral, inverse);
    ExpectMatrixNear(product, IdentityMatrix());

    Matrix44 viaInvert;
    ASSERT_TRUE(InvertMatrix(kGeneral, &viaInvert));
    ExpectMatrixNear(viaInvert, inverse);
    EXPECT_FLOAT_EQ(rk::wolm::Determinant44(kGeneral), 25.0f);
}

TEST(MatrixTest, SingularMatricesAreRefused) {
    const Matrix44 singular = MakeScaleMatrix(1, 0, 1);
    Matrix44 out = MakeTranslationMatrix(1, 2, 3);
    const Matrix44 before = out;
    EXPECT_FALSE(InvertMatrix(singular, &out));
    EXPECT_EQ(std::memcmp(&out, &before, sizeof out), 0);  // left as it was

    EXPECT_FALSE(rk::wolm::InvertMatrix44(&out, singular));  // written anyway
    bool anyNonFinite = false;
    for (const auto& row : out.m) {
        for (float value : row) anyNonFinite |= !std::isfinite(value);
    }
    EXPECT_TRUE(anyNonFinite);
    EXPECT_EQ(rk::wolm::Determinant44(singular), 0.0f);
}

TEST(MatrixTest, ElementLayouts) {
    const float twelve[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    ExpectMatrixNear(MatrixFromRows(twelve), Rows({1, 5, 9, 0,
                                                   2, 6, 10, 0,
                                                   3, 7, 11, 0,
                                                   4, 8, 12, 1}));
    float sixteen[16];
    for (int k = 0; k < 16; ++k) sixteen[k] = static_cast<float>(k);
    const Matrix44 m = MatrixFromElements(sixteen);
    EXPECT_EQ(m(1, 2), 9.0f);  // value 9: row 1, column 2
    ExpectMatrixNear(TransposeMatrix(m), Rows({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));

    Matrix44 affine = Matrix34ToMatrix44(m);
    ExpectVectorNear(GetColumn4(affine, 3), {0, 0, 0, 1});
    ExpectVectorNear(GetColumn4(Matrix44FromAffine(m), 3), {0, 0, 0, 1});
    ExpectVectorNear(GetColumn3(m, 1), {4, 5, 6, 0});
    ExpectVectorNear(GetRow4(m, 2), {2, 6, 10, 14});
    ExpectVectorNear(GetRow3(m, 2), {2, 6, 10, 0});

    SetRow(affine, 3, {7, 8, 9, 5});
    ExpectVectorNear(GetRow4(affine, 3), {7, 8, 9, 1});
    SetRow(affine, 1, {7, 8, 9, 5});
    ExpectVectorNear(GetRow4(affine, 1), {7, 8, 9, 0});
    SetColumn(affine, 0, {1, 2, 3, 9});
    ExpectVectorNear(GetColumn4(affine, 0), {1, 2, 3, 0});
    SetColumn(affine, 3, {1, 2, 3, 9});
    ExpectVectorNear(GetColumn4(affine, 3), {1, 2, 3, 1});
    SetTranslation(affine, {4, 5, 6, 0});
    ExpectVectorNear(GetTranslation(affine), {4, 5, 6, 0});
    EXPECT_EQ(affine(3, 3), 1.0f);
}

TEST(MatrixTest, NearlyEqualLooksAtTheFirstThreeColumns) {
    Matrix44 a = kGeneral;
    a(2, 3) = 100.0f;  // column 3 is ignored
    a(3, 0) += 0.00005f;
    EXPECT_TRUE(MatrixNearlyEqual(a, kGeneral));
    a(3, 0) += 0.001f;
    EXPECT_FALSE(MatrixNearlyEqual(a, kGeneral));
}

TEST(MatrixTest, TransformsApplyBeforeTheMatrix) {
    const Matrix44 base = MakeTranslationMatrix(0, 0, 5);
    const Vector4 p = {1, 0, 0, 0};
    ExpectVectorNear(TransformPoint(ScaleMatrix(base, 3.0f), p), {3, 0, 5, 1});
    ExpectVectorNear(TransformPoint(ScaleMatrix(base, {2, 1, 1, 0}), p), {2, 0, 5, 1});
    ExpectVectorNear(TransformPoint(TranslateMatrix(base, {1, 2, 3, 0}), p), {2, 2, 8, 1});
    ExpectVectorNear(TransformPoint(RotateMatrixAroundZ(base, 1.5707964f), p), {0, 1, 5, 1});
    ExpectVectorNear(TransformPoint(RotateMatrixAroundY(base, 1.5707964f), p), {0, 0, 4, 1});
    ExpectVectorNear(TransformPoint(RotateMatrixAroundX(base, 1.5707964f), {0, 1, 0, 0}),
                     {0, 0, 6, 1});
}

TEST(MatrixTest, EulerRotationTurnsAboutZThenXThenY) {
    const Vector4 angles = {0.3f, -1.1f, 2.0f, 0};
    const Matrix44 euler = MakeEulerRotationMatrix(angles);
    const Vector4 p = {1, 2, 3, 0};
    Vector4 expected = TransformPoint(RotateMatrixAroundZ(IdentityMatrix(), angles.z), p);
    expected = TransformPoint(RotateMatrixAroundX(IdentityMatrix(), angles.x), expected);
    expected = TransformPoint(RotateMatrixAroundY(IdentityMatrix(), angles.y), expected);
    ExpectVectorNear(TransformPoint(euler, p), expected);
}

TEST(MatrixTest, QuaternionMatricesAgreeWithVectorRotation) {
    const Quaternion q = QuaternionFromAxisAngle({1, 2, -0.5f, 0}, 0.8f);
    const Vector4 p = {0.5f, -1, 2, 0};
    ExpectVectorNear(TransformPoint(MakeRotationMatrixFromQuaternion(q), p),
                     ToVector4(QuaternionRotateVector(q, p), 1.0f));
    // A quaternion that is not unit length is normalised first.
    const Quaternion doubled = {q.x * 2, q.y * 2, q.z * 2, q.w * 2};
    ExpectMatrixNear(MakeRotationMatrixFromQuaternion(doubled), MakeRotationMatrixFromQuaternion(q));
    const Matrix44 rt = MakeRotationTranslationMatrix({1, 2, 3, 0}, q);
    ExpectVectorNear(TransformPoint(rt, p), AddVector4(QuaternionRotateVector(q, p), {1, 2, 3, 1}));
    ExpectVectorNear(TransformPoint(RotateMatrixByQuaternion(MakeTranslationMatrix(1, 2, 3), q), p),
                     AddVector4(QuaternionRotateVector(q, p), {1, 2, 3, 1}));
}

TEST(MatrixTest, LookAtFromPositiveZIsATranslation) {
    const Matrix44 view = MakeLookAtMatrix({0, 0, 5, 0}, {0, 1, 0, 0}, {0, 0, 0, 0});
    ExpectMatrixNear(view, MakeTranslationMatrix(0, 0, -5));

    const Matrix44 side = MakeLookAtMatrix({3, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 0});
    ExpectVectorNear(TransformPoint(side, {0, 0, 0, 0}), {0, 0, -3, 1});  // ahead: -z
    ExpectVectorNear(TransformPoint(side, {0, 1, 0, 0}), {0, 1, -3, 1});
}

TEST(MatrixTest, PerspectiveMapsNearToZeroAndFarToOne) {
    const Matrix44 projection = MakePerspectiveMatrix(1.0f, 16.0f / 9.0f, 0.5f, 100.0f);
    EXPECT_NEAR(TransformPointProjective(projection, {0, 0, -0.5f, 0}).z, 0.0f, 1e-6f);
    EXPECT_NEAR(TransformPointProjective(projection, {0, 0, -100.0f, 0}).z, 1.0f, 1e-5f);
    const float top = std::tan(0.5f) * 10.0f;
    EXPECT_NEAR(TransformPointProjective(projection, {0, top, -10.0f, 0}).y, 1.0f, 1e-5f);
    EXPECT_EQ(TransformPointProjective(projection, {0, top, -10.0f, 0}).w, 0.0f);
}

TEST(MatrixTest, OrthographicMapsTheBoxToTheUnitVolume) {
    const Matrix44 projection = MakeOrthographicMatrix(10, -10, -20, 20, 1, 11);
    ExpectVectorNear(TransformPoint(projection, {-20, 10, -1, 0}), {-1, 1, 0, 1});
    ExpectVectorNear(TransformPoint(projection, {20, -10, -11, 0}), {1, -1, 1, 1});
}

}  // namespace
}  // namespace qel::math

#pragma once
#include "engine/core/math/quaternion.h"
#include "engine/core/math/vector.h"

namespace qel::math {

// Sixteen floats, four rows of four, row-major. Points are row vectors (p' = p x M), so the
// fourth row holds the translation and an affine matrix has (0, 0, 0, 1) as its fourth
// column. Projections are right-handed (the view looks down -z) with depth in [0, 1].
struct alignas(16) Matrix44 {
    float m[4][4];

    float& operator()(int row, int column) { return m[row][column]; }
    float operator()(int row, int column) const { return m[row][column]; }
};
static_assert(sizeof(Matrix44) == 64);

Matrix44 IdentityMatrix();

// b x a: a point is transformed by b first, then by a.
Matrix44 MultiplyMatrix(const Matrix44& a, const Matrix44& b);
// out = a x b (row i of out = row i of a times b). The product is formed before out is
// written, so out may be a or b.
Matrix44* MultiplyMatrix4x4(Matrix44* out, const Matrix44& a, const Matrix44& b);
Matrix44 TransposeMatrix(const Matrix44& m);

// Inverse by cofactors: out = adjugate / determinant, written always; the determinant goes
// to all four lanes of `determinant` when given. False when the determinant is 0 (out then
// holds non-finite values).
bool Matrix44Inverse(Matrix44* out, const Matrix44& m, Vector4* determinant = nullptr);
// False, and out untouched, when the determinant is 0.
bool InvertMatrix(const Matrix44& m, Matrix44* out);

// Values 0-3 fill column 0 from row 0 to row 3, 4-7 column 1, 8-11 column 2; column 3 is
// (0, 0, 0, 1).
Matrix44 MatrixFromRows(const float values[12]);
// Value k goes to row k mod 4, column k / 4.
Matrix44 MatrixFromElements(const float values[16]);
// Copies with column 3 forced to (0, 0, 0, 1).
Matrix44 Matrix34ToMatrix44(const Matrix44& m);
Matrix44 Matrix44FromAffine(const Matrix44& m);
// Compares columns 0 to 2 (all four rows) within 0.0001.
bool MatrixNearlyEqual(const Matrix44& a, const Matrix44& b);

Vector4 GetRow3(const Matrix44& m, int row);
Vector4 GetRow4(const Matrix44& m, int row);
Vector4 GetColumn3(const Matrix44& m, int column);
Vector4 GetColumn4(const Matrix44& m, int column);
// Row i = (x, y, z, 1 for row 3 else 0).
void SetRow(Matrix44& m, int row, const Vector4& v);
void SetRow4(Matrix44& m, int row, const Vector4& v);
// Column i = (x, y, z) in rows 0 to 2, and 1 for column 3 else 0 in row 3.
void SetColumn(Matrix44& m, int column, const Vector4& v);
Vector4 GetTranslation(const Matrix44& m);
void SetTranslation(Matrix44& m, const Vector4& v);

Matrix44 MakeTranslationMatrix(float x, float y, float z);
Matrix44 MakeScaleMatrix(float sx, float sy, float sz);
// The transforms below are applied before m: T(v) x m, S x m, R x m.
Matrix44 TranslateMatrix(const Matrix44& m, const Vector4& v);
Matrix44 ScaleMatrix(const Matrix44& m, const Vector4& v);
Matrix44 ScaleMatrix(const Matrix44& m, float sx, float sy, float sz);
Matrix44 ScaleMatrix(const Matrix44& m, float s);
Matrix44 RotateMatrixAroundX(const Matrix44& m, float angle);
Matrix44 RotateMatrixAroundY(const Matrix44& m, float angle);
Matrix44 RotateMatrixAroundZ(const Matrix44& m, float angle);
// Rz(z) x Rx(x) x Ry(y): a point turns about z first, then x, then y.
Matrix44 MakeEulerRotationMatrix(const Vector4& angles);

Matrix44 MakeRotationMatrixFromQuaternion(const Quaternion& q);
Matrix44 RotateMatrixByQuaternion(const Matrix44& m, const Quaternion& q);
Matrix44 MakeRotationTranslationMatrix(const Vector4& t, const Quaternion& q);

Matrix44 MakeLookAtMatrix(const Vector4& eye, const Vector4& up, const Vector4& target);
Matrix44 MakePerspectiveMatrix(float fovY, float aspect, float nearZ, float farZ);
Matrix44 MakeOrthographicMatrix(float top, float bottom, float left, float right, float nearZ,
                                float farZ);

// (p.x, p.y, p.z, 1) x m, all four lanes.
Vector4 TransformPoint(const Matrix44& m, const Vector4& p);
// (p.x, p.y, p.z, 1) x m divided by its w; w = 0.
Vector4 TransformPointProjective(const Matrix44& m, const Vector4& p);

}  // namespace qel::math

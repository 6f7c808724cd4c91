#include "engine/core/math/matrix.h"

#include <cmath>

#include "engine/core/math/sin_cos.h"
#include "engine/core/math/wolm_matrix.h"

namespace qel::math {
namespace {

// Row-major product a x b with a fixed order of additions.
Matrix44 Product(const Matrix44& a, const Matrix44& b) {
    Matrix44 out;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            out.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] +
                          a.m[i][3] * b.m[3][j];
        }
    }
    return out;
}

Matrix44 Zero() { return Matrix44{}; }

// Determinant of the 3 x 3 minor that leaves out row r and column c.
float Minor(const Matrix44& m, int r, int c) {
    int rows[3];
    int columns[3];
    for (int i = 0, k = 0; i < 4; ++i) {
        if (i != r) rows[k++] = i;
    }
    for (int i = 0, k = 0; i < 4; ++i) {
        if (i != c) columns[k++] = i;
    }
    auto at = [&](int i, int j) { return m.m[rows[i]][columns[j]]; };
    return at(0, 0) * (at(1, 1) * at(2, 2) - at(1, 2) * at(2, 1)) -
           at(0, 1) * (at(1, 0) * at(2, 2) - at(1, 2) * at(2, 0)) +
           at(0, 2) * (at(1, 0) * at(2, 1) - at(1, 1) * at(2, 0));
}

float Cofactor(const Matrix44& m, int r, int c) {
    const float minor = Minor(m, r, c);
    return ((r + c) & 1) != 0 ? -minor : minor;
}

}  // namespace

Matrix44 IdentityMatrix() {
    Matrix44 out = Zero();
    out.m[0][0] = out.m[1][1] = out.m[2][2] = out.m[3][3] = 1.0f;
    return out;
}

Matrix44 MultiplyMatrix(const Matrix44& a, const Matrix44& b) { return Product(b, a); }

Matrix44* MultiplyMatrix4x4(Matrix44* out, const Matrix44& a, const Matrix44& b) {
    *out = Product(a, b);
    return out;
}

Matrix44 TransposeMatrix(const Matrix44& m) {
    Matrix44 out;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) out.m[i][j] = m.m[j][i];
    }
    return out;
}

bool Matrix44Inverse(Matrix44* out, const Matrix44& m, Vector4* determinant) {
    const float det = rk::wolm::Determinant44(m);
    if (determinant != nullptr) {
        *determinant = {det, det, det, det};
    }
    Matrix44 inverse;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) inverse.m[i][j] = Cofactor(m, j, i) / det;  // adjugate
    }
    *out = inverse;
    return det != 0.0f;
}

bool InvertMatrix(const Matrix44& m, Matrix44* out) {
    Matrix44 inverse;
    if (!Matrix44Inverse(&inverse, m)) {
        return false;
    }
    *out = inverse;
    return true;
}

Matrix44 MatrixFromRows(const float values[12]) {
    Matrix44 out = Zero();
    for (int k = 0; k < 12; ++k) out.m[k % 4][k / 4] = values[k];
    out.m[3][3] = 1.0f;
    return out;
}

Matrix44 MatrixFromElements(const float values[16]) {
    Matrix44 out;
    for (int k = 0; k < 16; ++k) out.m[k % 4][k / 4] = values[k];
    return out;
}

Matrix44 Matrix34ToMatrix44(const Matrix44& m) {
    Matrix44 out = m;
    out.m[0][3] = out.m[1][3] = out.m[2][3] = 0.0f;
    out.m[3][3] = 1.0f;
    return out;
}

Matrix44 Matrix44FromAffine(const Matrix44& m) { return Matrix34ToMatrix44(m); }

bool MatrixNearlyEqual(const Matrix44& a, const Matrix44& b) {
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (std::fabs(a.m[i][j] - b.m[i][j]) > 0.0001f) return false;
        }
    }
    return true;
}

Vector4 GetRow3(const Matrix44& m, int row) { return {m.m[row][0], m.m[row][1], m.m[row][2], 0.0f}; }
Vector4 GetRow4(const Matrix44& m, int row) {
    return {m.m[row][0], m.m[row][1], m.m[row][2], m.m[row][3]};
}
Vector4 GetColumn3(const Matrix44& m, int column) {
    return {m.m[0][column], m.m[1][column], m.m[2][column], 0.0f};
}
Vector4 GetColumn4(const Matrix44& m, int column) {
    return {m.m[0][column], m.m[1][column], m.m[2][column], m.m[3][column]};
}

void SetRow(Matrix44& m, int row, const Vector4& v) {
    SetRow4(m, row, {v.x, v.y, v.z, row == 3 ? 1.0f : 0.0f});
}

void SetRow4(Matrix44& m, int row, const Vector4& v) {
    m.m[row][0] = v.x;
    m.m[row][1] = v.y;
    m.m[row][2] = v.z;
    m.m[row][3] = v.w;
}

void SetColumn(Matrix44& m, int column, const Vector4& v) {
    m.m[0][column] = v.x;
    m.m[1][column] = v.y;
    m.m[2][column] = v.z;
    m.m[3][column] = column == 3 ? 1.0f : 0.0f;
}

Vector4 GetTranslation(const Matrix44& m) { return GetRow3(m, 3); }
void SetTranslation(Matrix44& m, const Vector4& v) { SetRow(m, 3, v); }

Matrix44 MakeTranslationMatrix(float x, float y, float z) {
    Matrix44 out = IdentityMatrix();
    out.m[3][0] = x;
    out.m[3][1] = y;
    out.m[3][2] = z;
    return out;
}

Matrix44 MakeScaleMatrix(float sx, float sy, float sz) {
    Matrix44 out = Zero();
    out.m[0][0] = sx;
    out.m[1][1] = sy;
    out.m[2][2] = sz;
    out.m[3][3] = 1.0f;
    return out;
}

Matrix44 TranslateMatrix(const Matrix44& m, const Vector4& v) {
    return Product(MakeTranslationMatrix(v.x, v.y, v.z), m);
}

Matrix44 ScaleMatrix(const Matrix44& m, const Vector4& v) { return ScaleMatrix(m, v.x, v.y, v.z); }
Matrix44 ScaleMatrix(const Matrix44& m, float sx, float sy, float sz) {
    return Product(MakeScaleMatrix(sx, sy, sz), m);
}
Matrix44 ScaleMatrix(const Matrix44& m, float s) { return ScaleMatrix(m, s, s, s); }

Matrix44 RotateMatrixAroundX(const Matrix44& m, float angle) {
    float s;
    float c;
    SinCos(angle, &s, &c);
    Matrix44 r = IdentityMatrix();
    r.m[1][1] = c;
    r.m[1][2] = s;
    r.m[2][1] = -s;
    r.m[2][2] = c;
    return Product(r, m);
}

Matrix44 RotateMatrixAroundY(const Matrix44& m, float angle) {
    float s;
    float c;
    SinCos(angle, &s, &c);
    Matrix44 r = IdentityMatrix();
    r.m[0][0] = c;
    r.m[0][2] = -s;
    r.m[2][0] = s;
    r.m[2][2] = c;
    return Product(r, m);
}

Matrix44 RotateMatrixAroundZ(const Matrix44& m, float angle) {
    float s;
    float c;
    SinCos(angle, &s, &c);
    Matrix44 r = IdentityMatrix();
    r.m[0][0] = c;
    r.m[0][1] = s;
    r.m[1][0] = -s;
    r.m[1][1] = c;
    return Product(r, m);
}

Matrix44 MakeEulerRotationMatrix(const Vector4& angles) {
    const Matrix44 ry = RotateMatrixAroundY(IdentityMatrix(), angles.y);
    const Matrix44 rxy = RotateMatrixAroundX(ry, angles.x);
    return RotateMatrixAroundZ(rxy, angles.z);
}

Matrix44 MakeRotationMatrixFromQuaternion(const Quaternion& quaternion) {
    // Normalised over all four components, with the same zero and infinity rules as vectors.
    const float squared = quaternion.x * quaternion.x + quaternion.y * quaternion.y +
                          quaternion.z * quaternion.z + quaternion.w * quaternion.w;
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
    if (std::isinf(squared)) {
        x = y = z = w = NAN;
    } else if (const float length = std::sqrt(squared); length != 0.0f) {
        x = quaternion.x / length;
        y = quaternion.y / length;
        z = quaternion.z / length;
        w = quaternion.w / length;
    }
    Matrix44 out = Zero();
    out.m[0][0] = 1.0f - 2.0f * (y * y + z * z);
    out.m[0][1] = 2.0f * (x * y + w * z);
    out.m[0][2] = 2.0f * (x * z - w * y);
    out.m[1][0] = 2.0f * (x * y - w * z);
    out.m[1][1] = 1.0f - 2.0f * (x * x + z * z);
    out.m[1][2] = 2.0f * (y * z + w * x);
    out.m[2][0] = 2.0f * (x * z + w * y);
    out.m[2][1] = 2.0f * (y * z - w * x);
    out.m[2][2] = 1.0f - 2.0f * (x * x + y * y);
    out.m[3][3] = 1.0f;
    return out;
}

Matrix44 RotateMatrixByQuaternion(const Matrix44& m, const Quaternion& q) {
    return Product(MakeRotationMatrixFromQuaternion(q), m);
}

Matrix44 MakeRotationTranslationMatrix(const Vector4& t, const Quaternion& q) {
    Matrix44 out = MakeRotationMatrixFromQuaternion(q);
    SetRow(out, 3, t);
    return out;
}

Matrix44 MakeLookAtMatrix(const Vector4& eye, const Vector4& up, const Vector4& target) {
    const Vector4 z = SafeNormalize(Subtract3(eye, target));
    const Vector4 x = SafeNormalize(Cross(up, z));
    const Vector4 y = Cross(z, x);
    Matrix44 out = Zero();
    SetColumn(out, 0, x);
    SetColumn(out, 1, y);
    SetColumn(out, 2, z);
    SetRow4(out, 3, {-Dot3(eye, x), -Dot3(eye, y), -Dot3(eye, z), 1.0f});
    return out;
}

Matrix44 MakePerspectiveMatrix(float fovY, float aspect, float nearZ, float farZ) {
    const float f = 1.0f / std::tan(fovY * 0.5f);
    Matrix44 out = Zero();
    out.m[0][0] = f / aspect;
    out.m[1][1] = f;
    out.m[2][2] = -farZ / (farZ - nearZ);
    out.m[2][3] = -1.0f;
    out.m[3][2] = -nearZ * farZ / (farZ - nearZ);
    return out;
}

Matrix44 MakeOrthographicMatrix(float top, float bottom, float left, float right, float nearZ,
                                float farZ) {
    Matrix44 out = Zero();
    out.m[0][0] = 2.0f / (right - left);
    out.m[1][1] = 2.0f / (top - bottom);
    out.m[2][2] = -1.0f / (farZ - nearZ);
    out.m[3][0] = -(left + right) / (right - left);
    out.m[3][1] = -(top + bottom) / (top - bottom);
    out.m[3][2] = -nearZ / (farZ - nearZ);
    out.m[3][3] = 1.0f;
    return out;
}

Vector4 TransformPoint(const Matrix44& m, const Vector4& p) {
    auto lane = [&](int j) { return p.x * m.m[0][j] + p.y * m.m[1][j] + p.z * m.m[2][j] + m.m[3][j]; };
    return {lane(0), lane(1), lane(2), lane(3)};
}

Vector4 TransformPointProjective(const Matrix44& m, const Vector4& p) {
    const Vector4 v = TransformPoint(m, p);
    return {v.x / v.w, v.y / v.w, v.z / v.w, 0.0f};
}

}  // namespace qel::math

namespace rk::wolm {

float Determinant44(const qel::math::Matrix44& m) {
    using qel::math::Cofactor;
    return m.m[0][0] * Cofactor(m, 0, 0) + m.m[0][1] * Cofactor(m, 0, 1) +
           m.m[0][2] * Cofactor(m, 0, 2) + m.m[0][3] * Cofactor(m, 0, 3);
}

bool InvertMatrix44(qel::math::Matrix44* out, const qel::math::Matrix44& m) {
    return qel::math::Matrix44Inverse(out, m);
}

}  // namespace rk::wolm

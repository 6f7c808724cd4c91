#include "src/system/numeric.h"

#include <cmath>

namespace {

constexpr float kEpsilon = 1.1920929e-7f;
constexpr float kPi = 3.14159265358979f;
constexpr float kHalfPi = 1.57079632679490f;
constexpr float kTwoPi = 6.28318530717959f;

// Odd Taylor polynomial of sin on [-pi/2, pi/2].
float SinPoly(float x) {
    const float x2 = x * x;
    return x * (1.0f + x2 * (-1.0f / 6.0f + x2 * (1.0f / 120.0f + x2 * (-1.0f / 5040.0f +
                x2 * (1.0f / 362880.0f + x2 * (-1.0f / 39916800.0f))))));
}

// Even Taylor polynomial of cos on [-pi/2, pi/2].
float CosPoly(float x) {
    const float x2 = x * x;
    return 1.0f + x2 * (-0.5f + x2 * (1.0f / 24.0f + x2 * (-1.0f / 720.0f +
               x2 * (1.0f / 40320.0f + x2 * (-1.0f / 3628800.0f)))));
}

// Reduces to [-pi, pi], then folds into [-pi/2, pi/2]; the sign tells whether the fold
// negated the cosine.
float Reduce(float radians, float* cosSign) {
    float x = radians - kTwoPi * std::nearbyint(radians / kTwoPi);
    *cosSign = 1.0f;
    if (x > kHalfPi) {
        x = kPi - x;
        *cosSign = -1.0f;
    } else if (x < -kHalfPi) {
        x = -kPi - x;
        *cosSign = -1.0f;
    }
    return x;
}

}  // namespace

float FracOfQuotient(float a, float b) {
    const float q = a / b;
    return q - std::trunc(q);
}

int32_t TruncatedFracOfQuotient(float a, float b) {
    return static_cast<int32_t>(FracOfQuotient(a, b));
}

bool NearlyEqual(float a, float b) { return std::fabs(a - b) < kEpsilon; }

bool IsNearlyZero(float value, float tolerance) { return std::fabs(value) <= tolerance; }

bool ComputeDecelerationMotion(float from, float to, float duration, float* velocity,
                               float* acceleration) {
    if (from == to) {
        *velocity = 0.0f;
        *acceleration = 0.0f;
        return false;
    }
    const float d = 1.0f / (duration <= 0.0f ? 1.0f : duration);
    *velocity = 2.0f * (to - from) * d;
    *acceleration = -*velocity * d;
    return true;
}

float KinematicDistance(float t, float v, float a) { return v * t + a * t * t / 2.0f; }

float GeometricSeriesSum(float n, float scale, float ratio) {
    if (ratio == 1.0f) return n * scale;
    return scale * (1.0f - std::pow(ratio, n)) / (1.0f - ratio);
}

float ScaledPow(float exponent, float scale, float base) { return scale * std::pow(base, exponent); }

void MatrixToQuaternion(const float rows[3][4], float out[4]) {
    const float m00 = rows[0][0], m01 = rows[0][1], m02 = rows[0][2];
    const float m10 = rows[1][0], m11 = rows[1][1], m12 = rows[1][2];
    const float m20 = rows[2][0], m21 = rows[2][1], m22 = rows[2][2];
    const float trace = m00 + m11 + m22;
    float x, y, z, w;
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        w = 0.25f * s;
        x = (m12 - m21) / s;
        y = (m20 - m02) / s;
        z = (m01 - m10) / s;
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        w = (m12 - m21) / s;
        x = 0.25f * s;
        y = (m01 + m10) / s;
        z = (m20 + m02) / s;
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        w = (m20 - m02) / s;
        x = (m01 + m10) / s;
        y = 0.25f * s;
        z = (m12 + m21) / s;
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        w = (m01 - m10) / s;
        x = (m20 + m02) / s;
        y = (m12 + m21) / s;
        z = 0.25f * s;
    }
    const float length = std::sqrt(x * x + y * y + z * z + w * w);
    const float inv = length > 0.0f ? 1.0f / length : 0.0f;
    out[0] = x * inv;
    out[1] = y * inv;
    out[2] = z * inv;
    out[3] = w * inv;
}

float PolySin(float radians) {
    float cosSign = 1.0f;
    return SinPoly(Reduce(radians, &cosSign));
}

float PolyCos(float radians) {
    float cosSign = 1.0f;
    const float x = Reduce(radians, &cosSign);
    return cosSign * CosPoly(x);
}

void QuaternionFromAxisAngle(const float axis[3], float angle, float out[4]) {
    const float half = angle * 0.5f;
    const float s = PolySin(half);
    out[0] = axis[0] * s;
    out[1] = axis[1] * s;
    out[2] = axis[2] * s;
    out[3] = PolyCos(half);
}

float Vec2Length(const float v[2]) { return std::sqrt(v[0] * v[0] + v[1] * v[1]); }

void Vec2Normalize(float v[2]) {
    const float length = Vec2Length(v);
    if (length == 0.0f) return;
    v[0] /= length;
    v[1] /= length;
}

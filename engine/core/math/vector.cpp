#include "engine/core/math/vector.h"

#include <cmath>
#include <limits>

#include "engine/core/math/sin_cos.h"

namespace qel::math {

float Length(const Vector4& v) { return std::sqrt(Dot3(v, v)); }

float DistanceSquared(const Vector4& a, const Vector4& b) {
    const Vector4 d = Subtract3(a, b);
    return Dot3(d, d);
}

float Distance(const Vector4& a, const Vector4& b) { return std::sqrt(DistanceSquared(a, b)); }

float Length2D(const Vector2& v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    return std::isnan(length) ? 0.0f : length;
}

Vector4 SafeNormalize(const Vector4& v) {
    const float squared = Dot3(v, v);
    if (std::isinf(squared)) {
        const float nan = std::numeric_limits<float>::quiet_NaN();  // 0x7FC00000
        return {nan, nan, nan, nan};
    }
    const float length = std::sqrt(squared);
    if (length == 0.0f) {
        return {0.0f, 0.0f, 0.0f, 0.0f};
    }
    return {v.x / length, v.y / length, v.z / length, 0.0f};
}

float NormalizeReturnLength(const Vector4& v, Vector4* out) {
    const float squared = Dot3(v, v);
    if (!(squared >= 1e-8f)) {
        *out = {0.0f, 0.0f, 0.0f, 0.0f};
        return 0.0f;
    }
    const float length = std::sqrt(squared);
    if (length <= 1e-6f) {
        *out = v;
    } else {
        *out = {v.x / length, v.y / length, v.z / length, 0.0f};
    }
    return length;
}

Vector4 GetPerpendicular(const Vector4& v) {
    float in[3] = {v.x, v.y, v.z};
    float out[3] = {0.0f, 0.0f, 0.0f};
    const int s = std::fabs(v.y) < std::fabs(v.x) ? 1 : 0;  // x on a tie
    const int l = 1 - s;
    if (std::fabs(v.z) >= std::fabs(in[s])) {
        out[s] = 0.0f;
        out[l] = v.z;
        out[2] = -in[l];
    } else {
        out[2] = 0.0f;
        out[l] = in[s];
        out[s] = -in[l];
    }
    return {out[0], out[1], out[2], 0.0f};
}

Vector4 RotateVectorAroundY(float angle, const Vector4& v) {
    float s;
    float c;
    SinCos(angle, &s, &c);
    return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c, 0.0f};
}

Vector4 RotateVectorAroundZ(float angle, const Vector4& v) {
    float s;
    float c;
    SinCos(angle, &s, &c);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z, 0.0f};
}

}  // namespace qel::math

#include "engine/render/resource/frustum.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace rk::vadrel {
namespace {

constexpr float kTinyW = 2.938736e-39f;
constexpr float kHugeScale = 3.4028235e38f;
constexpr float kDepthTestScale = 10000.0f;
constexpr float kOcclusionNear = 0.5f;

// Clip-space points of the view volume: far face, near face, near centre, far centre.
constexpr float kDevicePoints[Frustum::kPointCount][3] = {
    {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}, {-1, -1, 0},
    {1, -1, 0},  {1, 1, 0},  {-1, 1, 0}, {0, 0, 0},  {0, 0, 1},
};

void TransformPoint(const float p[3], const Matrix44& m, float out[4]) {
    for (int c = 0; c < 4; ++c) out[c] = p[0] * m.m[0][c] + p[1] * m.m[1][c] + p[2] * m.m[2][c] + m.m[3][c];
    const float w = std::fabs(out[3]);
    const float scale = w <= kTinyW ? kHugeScale : 1.0f / w;
    for (int c = 0; c < 4; ++c) out[c] *= scale;
}

}  // namespace

void Matrix44::TransposeTo3x4(float out[12], const Matrix44& in) {
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 4; ++j) out[i * 4 + j] = in.m[j][i];
    }
}

Matrix44 MultiplyMatrix44(const Matrix44& a, const Matrix44& b) {
    Matrix44 r{};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
        }
    }
    return r;
}

bool InvertMatrix44(const Matrix44& in, Matrix44& out) {
    // Gauss-Jordan elimination with partial pivoting.
    float a[4][8];
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            a[i][j] = in.m[i][j];
            a[i][j + 4] = i == j ? 1.0f : 0.0f;
        }
    }
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int row = col + 1; row < 4; ++row) {
            if (std::fabs(a[row][col]) > std::fabs(a[pivot][col])) pivot = row;
        }
        if (a[pivot][col] == 0.0f) return false;
        std::swap(a[pivot], a[col]);
        const float inverse = 1.0f / a[col][col];
        for (float& value : a[col]) value *= inverse;
        for (int row = 0; row < 4; ++row) {
            if (row == col) continue;
            const float factor = a[row][col];
            for (int j = 0; j < 8; ++j) a[row][j] -= factor * a[col][j];
        }
    }
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) out.m[i][j] = a[i][j + 4];
    }
    return true;
}

float Frustum::PlaneValue(uint32_t plane, const float point[3]) const {
    const float* p = planes[plane];
    return p[0] * point[0] + p[1] * point[1] + p[2] * point[2] + p[3];
}

void Frustum::Build(Frustum& out, const Matrix44& projection, const Matrix44& view) {
    Matrix44 p = projection;
    if (p.m[2][3] - p.m[2][2] > p.m[2][3] - kDepthTestScale * p.m[2][2]) {
        // Reversed depth: use the standard-depth twin.
        p.m[3][2] = -p.m[3][2];
        p.m[2][2] = -1.0f - p.m[2][2];
    }
    const Matrix44 m = MultiplyMatrix44(view, p);
    Matrix44 inverse;
    if (!InvertMatrix44(m, inverse)) {
        std::memset(static_cast<void*>(&out), 0, sizeof(out));
        return;
    }
    for (uint32_t i = 0; i < kPointCount; ++i) TransformPoint(kDevicePoints[i], inverse, out.points[i]);
    for (int c = 0; c < 4; ++c) {
        out.boundsMin[c] = out.boundsMax[c] = out.points[0][c];
        for (uint32_t i = 1; i < 8; ++i) {
            out.boundsMin[c] = std::min(out.boundsMin[c], out.points[i][c]);
            out.boundsMax[c] = std::max(out.boundsMax[c], out.points[i][c]);
        }
    }
    std::copy(out.points[kNearCentre], out.points[kNearCentre] + 4, out.nearCentre);
    const float dx = out.points[kNearCentre][0] - out.points[kFarCentre][0];
    const float dy = out.points[kNearCentre][1] - out.points[kFarCentre][1];
    const float dz = out.points[kNearCentre][2] - out.points[kFarCentre][2];
    out.depthSpan = std::sqrt(dx * dx + dy * dy + dz * dz);
    out.inverseDepthSpan = out.depthSpan == 0.0f ? 0.0f : 1.0f / out.depthSpan;

    // Planes: -(c3 + c2), -(c3 - c2), -(c3 + c0), -(c3 - c0), -(c3 - c1), -(c3 + c1), with ci
    // column i of M.
    const struct {
        int column;
        float sign;
    } kPlanes[kPlaneCount] = {{2, 1.0f}, {2, -1.0f}, {0, 1.0f}, {0, -1.0f}, {1, -1.0f}, {1, 1.0f}};
    for (uint32_t i = 0; i < kPlaneCount; ++i) {
        float* plane = out.planes[i];
        for (int r = 0; r < 4; ++r) plane[r] = -(m.m[r][3] + kPlanes[i].sign * m.m[r][kPlanes[i].column]);
        const float length = std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
        if (length != 0.0f) {
            for (int c = 0; c < 4; ++c) plane[c] /= length;
        }
    }
    const float* first = out.planes[0];
    const float firstLength = std::sqrt(first[0] * first[0] + first[1] * first[1] + first[2] * first[2]);
    out.planeScale = firstLength == 0.0f ? 0.0f : 1.0f / firstLength;
    for (int r = 0; r < 4; ++r) out.eyePlane[r] = m.m[r][3];
    out.matrix = m;
}

bool TestBoxAgainstFrustum(const Frustum& frustum, const float boxMin[3], const float boxMax[3], float* depth) {
    for (int c = 0; c < 3; ++c) {
        if (boxMax[c] < frustum.boundsMin[c] || boxMin[c] > frustum.boundsMax[c]) return false;
    }
    const auto corner = [&](uint32_t plane, bool maximise, float out[3]) {
        for (int c = 0; c < 3; ++c) {
            const bool high = (frustum.planes[plane][c] > 0.0f) == maximise;
            out[c] = high ? boxMax[c] : boxMin[c];
        }
    };
    float point[3];
    for (uint32_t plane : {1u, 2u, 3u, 4u, 5u, 0u}) {
        corner(plane, false, point);
        if (frustum.PlaneValue(plane, point) > 0.0f) return false;
    }
    corner(0, true, point);
    const float farthest = frustum.PlaneValue(0, point);
    if (depth != nullptr) *depth = farthest > 0.0f ? 0.0f : std::fabs(farthest);
    return true;
}

Matrix44 MakeOcclusionProjection(const Matrix44& projection) {
    const float f = kOcclusionFarDistance;
    const float r = 1.0f / (kOcclusionNear - f);
    Matrix44 p = projection;
    const float row2[4] = {0.0f, 0.0f, -kOcclusionNear * r, -1.0f};
    const float row3[4] = {0.0f, 0.0f, -kOcclusionNear * f * r, 0.0f};
    std::copy(row2, row2 + 4, p.m[2]);
    std::copy(row3, row3 + 4, p.m[3]);
    return p;
}

}  // namespace rk::vadrel

#pragma once
#include <cstdint>

namespace rk::vadrel {

// 4 x 4 float matrices as four rows; points are row vectors (p' = p * M).
struct Matrix44 {
    float m[4][4];

    static void CopyRows(Matrix44& out, const Matrix44& in) { out = in; }
    static void Copy(Matrix44& out, const Matrix44& in) { out = in; }
    static float Assign(Matrix44& out, const Matrix44& in) {
        out = in;
        return out.m[3][3];
    }
    // Row i of `out` is column i of `in`, for the first three columns.
    static void TransposeTo3x4(float out[12], const Matrix44& in);
};

[[nodiscard]] Matrix44 MultiplyMatrix44(const Matrix44& a, const Matrix44& b);
// False, leaving `out` untouched, for a singular matrix.
[[nodiscard]] bool InvertMatrix44(const Matrix44& in, Matrix44& out);

// A view volume for culling: six outward unit planes, the ten corner and centre points, the
// box around the corners and the depth span.
struct alignas(16) Frustum {
    static constexpr uint32_t kPlaneCount = 6;
    static constexpr uint32_t kPointCount = 10;
    static constexpr uint32_t kNearCentre = 8;
    static constexpr uint32_t kFarCentre = 9;

    float planes[kPlaneCount][4];
    float boundsMin[4];
    float boundsMax[4];
    float depthSpan;
    float inverseDepthSpan;
    float planeScale;
    float unused;
    float nearCentre[4];
    float eyePlane[4];
    Matrix44 matrix;
    float points[kPointCount][4];

    // From a projection (standard or reversed depth) and a view matrix. A singular view
    // times projection gives an all-zero record.
    static void Build(Frustum& out, const Matrix44& projection, const Matrix44& view);
    // The plane's value at a point: above 0 is outside.
    [[nodiscard]] float PlaneValue(uint32_t plane, const float point[3]) const;
};

// True when the box may be visible: its box overlaps the frustum's box and, for every
// plane (sides and far first, near last), its corner nearest inside is not outside.
// `depth` receives the near plane's distance of the box's farthest corner, or 0 when that
// corner lies in front of the near plane.
[[nodiscard]] bool TestBoxAgainstFrustum(const Frustum& frustum, const float boxMin[3], const float boxMax[3],
                                         float* depth);

// The occlusion views' projection: P's horizontal and vertical scale with a reversed-depth
// perspective from 0.5 to the occlusion far distance.
inline constexpr float kOcclusionFarDistance = 4000.0f;
[[nodiscard]] Matrix44 MakeOcclusionProjection(const Matrix44& projection);

}  // namespace rk::vadrel

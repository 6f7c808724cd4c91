#include "engine/core/math/frustum.h"

#include <cmath>

namespace qel::math {

void Frustum::SetFromBounds(float top, float bottom, float left, float right, float nearZ,
                            float farZ, const Matrix44& view) {
    const float k = farZ / nearZ;
    Vector4 corners[8] = {
        {left, top, -nearZ, 0.0f},          {right, top, -nearZ, 0.0f},
        {right, bottom, -nearZ, 0.0f},      {left, bottom, -nearZ, 0.0f},
        {left * k, top * k, -farZ, 0.0f},   {right * k, top * k, -farZ, 0.0f},
        {right * k, bottom * k, -farZ, 0.0f}, {left * k, bottom * k, -farZ, 0.0f},
    };
    Vector4 eye = {0.0f, 0.0f, 0.0f, 0.0f};

    Matrix44 toWorld;
    if (!InvertMatrix(view, &toWorld)) {
        toWorld = view;
    }
    eye = ToVector3(TransformPoint(toWorld, eye));
    for (Vector4& corner : corners) {
        corner = ToVector3(TransformPoint(toWorld, corner));
    }

    bounds_ = BoundsOfPoints(corners, 8);
    planes_[kLeft] = PlaneFromPoints(eye, corners[0], corners[3]);
    planes_[kRight] = PlaneFromPoints(eye, corners[2], corners[1]);
    planes_[kNear] = PlaneFromPoints(corners[0], corners[2], corners[1]);
    planes_[kFar] = PlaneFromPoints(corners[4], corners[6], corners[7]);
    planes_[kTop] = PlaneFromPoints(eye, corners[1], corners[0]);
    planes_[kBottom] = PlaneFromPoints(eye, corners[3], corners[2]);
}

void Frustum::SetPerspective(float fovY, float aspect, float nearZ, float farZ,
                             const Matrix44& view) {
    const float h = std::tan(fovY * 0.5f) * nearZ;
    SetFromBounds(h, -h, -h * aspect, h * aspect, nearZ, farZ, view);
}

bool Frustum::ContainsSphere(const Sphere& sphere) const {
    for (const Plane& plane : planes_) {
        if (Dot3(sphere.center, plane.normal) + plane.d > sphere.radius) return false;
    }
    return true;
}

bool Frustum::IntersectsBox(const Aabb& box) const {
    if (!BoxesOverlap(bounds_, box)) {
        return false;
    }
    for (const Plane& plane : planes_) {
        // The corner furthest along the inward direction: if even it is outside, all are.
        const Vector4 corner = {plane.normal.x >= 0.0f ? box.min.x : box.max.x,
                                plane.normal.y >= 0.0f ? box.min.y : box.max.y,
                                plane.normal.z >= 0.0f ? box.min.z : box.max.z, 0.0f};
        if (Dot3(corner, plane.normal) + plane.d > 0.0f) return false;
    }
    return true;
}

bool IntersectsBox(const Frustum& frustum, const Aabb& box) { return frustum.IntersectsBox(box); }
bool IntersectsBox(const Aabb& box, const Frustum& frustum) { return frustum.IntersectsBox(box); }

}  // namespace qel::math

#pragma once
#include "engine/core/math/geometry.h"
#include "engine/core/math/matrix.h"

namespace qel::math {

// A view volume in world space: six planes with outward normals and the box that encloses
// its eight corners, so that most boxes are rejected before any plane is tested.
class Frustum {
public:
    enum PlaneIndex { kLeft, kRight, kNear, kFar, kTop, kBottom, kPlaneCount };

    // Bounds of the near rectangle in view space; the far rectangle is the near one scaled
    // by far / near. The view matrix's inverse takes the corners into world space (the
    // matrix itself when it cannot be inverted).
    void SetFromBounds(float top, float bottom, float left, float right, float nearZ,
                       float farZ, const Matrix44& view);
    void SetPerspective(float fovY, float aspect, float nearZ, float farZ, const Matrix44& view);

    // False once the sphere's centre is more than its radius outside any plane.
    [[nodiscard]] bool ContainsSphere(const Sphere& sphere) const;
    [[nodiscard]] bool IntersectsBox(const Aabb& box) const;

    [[nodiscard]] const Aabb& GetBounds() const { return bounds_; }
    [[nodiscard]] const Plane& GetPlane(int index) const { return planes_[index]; }

private:
    Aabb bounds_{};
    Plane planes_[kPlaneCount]{};
};

bool IntersectsBox(const Frustum& frustum, const Aabb& box);
bool IntersectsBox(const Aabb& box, const Frustum& frustum);

}  // namespace qel::math

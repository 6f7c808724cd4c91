#pragma once
#include "engine/core/math/vector.h"

namespace rk::game {

// Where a developer viewer's orbit camera looks from.
struct ViewerCamera {
    qel::math::Vector4 target;
    qel::math::Vector4 eye;
    qel::math::Vector4 up;
};

// An orbit camera: a target (plus offset), angles and a distance around it, a roll and the
// projection's range and field of view.
struct alignas(16) ViewerShape {
    qel::math::Vector4 target;
    qel::math::Vector4 targetOffset;
    float yaw;
    float pitch;
    float distance;
    qel::math::Vector4 upAxis;
    float roll;
    float nearZ;
    float farZ;
    float fieldOfView;

    ViewerShape() { Reset(); }
    void Reset();
    // Looks at `target` from `eye`; an eye on the target keeps the previous angles.
    void SetFromPoints(const qel::math::Vector4& eye, const qel::math::Vector4& target, float roll);
    // Yaw, pitch and distance from the direction target to eye; false (nothing changed)
    // for a direction too short to tell.
    bool DirectionToAngles(const qel::math::Vector4& direction);
    void Evaluate(ViewerCamera* camera) const;
};

}  // namespace rk::game

#pragma once
#include <cstdint>

#include "engine/core/math/matrix.h"
#include "engine/core/math/vector.h"
#include "engine/core/object/referenced_object.h"

namespace rk::game {

class CameraManager;

// The projection part of a camera's view record.
struct CameraPerspective {
    float fovy = 1.0471976f;
    float aspect = 1.7777778f;
    float nearClip = 0.1f;
    float farClip = 10000.0f;
};

// An engine camera: a view record for one viewport. While it is the top camera of its
// viewport's stack, its manager forwards every change to the renderer's view of that
// viewport.
class Camera : public rk::fnd::ReferencedObject {
public:
    explicit Camera(qel::fnd::IAllocator* allocator = nullptr, int8_t viewport = 0)
        : ReferencedObject(allocator), viewport_(viewport), viewMatrix_(qel::math::IdentityMatrix()) {}

    void SetViewMatrix(const qel::math::Matrix44& matrix);
    void SetPerspective(float fovy, float aspect, float nearClip, float farClip);
    void SetTargetPosition(const qel::math::Vector4& position);

    [[nodiscard]] int8_t GetViewport() const { return viewport_; }
    [[nodiscard]] CameraManager* GetManager() const { return manager_; }
    [[nodiscard]] const qel::math::Matrix44& GetViewMatrix() const { return viewMatrix_; }
    [[nodiscard]] const CameraPerspective& GetPerspective() const { return perspective_; }
    [[nodiscard]] const qel::math::Vector4& GetTargetPosition() const { return target_; }

private:
    friend class CameraManager;

    int8_t viewport_;
    CameraManager* manager_ = nullptr;
    qel::math::Matrix44 viewMatrix_;
    CameraPerspective perspective_;
    qel::math::Vector4 target_{0.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace rk::game

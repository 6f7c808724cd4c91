#pragma once
#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/core/math/matrix.h"
#include "engine/core/math/vector.h"
#include "engine/framework/game/game_service.h"
#include "engine/framework/game/game_service_class.h"

namespace rk::game {

class Camera;

// Where the camera manager writes the top cameras' changes: the renderer's view records,
// one per viewport index.
class CameraViewSink {
public:
    virtual ~CameraViewSink() = default;
    virtual void SetViewMatrix(int32_t viewport, const qel::math::Matrix44& matrix) = 0;
    virtual void SetPerspective(int32_t viewport, float fovy, float aspect, float nearClip, float farClip) = 0;
    virtual void SetTargetPosition(int32_t viewport, const qel::math::Vector4& position) = 0;
};

// The engine's cameras per viewport: a stack per viewport whose last camera is the one the
// renderer sees. Only viewports 0 to 7 can forward.
class CameraManager final : public GameService {
public:
    static constexpr uint32_t kReservedCameras = 128;
    static constexpr int32_t kForwardingViewports = 8;

    static const ClassNode kClassNode;
    [[nodiscard]] static const GameServiceClass* GetStaticClass();

    explicit CameraManager(qel::fnd::IAllocator* allocator);
    ~CameraManager() override;

    [[nodiscard]] const void* GetClass() const override;
    // Every viewport gets an empty stack and becomes active.
    void OnAddedToGame() override;
    // Cameras forget the manager; the stacks go.
    void OnRemovedFromGame() override;

    void SetViewportCount(int32_t count);
    [[nodiscard]] int32_t GetViewportCount() const { return static_cast<int32_t>(stacks_.Count()); }
    // The last camera of the viewport's stack; null out of range, without a stack or when empty.
    [[nodiscard]] Camera* GetTopCamera(int32_t viewport) const;

    // Registration (one reference held) and the viewport stacks, filled by the code that
    // owns the cameras.
    void RegisterCamera(Camera* camera);
    void UnregisterCamera(Camera* camera);
    bool PushCamera(Camera* camera);
    void PopCamera(Camera* camera);

    void SetViewSink(CameraViewSink* sink) { sink_ = sink; }
    [[nodiscard]] uint8_t GetActiveMask() const { return activeMask_; }
    void SetActiveMask(uint8_t mask) { activeMask_ = mask; }

private:
    friend class Camera;

    struct ViewportStack {
        uint32_t viewport;
        qel::ut::Array<Camera*> cameras;
    };

    // True when the camera is what the renderer sees for its viewport.
    [[nodiscard]] bool Forwards(const Camera* camera) const;
    void ForwardViewMatrix(const Camera* camera);
    void ForwardPerspective(const Camera* camera);
    void ForwardTarget(const Camera* camera);
    void ReleaseStacks();

    qel::ut::Array<Camera*> cameras_;
    qel::ut::Array<ViewportStack*> stacks_;
    uint8_t activeMask_ = 0;
    CameraViewSink* sink_ = nullptr;
};

}  // namespace rk::game

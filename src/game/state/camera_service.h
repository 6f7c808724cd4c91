#pragma once
#include <cstdint>

#include "engine/core/message/message.h"
#include "engine/framework/game/camera/camera_frame.h"
#include "engine/framework/game/game_object_handle.h"
#include "engine/framework/game/game_service.h"

namespace rk::game {
class Camera;
class GameServiceClass;
}

namespace app::camera {

// Copies a camera frame's changes to an engine camera.
class CameraBridge final : public app_cmn::camera::CameraFrame::Listener {
public:
    static constexpr float kAspect = 1.7777778f;

    void OnStart(const app_cmn::camera::CameraProjection& projection) override { OnProjectionChanged(projection); }
    void OnUpdate(const qel::math::Matrix44& view, const app_cmn::camera::CameraProjection& projection) override {
        OnViewChanged(view, projection);
    }

    void OnProjectionChanged(const app_cmn::camera::CameraProjection& projection);
    // The view, then the projection, then the frame's target as the camera's target.
    void OnViewChanged(const qel::math::Matrix44& view, const app_cmn::camera::CameraProjection& projection);

    int32_t index = -1;
    const app_cmn::camera::CameraFrame* frameData = nullptr;
    rk::game::Camera* target = nullptr;
};

// Asks the camera service to reset the cameras of its slots; an argument above 2 is
// answered without a reset.
class MsgResetCameraSlots final : public rk::fnd::Message {
public:
    static constexpr uint32_t kId = 8431;

    explicit MsgResetCameraSlots(uint32_t argument) : Message(kId), argument(argument) {}
    [[nodiscard]] rk::fnd::MessageAsyncHandler* Clone(qel::fnd::IAllocator* allocator) const override {
        return rk::fnd::CloneMessage(*this, allocator);
    }

    uint32_t argument;
};

// Relays camera-frame changes to the camera objects of its three slots.
class CameraService final : public rk::game::GameService {
public:
    static constexpr uint32_t kSlotCount = 3;

    [[nodiscard]] static const rk::game::GameServiceClass* GetClassRecordStatic();
    [[nodiscard]] static rk::game::GameService* Create(qel::fnd::IAllocator* allocator);

    explicit CameraService(qel::fnd::IAllocator* allocator) : GameService(allocator) {}
    ~CameraService() override;

    bool DispatchMessage(rk::fnd::Message& message) override;
    // Kills the cameras of the slots that still live.
    void OnRemovedFromGame() override;

    // Points a slot at a camera object, the frame it follows (one reference held) and the
    // engine camera the frame's changes go to.
    void AttachCamera(uint32_t slot, rk::game::GameObject* camera, app_cmn::camera::CameraFrame* frame,
                      rk::game::Camera* target);
    [[nodiscard]] const CameraBridge& GetBridge(uint32_t slot) const { return slots_[slot].bridge; }

private:
    struct Slot {
        rk::game::GameObjectHandle camera;
        CameraBridge bridge;
        app_cmn::camera::CameraFrame* frame = nullptr;
    };

    Slot slots_[kSlotCount];
};

}  // namespace app::camera

#pragma once
#include <cstdint>

#include "engine/core/message/message.h"

namespace app_cmn::camera {

class CameraController;
class CameraInterpolator;

// Pushes a controller onto a camera frame with its priority, blended in when a blend is given.
class MsgPushCamera final : public rk::fnd::Message {
public:
    static constexpr uint32_t kId = 4097;
    MsgPushCamera(CameraController* controller, uint32_t priority, CameraInterpolator* blend)
        : Message(kId), controller(controller), priority(priority), blend(blend) {}
    [[nodiscard]] rk::fnd::MessageAsyncHandler* Clone(qel::fnd::IAllocator* allocator) const override {
        return rk::fnd::CloneMessage(*this, allocator);
    }
    CameraController* controller;
    uint32_t priority;
    CameraInterpolator* blend;
};

class MsgPopCamera final : public rk::fnd::Message {
public:
    static constexpr uint32_t kId = 4098;
    MsgPopCamera(CameraController* controller, CameraInterpolator* blend)
        : Message(kId), controller(controller), blend(blend) {}
    [[nodiscard]] rk::fnd::MessageAsyncHandler* Clone(qel::fnd::IAllocator* allocator) const override {
        return rk::fnd::CloneMessage(*this, allocator);
    }
    CameraController* controller;
    CameraInterpolator* blend;
};

// Ends the current blend at once.
class MsgFinishCameraBlend final : public rk::fnd::Message {
public:
    static constexpr uint32_t kId = 4099;
    MsgFinishCameraBlend() : Message(kId) {}
    [[nodiscard]] rk::fnd::MessageAsyncHandler* Clone(qel::fnd::IAllocator* allocator) const override {
        return rk::fnd::CloneMessage(*this, allocator);
    }
};

// Resets every pushed controller.
class MsgResetCamera final : public rk::fnd::Message {
public:
    static constexpr uint32_t kId = 4100;
    MsgResetCamera() : Message(kId) {}
    [[nodiscard]] rk::fnd::MessageAsyncHandler* Clone(qel::fnd::IAllocator* allocator) const override {
        return rk::fnd::CloneMessage(*this, allocator);
    }
};

}  // namespace app_cmn::camera

#pragma once
#include <cstdint>

#include "engine/core/object/referenced_object.h"
#include "engine/framework/game/camera/camera_parameter.h"

namespace rk::fnd {
class Message;
}

namespace app_cmn::camera {

class CameraFrame;

// A camera the application pushes onto a camera frame. It is activated while a node of the
// frame's blend tree shows it.
class CameraController : public rk::fnd::ReferencedObject {
public:
    static constexpr uint8_t kActivated = 0x01;

    explicit CameraController(qel::fnd::IAllocator* allocator = nullptr) : ReferencedObject(allocator) {}

    // True when the controller takes the message (the frame then does nothing with it).
    virtual bool OnMessage(rk::fnd::Message& message) {
        (void)message;
        return false;
    }
    virtual void Update(float deltaTime) { (void)deltaTime; }
    virtual void OnActivate() {}
    virtual void OnDeactivate() {}
    virtual void Reset() {}

    [[nodiscard]] const CameraParameter& GetParameter() const { return parameter_; }
    [[nodiscard]] CameraParameter& GetParameter() { return parameter_; }
    [[nodiscard]] CameraFrame* GetFrame() const { return frame_; }
    [[nodiscard]] bool IsActivated() const { return (flags_ & kActivated) != 0; }

private:
    friend class CameraFrame;
    friend class CameraBlendTree;

    void Activate() {
        OnActivate();
        flags_ |= kActivated;
    }
    void Deactivate() {
        OnDeactivate();
        flags_ &= static_cast<uint8_t>(~kActivated);
    }

    CameraParameter parameter_;
    CameraFrame* frame_ = nullptr;
    uint8_t flags_ = 0;
};

// A blend from one camera to another, supplied by the application.
class CameraInterpolator : public rk::fnd::ReferencedObject {
public:
    explicit CameraInterpolator(qel::fnd::IAllocator* allocator = nullptr) : ReferencedObject(allocator) {}

    virtual void Update(float deltaTime) = 0;
    // Writes the blend of the two into `out`; true once the blend is finished.
    virtual bool Interpolate(CameraParameter* out, const CameraParameter& from, const CameraParameter& to) = 0;
};

// Changes the frame's output parameters after the blend, in registration order.
class CameraModifier {
public:
    virtual ~CameraModifier() = default;
    virtual void Apply(float deltaTime, CameraParameter* parameter) = 0;
};

}  // namespace app_cmn::camera

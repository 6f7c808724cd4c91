#pragma once
#include <vector>

#include "engine/core/math/matrix.h"
#include "engine/core/math/vector.h"
#include "engine/core/object/referenced_object.h"
#include "engine/framework/game/game_listeners.h"

namespace rk::game {

class Camera;
class InputManager;
class InputReceiver;
class RKFreeCamera;

class FreeCameraListener {
public:
    virtual ~FreeCameraListener() = default;
    virtual void OnFreeCameraDestroyed(RKFreeCamera* /*camera*/) {}
    virtual void OnFreeCameraViewChanged(RKFreeCamera* /*camera*/) {}
    virtual void OnFreeCameraPerspectiveChanged(RKFreeCamera* /*camera*/) {}
};

// What moves a free camera from the developer's input; the developer tools make it.
class FreeCameraController : public fnd::ReferencedObject {
public:
    using fnd::ReferencedObject::ReferencedObject;
    virtual void ResetView() {}
    virtual void SetMoveSpeed(float /*speed*/) {}
};

// A camera the developer drives by hand. It holds the camera, the input receiver it reads
// (registered with an input manager) and its controller, and listens to the game manager it
// is attached to until it is destroyed.
class RKFreeCamera final : public fnd::ReferencedObject, public GameManagerListener, public GameUpdateListener {
public:
    static constexpr const char* kClassName = "RKFreeCamera";

    struct Parts {
        GameManager* manager = nullptr;
        Camera* camera = nullptr;
        InputReceiver* receiver = nullptr;
        InputManager* inputManager = nullptr;
        FreeCameraController* controller = nullptr;
    };

    // Takes a reference to each part and attaches to the manager.
    RKFreeCamera(qel::fnd::IAllocator* allocator, const Parts& parts);
    ~RKFreeCamera() override;

    [[nodiscard]] bool IsActive() const { return camera_ != nullptr; }
    [[nodiscard]] Camera* GetCamera() const { return camera_; }
    [[nodiscard]] GameManager* GetGameManager() const { return manager_; }

    void SetTargetPosition(const qel::math::Vector4& position);
    void SetPerspective(float fovy, float aspect, float nearClip, float farClip);
    void SetViewMatrix(const qel::math::Matrix44& matrix);
    void ResetView();
    void SetMoveSpeed(float speed);

    // Drops the controller, camera and receiver, leaves the manager and tells the listeners.
    void Destroy();

    void AddListener(FreeCameraListener* listener) { listeners_.push_back(listener); }
    void RemoveListener(FreeCameraListener* listener);

    void OnGameManagerDestroyed(GameManager* manager) override;

private:
    void Detach();

    GameManager* manager_;
    Camera* camera_;
    InputReceiver* receiver_;
    InputManager* inputManager_;
    FreeCameraController* controller_;
    std::vector<FreeCameraListener*> listeners_;
};

}  // namespace rk::game

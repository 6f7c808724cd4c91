#pragma once
#include "engine/core/object/referenced_object.h"
#include "engine/framework/game/class_node.h"
#include "engine/framework/game/game_listeners.h"
#include "engine/framework/game/game_object_handle.h"
#include "engine/framework/game/game_service.h"

namespace rk::game {

class Camera;
class GameServiceClass;
class RKFreeCamera;

// The developer window that shows a render texture's free camera; the developer GUI fills it
// and calls the binding's OnWindowClosed when the user closes it.
class FreeCameraWindow {
public:
    virtual void Close() = 0;

protected:
    ~FreeCameraWindow() = default;
};

// Writes a camera's view into a game object's render texture and refreshes the texture; the
// render integration fills it. False when the object has no render texture.
class RenderTextureViewWriter {
public:
    virtual bool WriteRenderTextureView(GameObject* object, const Camera& camera) = 0;

protected:
    ~RenderTextureViewWriter() = default;
};

// Drives one game object's render texture from a free camera after every update of the
// game manager it listens to.
class RenderTextureFreeCameraBinding final : public fnd::ReferencedObject, public GameUpdateListener {
public:
    explicit RenderTextureFreeCameraBinding(qel::fnd::IAllocator* allocator) : ReferencedObject(allocator) {}
    ~RenderTextureFreeCameraBinding() override;

    // Drives the object's texture from the camera (taking a reference to it) in the window.
    void Bind(GameObjectHandle object, RKFreeCamera* camera, FreeCameraWindow* window);
    // Closes the window, destroys an active camera and forgets the object.
    void Stop();
    // The window's close callback: the window is gone already, so it is not closed again.
    void OnWindowClosed();
    void SetViewWriter(RenderTextureViewWriter* writer) { writer_ = writer; }

    void PostUpdate(GameManager* manager, const StepTiming& timing) override;

    [[nodiscard]] GameObjectHandle GetObject() const { return object_; }
    [[nodiscard]] RKFreeCamera* GetCamera() const { return camera_; }
    [[nodiscard]] FreeCameraWindow* GetWindow() const { return window_; }

private:
    void StopCamera();

    GameObjectHandle object_;
    RKFreeCamera* camera_ = nullptr;
    FreeCameraWindow* window_ = nullptr;
    RenderTextureViewWriter* writer_ = nullptr;
};

// Lets a developer's free camera look through a chosen game object's render texture.
class RenderTextureFreeCameraManager final : public GameService {
public:
    static const ClassNode kClassNode;
    [[nodiscard]] static const GameServiceClass* GetStaticClass();

    explicit RenderTextureFreeCameraManager(qel::fnd::IAllocator* allocator);
    ~RenderTextureFreeCameraManager() override;
    [[nodiscard]] const void* GetClass() const override;

    void OnAddedToGame() override;
    void OnRemovedFromGame() override;
    void Stop();
    [[nodiscard]] RenderTextureFreeCameraBinding* GetBinding() const { return binding_; }

private:
    RenderTextureFreeCameraBinding* binding_ = nullptr;
    GameManager* listenedManager_ = nullptr;
};

}  // namespace rk::game

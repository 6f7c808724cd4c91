#include "engine/framework/game/rk_free_camera.h"

#include <algorithm>

#include "engine/framework/game/camera/camera.h"
#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/input_manager.h"

namespace rk::game {
namespace {

template <class T>
T* Hold(T* object) {
    if (object != nullptr) object->AddRef();
    return object;
}

template <class T>
void Drop(T*& object) {
    if (object != nullptr) object->Release();
    object = nullptr;
}

}  // namespace

RKFreeCamera::RKFreeCamera(qel::fnd::IAllocator* allocator, const Parts& parts)
    : ReferencedObject(allocator),
      manager_(parts.manager),
      camera_(Hold(parts.camera)),
      receiver_(Hold(parts.receiver)),
      inputManager_(parts.inputManager),
      controller_(Hold(parts.controller)) {
    if (manager_ != nullptr) {
        manager_->AddGameManagerListener(this);
        manager_->AddUpdateListener(this);
    }
}

RKFreeCamera::~RKFreeCamera() {
    Detach();
}

void RKFreeCamera::SetTargetPosition(const qel::math::Vector4& position) {
    if (camera_ != nullptr) camera_->SetTargetPosition(position);
}

void RKFreeCamera::SetPerspective(float fovy, float aspect, float nearClip, float farClip) {
    if (camera_ == nullptr) return;
    camera_->SetPerspective(fovy, aspect, nearClip, farClip);
    for (FreeCameraListener* listener : listeners_) listener->OnFreeCameraPerspectiveChanged(this);
}

void RKFreeCamera::SetViewMatrix(const qel::math::Matrix44& matrix) {
    if (camera_ == nullptr) return;
    camera_->SetViewMatrix(matrix);
    for (FreeCameraListener* listener : listeners_) listener->OnFreeCameraViewChanged(this);
}

void RKFreeCamera::ResetView() {
    if (controller_ != nullptr) controller_->ResetView();
}

void RKFreeCamera::SetMoveSpeed(float speed) {
    if (controller_ != nullptr) controller_->SetMoveSpeed(speed);
}

void RKFreeCamera::RemoveListener(FreeCameraListener* listener) {
    auto found = std::find(listeners_.begin(), listeners_.end(), listener);
    if (found != listeners_.end()) listeners_.erase(found);
}

void RKFreeCamera::Detach() {
    Drop(controller_);
    Drop(camera_);
    if (receiver_ != nullptr && inputManager_ != nullptr) inputManager_->UnregisterReceiver(receiver_);
    Drop(receiver_);
    if (manager_ != nullptr) {
        manager_->RemoveGameManagerListener(this);
        manager_->RemoveUpdateListener(this);
        manager_ = nullptr;
    }
}

void RKFreeCamera::Destroy() {
    Detach();
    // A listener may drop the last outside reference while it is told.
    AddRef();
    const std::vector<FreeCameraListener*> listeners = listeners_;
    for (FreeCameraListener* listener : listeners) listener->OnFreeCameraDestroyed(this);
    Release();
}

void RKFreeCamera::OnGameManagerDestroyed(GameManager* manager) {
    // The manager takes its listener lists with it: nothing is left to unregister from.
    if (manager == manager_) manager_ = nullptr;
}

}  // namespace rk::game

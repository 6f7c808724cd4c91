#include "engine/framework/game/camera/camera_manager.h"

#include <new>

#include "engine/core/memory/allocator.h"
#include "engine/core/memory/global_allocator.h"
#include "engine/framework/game/camera/camera.h"

namespace rk::game {
namespace {

GameService* MakeCameraManager(qel::fnd::IAllocator* allocator) {
    return new (allocator) CameraManager(allocator);
}

const GameServiceClass kCameraManagerClass{"CameraManager", &MakeCameraManager};

qel::fnd::IAllocator* PickAllocator(qel::fnd::IAllocator* allocator) {
    return allocator != nullptr ? allocator : rk::fnd::GetGlobalAllocator();
}

}  // namespace

const ClassNode CameraManager::kClassNode{&GameService::kClassNode};

const GameServiceClass* CameraManager::GetStaticClass() { return &kCameraManagerClass; }

CameraManager::CameraManager(qel::fnd::IAllocator* allocator)
    : GameService(allocator), cameras_(PickAllocator(allocator)), stacks_(PickAllocator(allocator)) {
    (void)cameras_.Reserve(kReservedCameras);
}

CameraManager::~CameraManager() {
    ReleaseStacks();
    for (Camera* camera : cameras_) {
        camera->manager_ = nullptr;
        camera->Release();
    }
}

const void* CameraManager::GetClass() const { return &kClassNode; }

void CameraManager::SetViewportCount(int32_t count) {
    if (count < 0) {
        return;
    }
    while (stacks_.Count() > static_cast<uint64_t>(count)) {
        ViewportStack* stack = stacks_.Back();
        stacks_.PopBack();
        if (stack != nullptr) {
            stack->~ViewportStack();
            stacks_.GetAllocator()->Free(stack);
        }
    }
    (void)stacks_.Resize(static_cast<uint64_t>(count), nullptr);
}

void CameraManager::OnAddedToGame() {
    qel::fnd::IAllocator* allocator = stacks_.GetAllocator();
    for (uint64_t v = 0; v < stacks_.Count(); ++v) {
        if (v < static_cast<uint64_t>(kForwardingViewports)) {
            activeMask_ |= static_cast<uint8_t>(1u << v);
        }
        if (stacks_[v] == nullptr && allocator != nullptr) {
            void* storage = allocator->Alloc(sizeof(ViewportStack), alignof(ViewportStack));
            if (storage != nullptr) {
                stacks_[v] = new (storage) ViewportStack{static_cast<uint32_t>(v), qel::ut::Array<Camera*>(allocator)};
            }
        }
    }
}

void CameraManager::ReleaseStacks() {
    for (ViewportStack*& stack : stacks_) {
        if (stack != nullptr) {
            stack->~ViewportStack();
            stacks_.GetAllocator()->Free(stack);
            stack = nullptr;
        }
    }
}

void CameraManager::OnRemovedFromGame() {
    for (Camera* camera : cameras_) {
        camera->manager_ = nullptr;
    }
    ReleaseStacks();
}

Camera* CameraManager::GetTopCamera(int32_t viewport) const {
    if (viewport < 0 || static_cast<uint64_t>(viewport) >= stacks_.Count()) {
        return nullptr;
    }
    const ViewportStack* stack = stacks_[static_cast<uint64_t>(viewport)];
    if (stack == nullptr || stack->cameras.IsEmpty()) {
        return nullptr;
    }
    return stack->cameras.Back();
}

void CameraManager::RegisterCamera(Camera* camera) {
    if (camera == nullptr || cameras_.Contains(camera)) {
        return;
    }
    camera->AddRef();
    cameras_.PushBack(camera);
    camera->manager_ = this;
}

void CameraManager::UnregisterCamera(Camera* camera) {
    if (camera == nullptr || !cameras_.Contains(camera)) {
        return;
    }
    PopCamera(camera);
    cameras_.Remove(camera);
    camera->manager_ = nullptr;
    camera->Release();
}

bool CameraManager::PushCamera(Camera* camera) {
    if (camera == nullptr || !cameras_.Contains(camera)) {
        return false;
    }
    const int32_t viewport = camera->GetViewport();
    if (viewport < 0 || static_cast<uint64_t>(viewport) >= stacks_.Count()) {
        return false;
    }
    ViewportStack* stack = stacks_[static_cast<uint64_t>(viewport)];
    return stack != nullptr && stack->cameras.PushBack(camera);
}

void CameraManager::PopCamera(Camera* camera) {
    if (camera == nullptr) {
        return;
    }
    const int32_t viewport = camera->GetViewport();
    if (viewport < 0 || static_cast<uint64_t>(viewport) >= stacks_.Count()) {
        return;
    }
    if (ViewportStack* stack = stacks_[static_cast<uint64_t>(viewport)]; stack != nullptr) {
        stack->cameras.Remove(camera);
    }
}

bool CameraManager::Forwards(const Camera* camera) const {
    const int32_t viewport = camera->GetViewport();
    return sink_ != nullptr && viewport >= 0 && viewport < kForwardingViewports &&
           GetTopCamera(viewport) == camera && (activeMask_ & (1u << viewport)) != 0;
}

void CameraManager::ForwardViewMatrix(const Camera* camera) {
    if (Forwards(camera)) {
        sink_->SetViewMatrix(camera->GetViewport(), camera->GetViewMatrix());
    }
}

void CameraManager::ForwardPerspective(const Camera* camera) {
    if (Forwards(camera)) {
        const CameraPerspective& p = camera->GetPerspective();
        sink_->SetPerspective(camera->GetViewport(), p.fovy, p.aspect, p.nearClip, p.farClip);
    }
}

void CameraManager::ForwardTarget(const Camera* camera) {
    if (Forwards(camera)) {
        sink_->SetTargetPosition(camera->GetViewport(), camera->GetTargetPosition());
    }
}

// ---------------------------------------------------------------------------------------

void Camera::SetViewMatrix(const qel::math::Matrix44& matrix) {
    viewMatrix_ = matrix;
    if (manager_ != nullptr) {
        manager_->ForwardViewMatrix(this);
    }
}

void Camera::SetPerspective(float fovy, float aspect, float nearClip, float farClip) {
    perspective_ = {fovy, aspect, nearClip, farClip};
    if (manager_ != nullptr) {
        manager_->ForwardPerspective(this);
    }
}

void Camera::SetTargetPosition(const qel::math::Vector4& position) {
    target_ = position;
    if (manager_ != nullptr) {
        manager_->ForwardTarget(this);
    }
}

}  // namespace rk::game

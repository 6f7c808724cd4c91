#include "engine/framework/game/render_texture_free_camera_manager.h"

#include "engine/core/memory/global_allocator.h"
#include "engine/framework/game/camera/camera.h"
#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_service_class.h"
#include "engine/framework/game/rk_free_camera.h"

namespace rk::game {
namespace {

GameService* MakeManager(qel::fnd::IAllocator* allocator) {
    return new (allocator) RenderTextureFreeCameraManager(allocator);
}
const GameServiceClass kManagerClass{"RenderTextureFreeCameraManager", &MakeManager};

}  // namespace

RenderTextureFreeCameraBinding::~RenderTextureFreeCameraBinding() { Stop(); }

void RenderTextureFreeCameraBinding::Bind(GameObjectHandle object, RKFreeCamera* camera, FreeCameraWindow* window) {
    Stop();
    object_ = object;
    camera_ = camera;
    if (camera_ != nullptr) camera_->AddRef();
    window_ = window;
}

void RenderTextureFreeCameraBinding::StopCamera() {
    if (camera_ == nullptr) return;
    RKFreeCamera* camera = camera_;
    camera_ = nullptr;
    if (camera->IsActive()) camera->Destroy();
    camera->Release();
}

void RenderTextureFreeCameraBinding::Stop() {
    FreeCameraWindow* window = window_;
    window_ = nullptr;
    if (window != nullptr) window->Close();
    StopCamera();
    object_ = GameObjectHandle();
}

void RenderTextureFreeCameraBinding::OnWindowClosed() {
    window_ = nullptr;
    object_ = GameObjectHandle();
    StopCamera();
}

void RenderTextureFreeCameraBinding::PostUpdate(GameManager* /*manager*/, const StepTiming& /*timing*/) {
    GameObject* object = object_.Get();
    if (object == nullptr || camera_ == nullptr || !camera_->IsActive() || writer_ == nullptr) return;
    writer_->WriteRenderTextureView(object, *camera_->GetCamera());
}

const ClassNode RenderTextureFreeCameraManager::kClassNode{&GameService::kClassNode};
const GameServiceClass* RenderTextureFreeCameraManager::GetStaticClass() { return &kManagerClass; }
const void* RenderTextureFreeCameraManager::GetClass() const { return &kClassNode; }

RenderTextureFreeCameraManager::RenderTextureFreeCameraManager(qel::fnd::IAllocator* allocator)
    : GameService(allocator) {
    qel::fnd::IAllocator* storage = allocator != nullptr ? allocator : fnd::GetGlobalAllocator();
    binding_ = new (storage) RenderTextureFreeCameraBinding(storage);
    binding_->AddRef();
}

RenderTextureFreeCameraManager::~RenderTextureFreeCameraManager() {
    OnRemovedFromGame();
    binding_->Release();
}

void RenderTextureFreeCameraManager::OnAddedToGame() {
    listenedManager_ = GetManager();
    if (listenedManager_ != nullptr) listenedManager_->AddUpdateListener(binding_);
}

void RenderTextureFreeCameraManager::OnRemovedFromGame() {
    binding_->Stop();
    if (listenedManager_ != nullptr) listenedManager_->RemoveUpdateListener(binding_);
    listenedManager_ = nullptr;
}

void RenderTextureFreeCameraManager::Stop() { binding_->Stop(); }

}  // namespace rk::game

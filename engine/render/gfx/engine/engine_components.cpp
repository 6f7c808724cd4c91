#include "engine/render/gfx/engine/engine_components.h"

#include <cstdio>

#include "engine/render/gfnd/graphics_context.h"
#include "engine/render/gfx/engine/engine_package_listener.h"
#include "engine/render/gfx/resource/res_texture.h"
#include "engine/render/vadrel/frame/render_manager.h"
#include "engine/render/vadrel/scene/render_scene.h"
#include "engine/render/vadrel/scene/sc_occlusion_capsule.h"
#include "engine/resource/pack/packfile.h"
#include "engine/resource/resource/resource_manager.h"

namespace rk::gfx {
namespace {

constexpr uint32_t kPendingCaptureValue = 2;

}  // namespace

void ScreenShotComponent::SetFileName(const char* fileName) {
    std::snprintf(request_.fileName, sizeof(request_.fileName), "%s", fileName != nullptr ? fileName : "");
    request_.values[kPendingCaptureValue] = 0;
}

ScreenShotRequest* ScreenShotComponent::SetCaptureFunctions(ScreenShotRequest::CaptureFunction first,
                                                            ScreenShotRequest::CaptureFunction second) {
    request_.captureFunctions[0] = first;
    request_.captureFunctions[1] = second;
    return &request_;
}

OcclusionCapsuleComponent::~OcclusionCapsuleComponent() { Stop(); }

void OcclusionCapsuleComponent::Start() {
    Stop();
    gfnd::GraphicsContext* graphics = gfnd::GraphicsContext::GetInstance();
    qel::fnd::IAllocator* allocator = GetAllocator();
    if (graphics == nullptr || allocator == nullptr) return;
    listener_ = new (allocator) EnginePackageListener(allocator, this, graphics->GetPackName(), &OnPackage);
    if (listener_ == nullptr) return;
    listener_->AddRef();
    if (fnd::ResourceManager* resources = fnd::ResourceManager::GetInstance()) {
        resources->AddListener(listener_, fnd::Packfile::GetTypeInfo());
    }
}

void OcclusionCapsuleComponent::Stop() {
    if (listener_ == nullptr) return;
    if (fnd::ResourceManager* resources = fnd::ResourceManager::GetInstance()) {
        resources->RemoveListener(listener_, fnd::Packfile::GetTypeInfo());
    }
    listener_->Release();
    listener_ = nullptr;
}

void OcclusionCapsuleComponent::OnPackage(void* owner, fnd::Packfile& package) {
    auto* component = static_cast<OcclusionCapsuleComponent*>(owner);
    auto* lookup = static_cast<gfnd::ResTexture*>(package.GetResource(gfnd::ResTexture::GetTypeInfo(), kLookupTextureName));
    if (lookup == nullptr || component->manager_ == nullptr) return;
    vadrel::RenderScene* scene = component->manager_->FindScene(nullptr);
    if (auto* capsules = scene != nullptr ? scene->Find<vadrel::SCOcclusionCapsule>() : nullptr) {
        capsules->SetLookupTexture(lookup->GetTexture());
    }
}

}  // namespace rk::gfx

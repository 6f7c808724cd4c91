#include "engine/render/gfx/engine/engine_render_resources.h"

#include "engine/render/fx/fx_parameter_set.h"
#include "engine/render/gfnd/graphics_context.h"
#include "engine/render/gfx/engine/engine_package_listener.h"
#include "engine/render/gfx/engine/renderable_group_source.h"
#include "engine/render/gfx/engine/shader_list_tables.h"
#include "engine/render/resource/item_pool.h"
#include "engine/render/resource/primitive_renderer.h"
#include "engine/render/vadrel/frame/render_manager.h"
#include "engine/render/vadrel/scene/default_scene_components.h"
#include "engine/render/vadrel/scene/render_scene.h"
#include "engine/render/vadrel/scene/sc_world.h"
#include "engine/resource/pack/packfile.h"
#include "engine/resource/resource/resource_manager.h"

namespace rk::gfx {
namespace {

// The main scene's directional light: white at intensity pi, pointing up.
constexpr vadrel::Float4 kGlobalLight[vadrel::SCGlobalLight::kParameterCount] = {
    {1.0f, 1.0f, 1.0f, 3.14f}, {0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}};

vadrel::RefCountObject* MakeWorldPool(uint32_t capacity) {
    vadrel::ItemPool* pool = vadrel::ItemPool::Create(capacity);
    if (pool != nullptr) pool->AddRef();
    return pool;
}

}  // namespace

EngineRenderResources::~EngineRenderResources() {
    ReleaseSources();
    if (primitiveRenderer_ != nullptr) primitiveRenderer_->Release();
    if (shaderLists_ != nullptr) shaderLists_->Release();
    ReleasePackageListener();
}

void EngineRenderResources::ReleasePackageListener() {
    if (packageListener_ == nullptr) return;
    if (fnd::ResourceManager* resources = fnd::ResourceManager::GetInstance()) {
        resources->RemoveListener(packageListener_, fnd::Packfile::GetTypeInfo());
    }
    packageListener_->Release();
    packageListener_ = nullptr;
}

void EngineRenderResources::Shutdown() { ReleasePackageListener(); }

void EngineRenderResources::OnEnginePackage(void* owner, fnd::Packfile& package) {
    auto* resources = static_cast<EngineRenderResources*>(owner);
    if (resources->manager_ != nullptr) BindEnginePackage(package, *resources->manager_, resources->shaderLists_);
}

void EngineRenderResources::ReleaseSources() {
    for (uint32_t i = kRenderListCount; i-- > 0;) {
        if (sources_[i] != nullptr) sources_[i]->Release();
        sources_[i] = nullptr;
    }
}

void EngineRenderResources::Setup() {
    if (manager_ != nullptr) manager_->SetRenderScale(1.0f);
    auto* tables = new ShaderListTables();
    if (tables != nullptr) tables->AddRef();
    if (shaderLists_ != nullptr) shaderLists_->Release();
    shaderLists_ = tables;

    ReleasePackageListener();
    gfnd::GraphicsContext* graphics = gfnd::GraphicsContext::GetInstance();
    qel::fnd::IAllocator* allocator = GetAllocator();
    if (graphics == nullptr || allocator == nullptr) return;
    packageListener_ = new (allocator) EnginePackageListener(allocator, this, graphics->GetPackName(), &OnEnginePackage);
    if (packageListener_ == nullptr) return;
    packageListener_->AddRef();
    if (fnd::ResourceManager* resources = fnd::ResourceManager::GetInstance()) {
        resources->AddListener(packageListener_, fnd::Packfile::GetTypeInfo());
    }
}

void EngineRenderResources::SetupDefaults(vadrel::FxParameterSet* fx) {
    if (manager_ == nullptr) return;
    if (fx != nullptr) {
        if (auto* shadow = fx->Find<vadrel::FxShadowMapParameter>()) shadow->enabled = true;
        vadrel::WriteFxParameterBlock(fx->Find<vadrel::FxShadowMapParameter>(), vadrel::FxShadowMapParameter{});
        vadrel::WriteFxParameterBlock(fx->Find<vadrel::FxColorContrastParameter>(), vadrel::FxColorContrastParameter{});
    }
    if (vadrel::RenderScene* scene = manager_->FindScene(nullptr)) {
        if (auto* world = scene->Find<vadrel::SCWorld>()) {
            (void)world->CreateItemPools(kWorldPoolCount, kWorldPoolCapacities, &MakeWorldPool);
        }
        if (auto* light = scene->Find<vadrel::SCGlobalLight>()) light->SetLightParameters(kGlobalLight);
    }
    if (primitiveRenderer_ != nullptr) primitiveRenderer_->Release();
    primitiveRenderer_ = new vadrel::PrimitiveRenderer(manager_->GetRenderingDevice());
    if (primitiveRenderer_ != nullptr) primitiveRenderer_->AddRef();

    gfnd::GraphicsContext* graphics = gfnd::GraphicsContext::GetInstance();
    if (graphics == nullptr) return;
    (void)graphics->SetRenderListCount(kRenderListCount);
    ReleaseSources();
    for (uint32_t i = 0; i < kRenderListCount; ++i) {
        gfnd::RenderableGroup* list = graphics->GetRenderList(i);
        if (list == nullptr) continue;
        sources_[i] = new RenderableGroupSource(list);
        if (sources_[i] == nullptr) continue;
        sources_[i]->AddRef();
        (void)manager_->AddRenderable(sources_[i], static_cast<int32_t>(i), nullptr);
    }
}

}  // namespace rk::gfx

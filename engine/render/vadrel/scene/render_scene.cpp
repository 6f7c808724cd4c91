#include "engine/render/vadrel/scene/render_scene.h"

#include "engine/render/base/name_symbol_table.h"
#include "engine/render/vadrel/scene/default_scene_components.h"
#include "engine/render/vadrel/scene/post_effect_binder.h"
#include "engine/render/vadrel/scene/sc_atmosphere.h"
#include "engine/render/vadrel/scene/sc_occlusion_capsule.h"
#include "engine/render/vadrel/scene/sc_post_effect_resource.h"
#include "engine/render/vadrel/scene/sc_renderable.h"
#include "engine/render/vadrel/scene/sc_wind_compute.h"
#include "engine/render/vadrel/scene/sc_world.h"

namespace rk::vadrel {
namespace {

const NameSymbol kMainSceneName("MainScene");

template <class Component>
void AddNew(RenderScene& scene) {
    auto* component = new Component();
    if (component != nullptr) scene.AddComponent(component);
}

}  // namespace

NameSymbolEntry* MainSceneName() { return kMainSceneName.GetEntry(); }

RenderScene::RenderScene(const char* name, RenderManagerBase* manager)
    : name_(name != nullptr ? NameSymbolTable::Intern(name) : NameSymbolTable::Intern("MainScene")),
      manager_(manager) {}

RenderScene::~RenderScene() {
    if (name_ != nullptr) name_->Release();
    for (SceneViewHook* hook : hooks_) hook->Release();
    for (PostEffectParameterBinder* binder : binders_) binder->Release();
    for (SceneComponent* component : components_) component->Release();
}

void RenderScene::Initialize(const SceneComponentContext& context) {
    context_ = context;
    CreateComponents();
    initialized_ = true;
    // A component may add a hook or another component while it initialises.
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->Initialize(context_);
}

void RenderScene::AddComponent(SceneComponent* component) {
    if (component == nullptr) return;
    component->AddRef();
    components_.push_back(component);
    component->SetScene(this);
    if (initialized_) component->Initialize(context_);
}

SceneComponent* RenderScene::FindSceneComponent(uint32_t typeId) const {
    for (SceneComponent* component : components_) {
        if (component->GetTypeId() == typeId) return component;
    }
    return nullptr;
}

void RenderScene::Update(const SceneUpdate& update) {
    for (SceneComponent* component : components_) {
        if ((component->GetFlags() & SceneComponent::kWantsUpdate) != 0) component->Update(update);
    }
}

void RenderScene::UpdateScene(const SceneUpdate& update) {
    if (initialized_) Update(update);
}

void RenderScene::NotifyViewAttached(const char* viewName) {
    for (SceneComponent* component : components_) component->OnViewAttached(viewName);
}

void RenderScene::NotifyViewDetached(const char* viewName) {
    for (SceneComponent* component : components_) component->OnViewDetached(viewName);
}

void RenderScene::AddPostEffectBinder(PostEffectParameterBinder* binder) {
    if (binder == nullptr) return;
    binder->AddRef();
    binders_.push_back(binder);
}

void RenderScene::AddHook(SceneViewHook* hook) {
    if (hook == nullptr) return;
    hook->AddRef();
    hooks_.push_back(hook);
}

void RegisterViewHook(SceneComponent& component) {
    RenderScene* scene = component.GetScene();
    if (scene == nullptr) return;
    auto* hook = new SceneViewHook(&component);
    if (hook != nullptr) scene->AddHook(hook);
}

void DefaultRenderScene::CreateComponents() {
    AddNew<SCRenderable>(*this);
    AddNew<SCDebugPrimitive>(*this);
    AddNew<SCWorld>(*this);
    AddNew<SCGlobalLight>(*this);
    AddNew<SCLocalLight>(*this);
    AddNew<SCLightField>(*this);
    AddNew<SCIBL>(*this);
    AddNew<SCOcclusionCapsule>(*this);
    AddNew<SCPostEffectVolume>(*this);
    AddNew<SCDecal>(*this);
    AddNew<SCColorGradingLUT>(*this);
    AddNew<SCPostEffectResource>(*this);
    AddNew<SCAtmosphere>(*this);
    AddNew<SCDensity>(*this);
    AddNew<SCAtmosphericFog>(*this);
    AddNew<SCEnvironment>(*this);
    AddNew<SCTerrain>(*this);
    AddNew<SCWindCompute>(*this);
    AddNew<SCInteractionCompute>(*this);
}

}  // namespace rk::vadrel

#include "engine/render/gfx/engine/engine_component_host.h"

namespace rk::gfx {

EngineComponentHost::~EngineComponentHost() { ReleaseAll(); }

void EngineComponentHost::AddComponent(EngineComponent* component) {
    if (component == nullptr) {
        return;
    }
    component->AddRef();
    components_.push_back(component);
    if (active_) {
        component->Start();
    }
}

void EngineComponentHost::StartComponents() {
    Setup();
    active_ = true;
    // Index-based: a component's Start may add another, which then starts at once.
    const size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
        components_[i]->Start();
    }
}

void EngineComponentHost::ReleaseComponents() {
    for (EngineComponent* component : components_) {
        component->Stop();
    }
    ReleaseAll();
    Shutdown();
    active_ = false;
}

EngineComponent* EngineComponentHost::FindComponent(uint32_t typeId) const {
    for (EngineComponent* component : components_) {
        if (component->GetTypeId() == typeId) {
            return component;
        }
    }
    return nullptr;
}

void EngineComponentHost::Update(float deltaTime) {
    for (EngineComponent* component : components_) {
        if ((component->GetFlags() & EngineComponent::kUpdateFlag) != 0) {
            component->Update(deltaTime);
        }
    }
}

void EngineComponentHost::ReleaseAll() {
    while (!components_.empty()) {
        EngineComponent* last = components_.back();
        components_.pop_back();
        last->Release();
    }
}

}  // namespace rk::gfx

#include "engine/render/vadrel/scene/default_scene_components.h"

namespace rk::vadrel {

void SCGlobalLight::Initialize(const SceneComponentContext& context) {
    (void)context;
    RegisterViewHook(*this);
}

void SCGlobalLight::GetLightParameters(Float4 (&out)[kParameterCount]) const {
    for (uint32_t i = 0; i < kParameterCount; ++i) out[i] = parameters_[i];
}

void SCGlobalLight::SetLightParameters(const Float4 (&parameters)[kParameterCount]) {
    for (uint32_t i = 0; i < kParameterCount; ++i) parameters_[i] = parameters[i];
}

void SCGlobalLight::SetDirectionAndColor(const Float4& direction, const Float4& color) {
    parameters_[kColor] = {color.x, color.y, color.z, 0.0f};
    parameters_[kSecond] = {};
    parameters_[kDirection] = {direction.x, direction.y, direction.z, 0.0f};
    parameters_[kFourth] = {};
}

void SCLocalLight::Initialize(const SceneComponentContext& context) {
    (void)context;
    RegisterViewHook(*this);
}

void SCLightField::Initialize(const SceneComponentContext& context) {
    (void)context;
    RegisterViewHook(*this);
}

void SCLightField::Update(const SceneUpdate& update) {
    (void)update;
    ++updates_;
}

void SCIBL::Initialize(const SceneComponentContext& context) {
    (void)context;
    RegisterViewHook(*this);
}

void SCDecal::AddDecal(const Decal& decal) {
    decals_.push_back(decal);
    for (IRenderResource* texture : decals_.back().textures) {
        if (texture != nullptr) texture->AddRef();
    }
}

void SCDecal::ClearDecals() {
    for (Decal& decal : decals_) {
        for (IRenderResource* texture : decal.textures) {
            if (texture != nullptr) texture->Release();
        }
    }
    decals_.clear();
}

SCColorGradingLUT::~SCColorGradingLUT() {
    for (uint32_t slot = kSlotCount; slot-- > 0;) {
        if (textures_[slot] != nullptr) textures_[slot]->Release();
    }
}

void SCColorGradingLUT::SetLUT(IRenderResource* texture, uint32_t slot) {
    if (slot >= kSlotCount) return;
    if (texture != nullptr) texture->AddRef();
    if (textures_[slot] != nullptr) textures_[slot]->Release();
    textures_[slot] = texture;
}

SCTerrain::~SCTerrain() {
    for (RefCountObject* layer : layers_) {
        if (layer != nullptr) layer->Release();
    }
}

}  // namespace rk::vadrel

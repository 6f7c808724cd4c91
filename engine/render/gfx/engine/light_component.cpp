#include "engine/render/gfx/engine/light_component.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/render/vadrel/frame/render_manager_base.h"
#include "engine/render/vadrel/scene/default_scene_components.h"
#include "engine/render/vadrel/scene/render_scene.h"

namespace rk::gfx {
namespace {

constexpr float kLightMinCosine = 0.01f;
constexpr float kLightMinConeSpan = 0.01f;
// A light without a range reaches as far as its brightest channel carries: 2500 / pi.
constexpr float kLightRangePerIntensity = 795.7747f;

void LightCopy3(const float* from, float* to) { std::copy(from, from + 3, to); }

}  // namespace

void ConvertLocalLight(const LightRecord& light, vadrel::LocalLightRecord& entry) {
    using L = LocalLightLayout;
    float* v = entry.values;
    LightCopy3(light.color, v + L::kColor);
    LightCopy3(light.position, v + L::kPosition);
    LightCopy3(light.direction, v + L::kDirection);
    if (light.kind == LightRecord::kSpot) {
        const float start = std::max(std::cos(light.b), kLightMinCosine);
        v[L::kConeStart] = start;
        v[L::kConeScale] = 1.0f / std::max(std::max(std::cos(light.a), kLightMinCosine) - start, kLightMinConeSpan);
        v[L::kRadius] = light.c;
        v[L::kTrailing] = 0.0f;
    } else if (light.kind == LightRecord::kPoint) {
        v[L::kConeStart] = 0.0f;
        v[L::kConeScale] = 0.0f;
        v[L::kRadius] = light.b;
        v[L::kTrailing] = light.a;
    }
    v[L::kLastWord] = 0.0f;
    const float radius = v[L::kRadius];
    v[L::kRadius] = radius > 0.0f ? radius * radius
                                  : std::max({light.color[0], light.color[1], light.color[2]}) * kLightRangePerIntensity;
}

LightComponent::LightComponent(qel::fnd::IAllocator* allocator, vadrel::RenderManagerBase* manager) noexcept
    : EngineComponent(allocator), manager_(manager) {
    receivers_.reserve(kReservedReceivers);
}

void LightComponent::AddReceiver(LightReceiver* receiver) {
    if (receiver != nullptr) receivers_.push_back(receiver);
}

bool LightComponent::ApplyDirectionalLight(const LightRecord& light, const char* scene) {
    if (light.kind != LightRecord::kDirectional || manager_ == nullptr) return false;
    vadrel::RenderScene* found = manager_->FindScene(scene);
    auto* global = found != nullptr ? found->Find<vadrel::SCGlobalLight>() : nullptr;
    if (global == nullptr) return false;
    const vadrel::Float4 block[vadrel::SCGlobalLight::kParameterCount] = {
        {light.color[0], light.color[1], light.color[2], 0.0f},
        {},
        {light.position[0], light.position[1], light.position[2], 0.0f},
        {},
    };
    global->SetLightParameters(block);
    for (LightReceiver* receiver : receivers_) receiver->OnLightChanged(light, LightReceiver::kGlobalLight, scene);
    return true;
}

bool LightComponent::GetDirectionalLight(LightRecord* out, const char* scene) const {
    if (out == nullptr || manager_ == nullptr) return false;
    vadrel::RenderScene* found = manager_->FindScene(scene);
    auto* global = found != nullptr ? found->Find<vadrel::SCGlobalLight>() : nullptr;
    if (global == nullptr) return false;
    vadrel::Float4 block[vadrel::SCGlobalLight::kParameterCount];
    global->GetLightParameters(block);
    out->kind = LightRecord::kDirectional;
    const vadrel::Float4& color = block[vadrel::SCGlobalLight::kColor];
    const vadrel::Float4& direction = block[vadrel::SCGlobalLight::kDirection];
    const float colorValues[3] = {color.x, color.y, color.z};
    const float directionValues[3] = {direction.x, direction.y, direction.z};
    LightCopy3(colorValues, out->color);
    LightCopy3(directionValues, out->position);
    return true;
}

bool LightComponent::ApplyLocalLight(const char* name, const LightRecord& light, const char* scene) {
    if (manager_ == nullptr || name == nullptr) return false;
    vadrel::RenderScene* found = manager_->FindScene(scene);
    auto* lights = found != nullptr ? found->Find<vadrel::SCLocalLight>() : nullptr;
    vadrel::LocalLightRecord* entry = lights != nullptr ? lights->FindLight(name) : nullptr;
    if (entry == nullptr) return false;
    ConvertLocalLight(light, *entry);
    return true;
}

void LightComponent::NotifyLocalLightsChanged(const char* scene) {
    // The scene's local lights are read afresh by every view: nothing to refresh there.
    for (LightReceiver* receiver : receivers_) receiver->OnLocalLightsChanged(scene);
}

}  // namespace rk::gfx

#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/gfx/engine/engine_component.h"
#include "engine/render/vadrel/frame/render_job_base.h"

namespace rk::vadrel {
class RenderManagerBase;
struct LocalLightRecord;
}  // namespace rk::vadrel

namespace rk::gfx {

// A light as the scene editor hands it over.
struct LightRecord {
    enum Kind : uint32_t { kDirectional = 0, kPoint = 1, kSpot = 2 };

    uint32_t kind = kDirectional;
    float color[3] = {};
    float position[3] = {};  // a directional light's direction
    float direction[3] = {};  // spot
    // Point: a the second radius value, b the range. Spot: a inner and b outer angle
    // (radians), c the range.
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
};

// Told when the component changes a scene's lights.
class LightReceiver {
public:
    static constexpr uint32_t kGlobalLight = 0xFFFFFFFFu;

    virtual ~LightReceiver() = default;
    virtual void OnLightChanged(const LightRecord& light, uint32_t index, const char* scene) = 0;
    virtual void OnLocalLightsChanged(const char* scene) = 0;
};

// Where the local light entry keeps what the conversion writes (float indices of the
// sixteen): the component reads the centre (4-6) and the range (7); the cone and the last
// word (11-13) decide whether the lighting treats it as an area light.
struct LocalLightLayout {
    static constexpr uint32_t kColor = 0;
    static constexpr uint32_t kTrailing = 3;
    static constexpr uint32_t kPosition = 4;
    static constexpr uint32_t kRadius = 7;
    static constexpr uint32_t kDirection = 8;
    static constexpr uint32_t kLastWord = 11;
    static constexpr uint32_t kConeStart = 12;
    static constexpr uint32_t kConeScale = 13;
};

// Turns an edited light into a local light entry (kinds other than point and spot keep the
// entry's cone, radius and trailing values).
void ConvertLocalLight(const LightRecord& light, vadrel::LocalLightRecord& entry);

// Applies edited lights to a scene's global light and named local lights, and tells its
// receivers. Scenes are named; null stands for the main scene.
class LightComponent final : public EngineComponent {
public:
    static constexpr const char* kName = "LightComponent";
    static constexpr uint32_t kTypeId = vadrel::ClassNameHash("LightComponent");
    static constexpr uint32_t kReservedReceivers = 8;

    LightComponent(qel::fnd::IAllocator* allocator, vadrel::RenderManagerBase* manager) noexcept;

    void Start() override {}
    void Stop() override {}
    uint32_t GetTypeId() const override { return kTypeId; }
    const char* GetName() const override { return kName; }

    // Not owned; told in the order added.
    void AddReceiver(LightReceiver* receiver);
    // Directional lights only; false for another kind or a scene without its global light.
    bool ApplyDirectionalLight(const LightRecord& light, const char* scene);
    bool GetDirectionalLight(LightRecord* out, const char* scene) const;
    // False when the scene, its local lights or the named light is missing.
    bool ApplyLocalLight(const char* name, const LightRecord& light, const char* scene);
    void NotifyLocalLightsChanged(const char* scene);

private:
    vadrel::RenderManagerBase* manager_;
    std::vector<LightReceiver*> receivers_;
};

}  // namespace rk::gfx

#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/base/render_resource.h"
#include "engine/render/vadrel/scene/scene_component.h"

namespace rk::vadrel {

struct Float4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
    bool operator==(const Float4&) const = default;
};

// The atmosphere's textures and lighting values, written by the sky and cloud jobs and the
// render integration, read by the same jobs and the post effects.
class SCAtmosphere final : public NamedSceneComponent<SCAtmosphere> {
public:
    static constexpr const char* kTypeName = "SCAtmosphere";
    static constexpr uint32_t kSkyCoefficientCount = 9;
    static constexpr uint32_t kWeatherSlots = 2;
    static constexpr uint32_t kListenerReserve = 8;

    enum Slot : uint32_t {
        kSunIrradiance,
        kCloud,
        kCloud2,
        kCloud3,
        kTransmittance,
        kScattering,
        kSkyLightingBuffer,
        kNoiseLowFrequency,
        kNoiseHighFrequency,
        kNoiseCurl,
        kDefaultWeather,
        kWeather0,
        kWeather1,
        kMoon,
        kSlotCount,
    };

    ~SCAtmosphere() override;
    void Initialize(const SceneComponentContext& context) override;

    // Reference taken on the new object, the old one released.
    void SetTexture(Slot slot, IRenderResource* object);
    [[nodiscard]] IRenderResource* GetTexture(Slot slot) const { return slots_[slot]; }
    // Weather texture i when set, else the default weather texture.
    [[nodiscard]] IRenderResource* GetWeatherTexture(uint32_t i) const;

    // Copies x, y, z and writes w = 0.
    void GetDirectionA(Float4* out) const;
    void GetDirectionB(Float4* out) const;
    void SetDirectionA(const Float4& direction) { directionA_ = direction; }
    void SetDirectionB(const Float4& direction) { directionB_ = direction; }
    void GetSkyCoefficients(Float4* out) const;
    void SetSkyCoefficients(const Float4* coefficients);

    void AddListener(void* listener) { listeners_.push_back(listener); }
    // Swaps the last listener into the removed one's place.
    void RemoveListener(void* listener);
    [[nodiscard]] const std::vector<void*>& GetListeners() const { return listeners_; }

    // Flags the sky job sets, tests and clears; defaults 1, 1, 1, 0.
    uint8_t flags[4] = {1, 1, 1, 0};
    void SetFlag3(uint8_t value) { flags[3] = value; }

private:
    Float4 directionA_{0.0f, 1.0f, 0.0f, 0.0f};
    Float4 directionB_{0.0f, -1.0f, 0.0f, 0.0f};
    Float4 skyCoefficients_[kSkyCoefficientCount];
    IRenderResource* slots_[kSlotCount] = {};
    std::vector<void*> listeners_;
};

}  // namespace rk::vadrel

#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/base/render_resource.h"
#include "engine/render/gfnd/render_view_info.h"
#include "engine/render/resource/frustum.h"

namespace rk::vadrel {

class FxParameterReader;

// One light field probe as the shaders' constant block holds it.
struct alignas(16) LightFieldProbeRecord {
    uint64_t values[2];
    Matrix44 boxTransform;  // first three rows: the box's affine transform (box space to world)
    Matrix44 secondMatrix;
    IRenderResource* texture;  // counted
    uint8_t visible;
    uint8_t unused[3];
    float sortKey;  // squared camera distance, or the largest float when not visible
};
static_assert(sizeof(LightFieldProbeRecord) == 160);
static_assert(offsetof(LightFieldProbeRecord, boxTransform) == 16);
static_assert(offsetof(LightFieldProbeRecord, secondMatrix) == 80);
static_assert(offsetof(LightFieldProbeRecord, texture) == 144);
static_assert(offsetof(LightFieldProbeRecord, visible) == 152);
static_assert(offsetof(LightFieldProbeRecord, sortKey) == 156);

// A probe's texture is a 3D grid over its box (box space -1 to 1 on every axis) holding the
// first two spherical-harmonics bands of the irradiance, per colour channel. The grid is laid
// out kCoefficientCount times side by side along x: block k holds, in its red, green and blue
// channels, coefficient k, so that the irradiance for a normal n is
// c0 + c1 n.y + c2 n.z + c3 n.x. The lighting clamps each block's texture coordinate inside
// the block, so filtering never mixes coefficients.
struct LightFieldProbeTexture {
    static constexpr uint32_t kCoefficientCount = 4;

    // The texture's column of coefficient `coefficient` for grid column `column`.
    [[nodiscard]] static constexpr uint32_t TexelColumn(uint32_t gridWidth, uint32_t coefficient, uint32_t column) {
        return coefficient * gridWidth + column;
    }
};

// The light field's settings block, zeroed when the light field is made; the render
// manager hands it out by scene.
struct LightFieldSettings {
    uint8_t bytes[144] = {};
};
static_assert(sizeof(LightFieldSettings) == 144);

// The scene's light field probes and, per view, the three it lights models with: the global
// probe, then the two nearest probes the camera sees.
class SHLightField {
public:
    static constexpr uint32_t kSlotsPerView = 3;
    static constexpr uint32_t kShaderConstantBytes = 480;
    // Probe boxes span -1 to 1 on every axis of box space; visibility allows this much slack.
    static constexpr float kVisibilityTolerance = 1.0f;

    SHLightField() = default;
    SHLightField(const SHLightField&) = delete;
    SHLightField& operator=(const SHLightField&) = delete;
    ~SHLightField();

    [[nodiscard]] static LightFieldProbeRecord MakeDefaultRecord();

    // Element 0 is the global probe. Records hold a reference on their texture.
    [[nodiscard]] std::vector<LightFieldProbeRecord>& Candidates() { return candidates_; }

    void Resize(uint64_t value, uint32_t viewCount);
    // The engine's camera of each view; a null camera leaves its view's slots as they are.
    void UpdateAllViews(uint32_t count, const gfnd::RenderViewInfo* const* cameras);
    void UpdateView(uint32_t view, const gfnd::RenderViewInfo& camera);

    [[nodiscard]] const LightFieldProbeRecord* GetViewProbeRecord(uint32_t view, uint32_t slot) const;
    [[nodiscard]] IRenderResource* GetViewProbeTexture(uint32_t view, uint32_t slot) const;
    // Writes the view's 480-byte block when `out` is not null; answers its size.
    uint32_t BuildShaderConstants(void* out, uint32_t view, const FxParameterReader* fxParameters) const;

    [[nodiscard]] uint32_t GetViewCount() const { return static_cast<uint32_t>(viewObjects_.size()); }
    [[nodiscard]] uint64_t GetValue() const { return value_; }
    [[nodiscard]] LightFieldSettings& GetSettings() { return settings_; }

private:
    static void Assign(LightFieldProbeRecord& target, const LightFieldProbeRecord& source);
    [[nodiscard]] static bool IsProbeVisible(const Frustum& frustum, const Matrix44& boxTransform);

    uint64_t value_ = 0;
    LightFieldSettings settings_;
    std::vector<LightFieldProbeRecord> candidates_;
    std::vector<LightFieldProbeRecord> viewSlots_;
    std::vector<RefCountObject*> viewObjects_;  // counted, one per view
};

}  // namespace rk::vadrel

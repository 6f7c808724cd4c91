#pragma once
#include <cstdint>

#include "engine/render/base/ref_count_object.h"
#include "engine/render/base/sampler_description.h"
#include "engine/render/resource/material_draw_items.h"

namespace rk::vadrel {

namespace ImplGpu {
class ShaderObjectGpu;
}
class NameSymbolEntry;
class RenderBufferSet;
class RenderManagerBase;
struct FxShadowSettings;

// The shadow rendering types of a view's shadow record.
enum ShadowRenderingType : int32_t {
    kShadowRenderingShadowMap = 0,
    kShadowRenderingPlanarProjection = 1,
    kShadowRenderingPlanarProjectionShadowMap = 2,
    kShadowRenderingMultiShadowMap = 3,
};

// How the shadow map is sampled for a shadow filter (0 point .. 9 variance with 16 x
// anisotropy). False, leaving `out` alone, for a filter outside that range.
bool GetShadowSamplerDescription(int32_t shadowFilter, SamplerDescription* out);
bool GetShadowSamplerDescription(const FxShadowSettings& shadow, SamplerDescription* out);

// Whether a material's model keys ask for a custom transform: such materials keep their own
// vertex program in the shadow passes. The render manager's model key registry answers.
class ModelKeyLookup {
public:
    virtual ~ModelKeyLookup() = default;
    [[nodiscard]] virtual bool HasKey(const NameSymbolEntry* entryName, const char* key) const = 0;
};

// A hook that appends draw items of its own for each material of a model as the model's
// draw items are built: one group per pass the hook draws.
class DrawItemHook : public RefCountObject {
public:
    // Appends the material's items at `out` (only counts with `out` null); `counts` receives
    // what the hook took: items and indices, and the material's parameters it reads.
    virtual uint32_t AppendDrawItems(const DrawItemMaterial& material, const MaterialDrawItemOutput* out,
                                     MaterialDrawItemCounts* counts) const = 0;
};

// Gives the materials of shadow-casting models their shadow-pass draw items: one group for
// "shadowpass" and one for "shadowpass_punchthrough", drawn with the programs of the view's
// shadow rendering type.
class ShadowCasterHook final : public DrawItemHook {
public:
    // The built-in programs the hook draws with, in field order.
    enum ShaderSlot : uint32_t {
        kDepthVertex = 0,
        kDepthPixel = 1,  // kept with the others; the gathering does not use it
        kPunchThroughDepthPixel = 2,
        kPlanarVertex = 3,
        kPlanarPixel = 4,
        kPlanarShadowMapVertex = 5,
        kPlanarShadowMapPixel = 6,
        kShaderCount = 7,
    };
    // The built-in containers of the slots.
    static constexpr const char* kShaderNames[kShaderCount] = {
        "shadow_depth_vs",        "shadow_depth_ps",        "shadow_depth_punchthrough_ps",
        "planar_shadow_vs",       "planar_shadow_ps",       "planar_shadow_map_vs",
        "planar_shadow_map_ps",
    };
    static constexpr const char* kCustomTransformKey = "CustomTransform";
    // The one field of the items' render state keys the shadow passes keep: marker bit 43.
    static constexpr uint32_t kKeptKeyMarker = 43;

    explicit ShadowCasterHook(RenderManagerBase* manager);
    ~ShadowCasterHook() override;
    ShadowCasterHook(const ShadowCasterHook&) = delete;
    ShadowCasterHook& operator=(const ShadowCasterHook&) = delete;

    // Keeps `object` (one reference), takes the manager's render buffers again and loads
    // the seven programs from the manager's built-in containers; a missing container leaves
    // its slot empty. Each load replaces and releases the previous program.
    void Initialize(RefCountObject* object);

    // Appends one material's shadow items at `out` (only counts with `out` null): the
    // "shadowpass" group, then the "shadowpass_punchthrough" group in the following item
    // and index space, both reading the material's parameters written once. On return
    // `counts` holds what both groups took (items, indices) and the parameters; the result
    // is the second group's item count.
    uint32_t GatherItems(const DrawItemMaterial& material, const MaterialDrawItemOutput* out,
                         MaterialDrawItemCounts* counts) const;
    uint32_t AppendDrawItems(const DrawItemMaterial& material, const MaterialDrawItemOutput* out,
                             MaterialDrawItemCounts* counts) const override {
        return GatherItems(material, out, counts);
    }

    // The registry that marks custom-transform materials; null marks none.
    void SetKeyLookup(const ModelKeyLookup* lookup) { keys_ = lookup; }
    [[nodiscard]] ImplGpu::ShaderObjectGpu* GetShader(uint32_t slot) const {
        return slot < kShaderCount ? shaders_[slot] : nullptr;
    }
    [[nodiscard]] RefCountObject* GetInitializationObject() const { return object_; }
    [[nodiscard]] RenderBufferSet* GetRenderBuffers() const { return buffers_; }
    [[nodiscard]] const NameSymbolEntry* GetPassName(bool punchThrough) const {
        return punchThrough ? punchThroughName_ : passName_;
    }

private:
    struct ShaderPair {
        ImplGpu::ShaderObjectGpu* vertex;
        ImplGpu::ShaderObjectGpu* pixel;
    };
    [[nodiscard]] bool IsCustomTransform(const DrawItemMaterial& material) const;
    [[nodiscard]] int32_t ViewRenderingType() const;
    [[nodiscard]] ShaderPair PairFor(int32_t renderingType, bool punchThrough) const;
    void BuildGroup(const DrawItemMaterial& material, const MaterialDrawItemOutput* out, bool punchThrough,
                    bool customTransform, MaterialDrawItemCounts* counts) const;

    RefCountObject* object_ = nullptr;
    RenderManagerBase* manager_;
    RenderBufferSet* buffers_ = nullptr;
    ImplGpu::ShaderObjectGpu* shaders_[kShaderCount] = {};
    const ModelKeyLookup* keys_ = nullptr;
    // The pass names the items carry, held while the hook lives.
    NameSymbolEntry* passName_;
    NameSymbolEntry* punchThroughName_;
};

}  // namespace rk::vadrel

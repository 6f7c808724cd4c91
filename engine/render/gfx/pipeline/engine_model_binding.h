#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/render/base/binding_key_table.h"
#include "engine/render/base/parameter_value_set.h"
#include "engine/render/resource/mesh_resource.h"
#include "engine/render/resource/model_instance.h"
#include "engine/render/resource/model_instance_renderer.h"
#include "engine/render/resource/rendering_pass_gatherer.h"

namespace platform::gpu {
class InputLayout;
class Shader;
}  // namespace platform::gpu

namespace rk::vadrel {
class RenderManagerBase;
namespace ImplGpu {
class InputLayoutGpu;
class ShaderObjectGpu;
}  // namespace ImplGpu
}  // namespace rk::vadrel

namespace rk::gfx {

// Whether an interned pass name (the address of its name entry; 0: none) reads `text`.
[[nodiscard]] bool IsEnginePassNamed(uint64_t passName, const char* text);

// What an engine model's draw is drawn with: the G-buffer fill of its surface, or the depth
// of a shadow caster.
enum class EngineDrawProgram : uint32_t { kNone, kGBufferFill, kShadowCaster };

// The surface values the engine's model programs read of a material, by parameter name.
inline constexpr uint32_t kEngineSurfaceValueCount = 3;
inline constexpr const char* kEngineSurfaceValueNames[kEngineSurfaceValueCount] = {"diffuse_color", "emissive_color",
                                                                                   "pbr_param"};

// One material draw item of the model as the engine draws it: its programs and the
// surface values of its material as the model was built (the items themselves do not
// outlive the build). An instance's material slot carries its own current copy of those
// values, which animations change; the draw reads the slot's where it has them.
struct EngineDrawProgramEntry {
    EngineDrawProgram program = EngineDrawProgram::kNone;
    // The instance's material slot of the item's material.
    uint32_t materialSlot = 0;
    // The surface values' interned names, as the slots list them (borrowed from the
    // binding; null: the slots carry none).
    const vadrel::NameSymbolEntry* const* surfaceNames = nullptr;
    vadrel::ImplGpu::ShaderObjectGpu* vertex = nullptr;  // counted
    vadrel::ImplGpu::ShaderObjectGpu* pixel = nullptr;   // counted; null writes depth only
    float baseColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float emission[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // Reflectance, roughness, cavity, metallic.
    float surface[4] = {0.04f, 0.6f, 1.0f, 0.0f};
    float alphaThreshold = 0.0f;
    // A punch-through caster's texture, whose alpha below the threshold lets the light
    // through: its material's base ("diffuse") texture, as the material holds it or, by its
    // name, among the renderer's shared textures (counted; null: nothing is cut).
    vadrel::IRenderResource* alphaTexture = nullptr;
    // Per value slot of the key: the input layout of that geometry's vertex format for
    // the vertex program (counted; null where the geometry has no format).
    std::vector<vadrel::ImplGpu::InputLayoutGpu*> layouts;
    // The material's own items also draw the surfaces of the transparent passes: lit
    // directly and blended by the base colour's alpha, with layouts of their own (all
    // counted; null where the programs are missing).
    vadrel::ImplGpu::ShaderObjectGpu* transparentVertex = nullptr;
    vadrel::ImplGpu::ShaderObjectGpu* transparentPixel = nullptr;
    std::vector<vadrel::ImplGpu::InputLayoutGpu*> transparentLayouts;
    // A skinned model's fill: the vertex program that moves the vertices by the instance's
    // node palette (counted; null for a model of fewer than two nodes), and per value slot
    // whether that geometry carries blend weights and indices, so that its layout is made
    // for the skinned program and its draw binds the palette. A caster that writes the
    // shadow map's depth only has the same in the skinned depth program, so that its shadow
    // is posed as its surface is; so do the punch-through casters, which also read their
    // texture coordinates, and the planar casters.
    vadrel::ImplGpu::ShaderObjectGpu* skinnedVertex = nullptr;
    std::vector<uint8_t> skinnedSlots;
    // The same for the transparent passes' program and its layouts.
    vadrel::ImplGpu::ShaderObjectGpu* transparentSkinnedVertex = nullptr;
    std::vector<uint8_t> transparentSkinnedSlots;
};

// The values a gathered draw carries to the engine's cell drawer: which instance it is of
// and the entry it draws with. The tag tells them from another binding's values.
struct EngineDrawValues {
    static constexpr uint64_t kTag = 0x534C415657415244ull;  // "DRAWVALS"
    uint64_t tag = kTag;
    const vadrel::ModelInstance* instance = nullptr;
    const EngineDrawProgramEntry* entry = nullptr;
    platform::gpu::InputLayout* layout = nullptr;
    platform::gpu::InputLayout* transparentLayout = nullptr;
    // Whether shadows fall on the surface: the model's shadow-receive switch (on while
    // no instance has stored one).
    bool receivesShadows = true;
    // The fill of a skinned geometry: drawn with the entry's skinned vertex program and the
    // instance's node palette.
    bool skinned = false;
    bool transparentSkinned = false;
};

// The surface values a draw uses: base colour, emission, then reflectance, roughness,
// cavity and metallic.
struct EngineSurfaceValues {
    float baseColour[4];
    float emission[4];
    float surface[4];
};

// The draw's surface values as they stand now: those the instance's material slot holds
// (where an animation has changed them), each value the slot lacks from the entry's copy.
[[nodiscard]] EngineSurfaceValues ReadEngineSurfaceValues(const EngineDrawValues& values);

// The binding object of an engine model's data: its material map (one entry per material
// of the first level, from which each instance makes its material slots) and the binding
// of its draws, made from the model's binding key table. Each key is one material draw
// item; its draws in the opaque and punch-through passes use the engine's G-buffer fill
// program, its draws in the transparent passes the engine's transparent program, its
// shadow-pass draws the caster program the item names. The fill and the transparent program
// of a model of two or more nodes move each geometry that carries blend weights and indices
// by the instance's nodes; so do the programs of its shadow casters. Each
// instance's material slots carry, after the inputs every slot has, the surface values of
// their material, so that what animates them is what is drawn.
class EngineModelBinding final : public vadrel::MaterialMap, public vadrel::ModelBinding {
public:
    // The built-in containers of the G-buffer fill.
    static constexpr const char* kGBufferVertexProgram = "model_gbuffer_vs";
    static constexpr const char* kGBufferPixelProgram = "model_gbuffer_ps";
    static constexpr const char* kGBufferSkinnedVertexProgram = "model_gbuffer_skinned_vs";
    // The built-in containers of a transparent surface.
    static constexpr const char* kTransparentVertexProgram = "model_transparent_vs";
    static constexpr const char* kTransparentPixelProgram = "model_transparent_ps";
    static constexpr const char* kTransparentSkinnedVertexProgram = "model_transparent_skinned_vs";
    // The shadow map's depth program of a caster, and its build for a skinned caster.
    static constexpr const char* kShadowDepthVertexProgram = "shadow_depth_vs";
    static constexpr const char* kShadowDepthSkinnedVertexProgram = "shadow_depth_skinned_vs";
    // Each caster vertex program with its skinned build: depth, planar, planar with the map.
    static constexpr std::pair<const char*, const char*> kSkinnedCasterPrograms[] = {
        {kShadowDepthVertexProgram, kShadowDepthSkinnedVertexProgram},
        {"planar_shadow_vs", "planar_shadow_skinned_vs"},
        {"planar_shadow_map_vs", "planar_shadow_map_skinned_vs"},
    };
    // The material slot whose texture a punch-through caster is cut by.
    static constexpr const char* kPunchThroughTextureSlot = "diffuse";
    static constexpr const char* kShadowPassName = "shadowpass";
    static constexpr const char* kShadowPunchThroughPassName = "shadowpass_punchthrough";
    static constexpr float kPunchThroughAlphaThreshold = 0.5f;

    // The map and the entries of `table`'s keys, whose records are the material draw items of
    // `description`; programs and layouts come from the manager (null: none, every draw
    // binds nothing).
    EngineModelBinding(const vadrel::BindingKeyTable& table, const vadrel::ModelInstanceDescription& description,
                       vadrel::RenderManagerBase* manager);
    ~EngineModelBinding() override;
    EngineModelBinding(const EngineModelBinding&) = delete;
    EngineModelBinding& operator=(const EngineModelBinding&) = delete;

    // A binding of the item's draw from the culling context's scratch memory, carrying the
    // context's instance and the handle's entry; the built-in empty binding for a handle the
    // table never gave or a scratch allocation that failed.
    void Bind(vadrel::GatherCullingContext& context, uint32_t handle, vadrel::GatherDrawItem& item) override;

    // One slot per material, each with its own values of the slot layout (its material's
    // own values, textures and sampling where the material has them, its textures found as
    // the punch-through caster's is) followed by its material's surface values.
    [[nodiscard]] vadrel::MaterialSlotSet* MakeSlots(vadrel::ModelInstance& instance) override;

    [[nodiscard]] uint32_t GetEntryCount() const { return static_cast<uint32_t>(entries_.size()); }
    [[nodiscard]] const EngineDrawProgramEntry& GetEntry(uint32_t i) const { return entries_[i]; }

private:
    // The renderer's shared textures, where the textures a material names only are found:
    // looked up in the manager's registry as it stands at each look-up, as the registry is
    // made again with the render buffers. The manager outlives what it builds.
    class SharedTextures final : public vadrel::IObjectResolver {
    public:
        explicit SharedTextures(vadrel::RenderManagerBase* manager) : manager_(manager) {}
        vadrel::IRenderResource* Resolve(uint64_t tag, const vadrel::NameSymbolEntry* name) override;

    private:
        vadrel::RenderManagerBase* manager_;
    };

    // The layout of one material's slots: the slot layout's lists, the float4 constants
    // extended by the surface values with the material's own as their defaults.
    struct SlotLayout {
        EngineSurfaceValues values{};
        std::vector<vadrel::NameSymbolEntry*> constantNames;
        std::vector<vadrel::Float4ArraySlot> constantDefaults;
        vadrel::NameSymbolEntry* const* names[vadrel::kParameterKindCount] = {};
        const void* defaults[vadrel::kParameterKindCount] = {};
        uint32_t counts[vadrel::kParameterKindCount] = {};
        vadrel::ParameterLayout layout{};
    };
    // Made once, from the slot layout the first instance stored.
    void MakeSlotLayouts();

    void FillEntry(EngineDrawProgramEntry& entry, const vadrel::BindingKeyTable::Record& record,
                   const vadrel::ModelInstanceDescription& description, vadrel::RenderManagerBase* manager);

    SharedTextures sharedTextures_;
    std::vector<EngineDrawProgramEntry> entries_;
    // Per material of the first level its surface values, as read from it.
    std::vector<EngineSurfaceValues> materialValues_;
    vadrel::NameSymbolEntry* surfaceNames_[kEngineSurfaceValueCount] = {};  // held
    std::mutex slotLayoutLock_;
    bool slotLayoutsMade_ = false;
    std::vector<std::unique_ptr<SlotLayout>> slotLayouts_;
};

// Makes the binding objects of engine models for the manager's device.
class EngineModelBindingFactory final : public vadrel::IBindingFactory {
public:
    explicit EngineModelBindingFactory(vadrel::RenderManagerBase* manager) : manager_(manager) {}
    // The binding of the table, whose extra value is the model's instance description; null
    // without a description or a source model.
    vadrel::RefCountObject* CreateBindingFromKeyTable(const vadrel::BindingKeyTable& table, uint64_t extra,
                                                      uint32_t flags) override;

private:
    vadrel::RenderManagerBase* manager_;
};

}  // namespace rk::gfx

#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/base/render_resource.h"
#include "engine/render/vadrel/frame/fx_parameter_stack.h"
#include "engine/render/vadrel/scene/sc_atmosphere.h"
#include "engine/render/vadrel/scene/sc_ibl.h"
#include "engine/render/vadrel/scene/sc_local_light.h"
#include "engine/render/vadrel/scene/scene_component.h"

// The components of the default set whose state other layers fill and read: they keep the
// data and register their per-view hooks; the jobs that use them live elsewhere.
namespace rk::vadrel {

class SHLightField;

class DensityRenderer;
class ParameterValueSet;

class DebugPrimitiveDrawer;

// Owns the scene's debug-primitive drawer, made on attach through the render manager's
// factory with room for kShapeCapacity shapes, and keeps it in the scene's debug
// renderable group while attached.
class SCDebugPrimitive final : public NamedSceneComponent<SCDebugPrimitive> {
public:
    static constexpr const char* kTypeName = "SCDebugPrimitive";
    static constexpr uint32_t kShapeCapacity = 8192;
    static constexpr uint32_t kRenderableGroup = 5;

    ~SCDebugPrimitive() override;
    void Initialize(const SceneComponentContext& context) override;
    // Takes the drawer out of the renderable group; nothing without that component.
    void Shutdown() override;
    // Empties the drawer's lists once the frame has drawn them.
    void Reset();
    [[nodiscard]] DebugPrimitiveDrawer* GetDrawer() const { return drawer_; }

private:
    DebugPrimitiveDrawer* drawer_ = nullptr;
};

// The scene's one directional light: colour, direction and two values kept for its owner.
class SCGlobalLight final : public NamedSceneComponent<SCGlobalLight> {
public:
    static constexpr const char* kTypeName = "SCGlobalLight";
    static constexpr uint32_t kParameterCount = 4;
    enum Parameter : uint32_t { kColor, kSecond, kDirection, kFourth };

    void Initialize(const SceneComponentContext& context) override;
    void GetLightParameters(Float4 (&out)[kParameterCount]) const;
    void SetLightParameters(const Float4 (&parameters)[kParameterCount]);
    // Clears the second and fourth values and the w lanes.
    void SetDirectionAndColor(const Float4& direction, const Float4& color);

private:
    Float4 parameters_[kParameterCount];
};

// Updated every frame: the light field picks its probes per view, from the engine's camera
// of each view (the update's items).
class SCLightField final : public NamedSceneComponent<SCLightField> {
public:
    static constexpr const char* kTypeName = "SCLightField";
    static constexpr uint32_t kViewCount = 5;
    static constexpr uint32_t kProbeTextureSlots = 3;
    static constexpr const char* kConstantName = "shlightfield_default";
    static constexpr const char* kTextureNames[kProbeTextureSlots] = {"s_SHLightField0", "s_SHLightField1",
                                                                      "s_SHLightField2"};

    SCLightField();
    ~SCLightField() override;
    // Registers its hook and sizes the scene's light field for its views.
    void Initialize(const SceneComponentContext& context) override;
    void Update(const SceneUpdate& update) override;
    [[nodiscard]] uint32_t GetUpdateCount() const { return updates_; }
    [[nodiscard]] SHLightField& GetLightField() { return *lightField_; }

private:
    uint32_t updates_ = 0;
    std::unique_ptr<SHLightField> lightField_;
};

// Gives each (sub-view, pass) copy of a view's scene constants the light field's block for
// the sub-view and its three probe textures (none while the view's light field is switched
// off). The target is the copy (a transient parameter set), the view context its render view.
class LightFieldViewHook final : public SceneViewHook {
public:
    explicit LightFieldViewHook(SCLightField* component) : SceneViewHook(component) {}
    void FillViewData(void* target, void* viewContext, uint32_t viewIndex) override;
};

// Sixteen volume records; nothing reads or writes them after construction.
class SCPostEffectVolume final : public NamedSceneComponent<SCPostEffectVolume> {
public:
    static constexpr const char* kTypeName = "SCPostEffectVolume";
    static constexpr uint32_t kVolumeCount = 16;
    struct Volume {
        uint32_t lead = 0;
        float transform[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    };
    Volume volumes[kVolumeCount];
};

class SCDecal final : public NamedSceneComponent<SCDecal> {
public:
    static constexpr const char* kTypeName = "SCDecal";
    static constexpr uint32_t kTextureCount = 4;
    struct Decal {
        std::string name;
        uint32_t kind = 0;  // 0 and 1 draw in separate passes
        float transform[4][4] = {};
        uint8_t flag = 0;
        IRenderResource* textures[kTextureCount] = {};
        uint32_t blendMode = 0;  // 0 replaces the surface, 1 blends by the decal's alpha
    };

    ~SCDecal() override { ClearDecals(); }
    // Takes a reference on each texture of the record.
    void AddDecal(const Decal& decal);
    [[nodiscard]] Decal* GetDecal(uint32_t i) { return i < decals_.size() ? &decals_[i] : nullptr; }
    [[nodiscard]] uint32_t GetDecalCount() const { return static_cast<uint32_t>(decals_.size()); }
    void ClearDecals();
    [[nodiscard]] void* GetDecalSource() const { return source_; }
    void SetDecalSource(void* source) { source_ = source; }
    void ClearDecalSource() { source_ = nullptr; }
    float scale = 1.0f;

private:
    void* source_ = nullptr;
    std::vector<Decal> decals_;
};

// Colour-grading look-up textures in eight slots. Attached to a scene, it puts a binder in
// the scene's post-effect binder list that binds the tables the view's colour-contrast
// values select.
class SCColorGradingLUT final : public NamedSceneComponent<SCColorGradingLUT> {
public:
    static constexpr const char* kTypeName = "SCColorGradingLUT";
    static constexpr uint32_t kSlotCount = 8;
    // The pass's texture parameters the tables are bound to: the first (or only) table,
    // then the table blended towards.
    static constexpr uint32_t kFirstLutParameter = 13;
    static constexpr uint32_t kSecondLutParameter = 14;

    ~SCColorGradingLUT() override;
    void Initialize(const SceneComponentContext& context) override;
    // With `useLut`: below a blend ratio of 1 both selected tables, from 1 on the second
    // alone in the first parameter. An index past the last slot binds null.
    void BindSelection(ParameterValueSet& passParameters, const FxColorGradingSelection& selection) const;
    // Takes a reference on the texture and releases the slot's previous one; slots past
    // the last are ignored.
    void SetLUT(IRenderResource* texture, uint32_t slot);
    [[nodiscard]] IRenderResource* GetLUT(uint32_t slot) const { return slot < kSlotCount ? textures_[slot] : nullptr; }

private:
    IRenderResource* textures_[kSlotCount] = {};
};

// Holds the density renderer of the scene's scattered density instances, made for the
// scene's device when the scene is set up, and marks the scene's density stage in its
// binder list.
class SCDensity final : public NamedSceneComponent<SCDensity> {
public:
    static constexpr const char* kTypeName = "SCDensity";
    static constexpr uint32_t kBatchCount = 256;

    ~SCDensity() override;
    // A second set-up replaces the renderer (the old one let go).
    void Initialize(const SceneComponentContext& context) override;
    // Lets go of the renderer's resources; the renderer stays.
    void Shutdown() override;
    // The renderer's per-frame arrays, made when missing.
    virtual void AllocateFrameData();
    [[nodiscard]] DensityRenderer* GetRenderer() const { return renderer_; }
    [[nodiscard]] ImplGpu::RenderingDeviceGpu* GetDevice() const { return device_; }

private:
    DensityRenderer* renderer_ = nullptr;
    ImplGpu::RenderingDeviceGpu* device_ = nullptr;
};

class SCAtmosphericFog final : public NamedSceneComponent<SCAtmosphericFog> {
public:
    static constexpr const char* kTypeName = "SCAtmosphericFog";
    void* fogSource = nullptr;
    float scale = 1.0f;
};

// Marks the scene's environment stage in its binder list, and keeps the scene's wind
// texture (none until its owner sets one).
class SCEnvironment final : public NamedSceneComponent<SCEnvironment> {
public:
    static constexpr const char* kTypeName = "SCEnvironment";
    ~SCEnvironment() override;
    void Initialize(const SceneComponentContext& context) override;
    [[nodiscard]] IRenderResource* GetTexture() const { return texture_; }
    // Takes a reference on the texture and releases the previous one.
    void SetTexture(IRenderResource* texture);

private:
    IRenderResource* texture_ = nullptr;
};

// Terrain textures and the terrain's information record, which the render integration
// defines.
class SCTerrain final : public NamedSceneComponent<SCTerrain> {
public:
    static constexpr const char* kTypeName = "SCTerrain";
    static constexpr uint32_t kInfoWords = 12;
    static constexpr uint32_t kInfoFirstDefault = 2048;
    static constexpr uint32_t kLayerCount = 6;
    static constexpr uint32_t kTextureCount = 9;
    // The single textures the views' scene constants bind.
    static constexpr uint32_t kBaseNormalTexture = 0;
    static constexpr uint32_t kSplatTexture = 1;
    static constexpr uint32_t kDetailNormalTexture = 3;

    void Initialize(const SceneComponentContext& context) override { manager_ = context.manager; }
    [[nodiscard]] uint32_t* GetInfo() { return info_; }
    // Null for a layer past the last.
    [[nodiscard]] RefCountObject** GetLayerTextureSlot(uint32_t i) { return i < kLayerCount ? &layers_[i] : nullptr; }
    // Takes a reference on the texture and releases the slot's previous one; slots past the
    // last are ignored.
    void SetTexture(uint32_t slot, IRenderResource* texture);
    // Each adds a reference for the caller; null when the slot is empty.
    [[nodiscard]] IRenderResource* GetBaseNormalTexture() const { return Held(kBaseNormalTexture); }
    [[nodiscard]] IRenderResource* GetSplatTexture() const { return Held(kSplatTexture); }
    [[nodiscard]] IRenderResource* GetDetailNormalTexture() const { return Held(kDetailNormalTexture); }
    [[nodiscard]] RenderManagerBase* GetManager() const { return manager_; }
    ~SCTerrain() override;

private:
    [[nodiscard]] IRenderResource* Held(uint32_t slot) const;

    RenderManagerBase* manager_ = nullptr;
    uint32_t info_[kInfoWords] = {kInfoFirstDefault};
    IRenderResource* textures_[kTextureCount] = {};
    RefCountObject* layers_[kLayerCount] = {};
};

// The device and state of the scene's interaction compute pass.
class SCInteractionCompute final : public NamedSceneComponent<SCInteractionCompute> {
public:
    static constexpr const char* kTypeName = "SCInteractionCompute";
    void Initialize(const SceneComponentContext& context) override {
        device_ = context.device;
        state_ = 0;
    }
    void Shutdown() override { state_ = 0; }
    ~SCInteractionCompute() override;
    [[nodiscard]] ImplGpu::RenderingDeviceGpu* GetDevice() const { return device_; }
    [[nodiscard]] uint64_t GetState() const { return state_; }
    void SetState(uint64_t state) { state_ = state; }
    // The pass's result texture (none until the pass makes one) and its vector, which the
    // views' scene constants hand to the shaders.
    [[nodiscard]] IRenderResource* GetTexture() const { return texture_; }
    // Takes a reference on the texture and releases the previous one.
    void SetTexture(IRenderResource* texture);
    [[nodiscard]] const Float4& GetVector() const { return vector_; }
    void SetVector(const Float4& vector) { vector_ = vector; }

private:
    ImplGpu::RenderingDeviceGpu* device_ = nullptr;
    uint64_t state_ = 0;
    IRenderResource* texture_ = nullptr;
    Float4 vector_{};
};

}  // namespace rk::vadrel

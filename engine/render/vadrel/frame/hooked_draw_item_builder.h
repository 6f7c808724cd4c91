#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/resource/model_draw_item_builder.h"
#include "engine/render/vadrel/frame/shadow_caster_hook.h"

namespace rk::vadrel {

// The flag bits of a model instance description that choose its draw hooks.
struct InstanceHookFlags {
    static constexpr uint32_t kColorMask = 1u << 19;
    static constexpr uint32_t kHeightMapReactor = 1u << 20;
    static constexpr uint32_t kDisableColorDraw = 1u << 22;
    static constexpr uint32_t kNotShadowCaster = 1u << 24;
    static constexpr uint32_t kShadowCaster = 1u << 26;
};

// A model's parameter table of eight-character keys: a key counts as set when its value is
// not zero.
class ModelKeyTable {
public:
    virtual ~ModelKeyTable() = default;
    [[nodiscard]] virtual bool IsKeySet(const char* key) const = 0;
};

// The hooks the render manager attaches to the model instances it creates: the post-effect
// layer's height-map and colour-mask hooks, hooks registered with a flag mask and the one
// a hook factory makes for each instance. Each is held.
class ModelInstanceHooks {
public:
    static constexpr uint32_t kMaxRegisteredHooks = 16;
    using HookFactory = DrawItemHook* (*)(void* argument);  // a new hook with one reference

    ModelInstanceHooks() = default;
    ~ModelInstanceHooks();
    ModelInstanceHooks(const ModelInstanceHooks&) = delete;
    ModelInstanceHooks& operator=(const ModelInstanceHooks&) = delete;

    void SetHeightMapHook(DrawItemHook* hook);
    void SetColorMaskHook(DrawItemHook* hook);
    // Attached to instances whose flags share a bit with the mask, in registration order.
    void RegisterHook(DrawItemHook* hook, uint32_t flagMask);
    void SetHookFactory(HookFactory factory, void* argument) {
        factory_ = factory;
        factoryArgument_ = argument;
    }

    [[nodiscard]] DrawItemHook* GetHeightMapHook() const { return heightMap_; }
    [[nodiscard]] DrawItemHook* GetColorMaskHook() const { return colorMask_; }
    struct Registered {
        DrawItemHook* hook;
        uint32_t flagMask;
    };
    [[nodiscard]] const std::vector<Registered>& GetRegistered() const { return registered_; }
    [[nodiscard]] DrawItemHook* MakeFactoryHook() const { return factory_ != nullptr ? factory_(factoryArgument_) : nullptr; }

private:
    DrawItemHook* heightMap_ = nullptr;
    DrawItemHook* colorMask_ = nullptr;
    std::vector<Registered> registered_;
    HookFactory factory_ = nullptr;
    void* factoryArgument_ = nullptr;
};

// Builds a model's per-material draw items with the hooks its instance asks for: the
// material's own items (none when its colour draw is off), then each attached hook's items
// in the order shadow caster, height map, colour mask, registered hooks, factory hook.
class HookedDrawItemBuilder final : public ModelDrawItemBuilder {
public:
    // `shadowCaster` is the render manager's hook; `keys` may be null (no key set).
    HookedDrawItemBuilder(const ModelInstanceHooks& hooks, DrawItemHook* shadowCaster, uint32_t flags,
                          const ModelKeyTable* keys);
    ~HookedDrawItemBuilder() override;
    HookedDrawItemBuilder(const HookedDrawItemBuilder&) = delete;
    HookedDrawItemBuilder& operator=(const HookedDrawItemBuilder&) = delete;

    // One material's items at `out` (only counts with `out` null). `counts` ends with every
    // item and index written and the material's parameters; the result is the item count.
    uint32_t BuildMaterialItems(const DrawItemMaterial& material, const MaterialDrawItemOutput* out,
                                MaterialDrawItemCounts* counts) const override;

    // The hooks in the order they append, and whether the own items are dropped.
    [[nodiscard]] const std::vector<DrawItemHook*>& GetHooks() const { return hooks_; }
    [[nodiscard]] bool DropsOwnItems() const { return ownItemsOff_; }

private:
    void Attach(DrawItemHook* hook);

    std::vector<DrawItemHook*> hooks_;  // held
    bool ownItemsOff_ = false;
};

}  // namespace rk::vadrel

#include "engine/render/vadrel/frame/hooked_draw_item_builder.h"

namespace rk::vadrel {
namespace {

constexpr const char* kShadowCasterKey = "ShadowCa";
constexpr const char* kColorMaskKey = "ColorMas";
constexpr const char* kDisableColorKey = "DisableC";

void HoldHook(DrawItemHook*& slot, DrawItemHook* hook) {
    if (hook != nullptr) hook->AddRef();
    if (slot != nullptr) slot->Release();
    slot = hook;
}

bool HookKeySet(const ModelKeyTable* keys, const char* key) { return keys != nullptr && keys->IsKeySet(key); }

}  // namespace

ModelInstanceHooks::~ModelInstanceHooks() {
    HoldHook(heightMap_, nullptr);
    HoldHook(colorMask_, nullptr);
    for (Registered& entry : registered_) entry.hook->Release();
}

void ModelInstanceHooks::SetHeightMapHook(DrawItemHook* hook) { HoldHook(heightMap_, hook); }

void ModelInstanceHooks::SetColorMaskHook(DrawItemHook* hook) { HoldHook(colorMask_, hook); }

void ModelInstanceHooks::RegisterHook(DrawItemHook* hook, uint32_t flagMask) {
    if (hook == nullptr) return;
    hook->AddRef();
    registered_.push_back({hook, flagMask});
}

HookedDrawItemBuilder::HookedDrawItemBuilder(const ModelInstanceHooks& hooks, DrawItemHook* shadowCaster,
                                             uint32_t flags, const ModelKeyTable* keys) {
    const bool caster = (flags & InstanceHookFlags::kShadowCaster) != 0 ||
                        ((flags & InstanceHookFlags::kNotShadowCaster) == 0 && HookKeySet(keys, kShadowCasterKey));
    if (caster) Attach(shadowCaster);
    if ((flags & InstanceHookFlags::kHeightMapReactor) != 0) Attach(hooks.GetHeightMapHook());
    if ((flags & InstanceHookFlags::kColorMask) != 0 || HookKeySet(keys, kColorMaskKey)) {
        Attach(hooks.GetColorMaskHook());
    }
    ownItemsOff_ = (flags & InstanceHookFlags::kDisableColorDraw) != 0 || HookKeySet(keys, kDisableColorKey);
    uint32_t registered = 0;
    for (const ModelInstanceHooks::Registered& entry : hooks.GetRegistered()) {
        if ((entry.flagMask & flags) == 0) continue;
        if (registered == ModelInstanceHooks::kMaxRegisteredHooks) break;
        Attach(entry.hook);
        ++registered;
    }
    if (DrawItemHook* made = hooks.MakeFactoryHook()) {
        Attach(made);
        made->Release();
    }
}

HookedDrawItemBuilder::~HookedDrawItemBuilder() {
    // Let go in the reverse order of attaching.
    for (auto it = hooks_.rbegin(); it != hooks_.rend(); ++it) (*it)->Release();
}

void HookedDrawItemBuilder::Attach(DrawItemHook* hook) {
    if (hook == nullptr) return;
    hook->AddRef();
    hooks_.push_back(hook);
}

uint32_t HookedDrawItemBuilder::BuildMaterialItems(const DrawItemMaterial& material,
                                                   const MaterialDrawItemOutput* out,
                                                   MaterialDrawItemCounts* counts) const {
    MaterialDrawItemCounts total{};
    BuildMaterialDrawItems(material.passes, material.passCount, material.hint, out, &total);
    // With the colour draw off the material keeps its parameters but draws none of its own.
    if (ownItemsOff_) total.itemCount = 0;
    for (DrawItemHook* hook : hooks_) {
        MaterialDrawItemOutput next{};
        const MaterialDrawItemOutput* at = nullptr;
        if (out != nullptr) {
            next = *out;
            next.items += total.itemCount;
            next.indices += total.indexCount;
            at = &next;
        }
        MaterialDrawItemCounts added{};
        (void)hook->AppendDrawItems(material, at, &added);
        total.itemCount += added.itemCount;
        total.indexCount += added.indexCount;
    }
    if (counts != nullptr) *counts = total;
    return total.itemCount;
}

}  // namespace rk::vadrel

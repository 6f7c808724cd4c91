#pragma once
#include <cstdint>

#include "engine/render/base/name_symbol.h"
#include "engine/render/base/render_resource.h"
#include "engine/render/base/type_tag.h"

namespace rk::vadrel {

namespace ImplGpu {
class RenderingDeviceGpu;
}  // namespace ImplGpu

// One pass of an effect as material resolution reads it: the shaders it draws with and the
// textures it binds, each named and, once resolved, held as an object. Unset objects are
// null.
struct EffectPassRecord {
    static constexpr uint32_t kMaxTextures = 8;
    static constexpr uint32_t kStageCount = 3;  // vertex, pixel, compute
    struct Texture {
        NameSymbolEntry* slot;
        NameSymbolEntry* name;
        IRenderResource* object;
    };

    NameSymbolEntry* shaderNames[kStageCount];
    IRenderResource* shaders[kStageCount];
    uint32_t textureCount;  // at most kMaxTextures
    uint32_t reserved;
    Texture textures[kMaxTextures];
};
static_assert(sizeof(EffectPassRecord) == 248);

// A named effect: its passes, read only.
class IEffectResource : public IRenderResource {
public:
    static constexpr uint64_t kTag = kTagEffectResource;

    [[nodiscard]] void* QueryInterface(uint64_t tag) override { return tag == kTag ? this : nullptr; }
    [[nodiscard]] virtual uint32_t GetPassCount() const = 0;
    [[nodiscard]] virtual const EffectPassRecord* GetPass(uint32_t index) const = 0;
};

// One pass of an effect file: its technique's names, its index within the technique, its
// shaders, two values for the effect code, and its named resource and constant bindings.
struct EffectPass {
    static constexpr uint32_t kBindingGroups = 7;
    static constexpr uint32_t kBindingsPerGroup = 4;
    static constexpr uint32_t kResourceGroup = 0;
    static constexpr uint32_t kConstantGroup = 2;
    static constexpr uint32_t kMaxFloats = 4;
    struct Binding {
        NameSymbolEntry* name;    // counted
        RefCountObject* object;   // counted; left empty by the reader
    };

    NameSymbolEntry* nameA;  // counted; null for an empty name
    NameSymbolEntry* nameB;  // counted; null for an empty name
    uint32_t passIndex;
    uint32_t reserved;
    RefCountObject* objects[3];   // counted; left empty by the reader
    IRenderResource* shaders[3];  // counted: vertex, pixel, a third left empty
    uint64_t value1;
    uint64_t value2;
    Binding bindings[kBindingGroups][kBindingsPerGroup];
    uint32_t bindingCounts[kBindingGroups];
    float constants[kBindingsPerGroup][kMaxFloats];
    uint32_t resourceValues[kBindingsPerGroup];
    RefCountObject* further[4];  // counted; left empty by the reader
};

// An effect container ("RKVADREL" holding "RKEFVAL1"): compiled vertex and pixel shaders and
// techniques whose passes name their shaders by index and carry named bindings. The passes
// of every technique live behind the object in one renderer block.
class EffectResource final : public IEffectResource {
public:
    // Null when the container is refused (a missing chunk, a truncated list, a shader index
    // past its list, more bindings or floats than a pass holds, a shader the device refuses)
    // or holds no pass.
    [[nodiscard]] static EffectResource* Create(ImplGpu::RenderingDeviceGpu* device, const void* data, uint64_t size,
                                                const char** reason = nullptr);

    [[nodiscard]] uint32_t GetPassCount() const override { return passCount_; }
    [[nodiscard]] const EffectPassRecord* GetPass(uint32_t index) const override;
    [[nodiscard]] const EffectPass* GetEffectPass(uint32_t index) const {
        return index < passCount_ ? &Passes()[index] : nullptr;
    }

private:
    explicit EffectResource(uint32_t count) : passCount_(count) {}
    ~EffectResource() override;
    [[nodiscard]] EffectPass* Passes() const;
    [[nodiscard]] EffectPassRecord* Views() const;

    uint32_t passCount_;
};

// Reads the effect container; with `passes`, fills one record per pass (a device makes the
// shaders). The number of passes, 0 when the container is refused.
[[nodiscard]] uint32_t ReadEffectValues(ImplGpu::RenderingDeviceGpu* device, const void* data, uint64_t size,
                                        EffectPass* passes, const char** reason);

}  // namespace rk::vadrel

#pragma once
#include <cstdint>

#include "engine/render/base/name_symbol.h"
#include "engine/render/base/render_resource.h"
#include "engine/render/base/type_tag.h"

namespace rk::vadrel {

// One pass of an effect: the shaders it draws with and the textures it binds, each named
// and, once resolved, held as an object. Unset objects are null.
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

}  // namespace rk::vadrel

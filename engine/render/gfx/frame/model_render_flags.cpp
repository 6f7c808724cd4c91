#include "engine/render/gfx/frame/model_render_flags.h"

#include <string_view>

namespace rk::gfx {
namespace {

struct ModelFlagProperty {
    std::string_view name;
    uint32_t whenTrue;
    uint32_t whenFalse;
};

constexpr ModelFlagProperty kModelFlagProperties[] = {
    {"UseSkeltalAnim", 0x80000000u, 0},
    {"UseGI", 0x40000000u, 0},
    {"UseGIPRT", 0x20000000u, 0},
    {"UseGISG", 0x10000000u, 0},
    {"IsShadowReceive", 0x08000000u, 0x02000000u},
    {"IsShadowCaster", 0x04000000u, 0x01000000u},
    {"NoMaterialOptimize", 0x00800000u, 0},
    {"DisableColorDraw", 0x00400000u, 0},
    {"IsOccluder", 0x00200000u, 0},
    {"IsHeightmapReactor", 0x00100000u, 0},
    {"RenderColorMask", 0x00080000u, 0},
    {"NoControlRenderOption", 0x00040000u, 0},
    {"SceneEditorRender", 0x00020000u, 0},
};

}  // namespace

uint32_t BuildModelRenderFlags(const ModelPropertyMap& properties) {
    uint32_t flags = 0;
    for (const ModelFlagProperty& property : kModelFlagProperties) {
        const auto found = properties.find(property.name);
        if (found != properties.end()) {
            flags |= found->second != 0 ? property.whenTrue : property.whenFalse;
        }
    }
    return flags;
}

}  // namespace rk::gfx

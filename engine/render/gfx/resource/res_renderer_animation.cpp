#include "engine/render/gfx/resource/res_renderer_animation.h"

#include "engine/render/base/render_resource.h"
#include "engine/render/gfx/graphics.h"
#include "engine/resource/resource/resource_type_info.h"
#include "engine/resource/resource/resource_type_registry.h"

namespace rk::gfnd {

#define FALLBLOCK_RENDERER_ANIMATION_RECORD(ClassName, Extension)                                              \
    namespace {                                                                                                \
    const fnd::ResourceTypeInfo k##ClassName##Type{#ClassName, #ClassName, sizeof(ClassName), 0,                \
                                                   &fnd::CreateResourceObject<ClassName>};                     \
    fnd::ResourceTypeRegistration g_##ClassName##Registration{&k##ClassName##Type, Extension};                 \
    fnd::ResourceTypeRegistrationEntry g_##ClassName##Entry(g_##ClassName##Registration);                      \
    }                                                                                                          \
    const fnd::ResourceTypeInfo* ClassName::GetTypeInfo() { return &k##ClassName##Type; }
FALLBLOCK_RENDERER_ANIMATION_RECORD(ResAnimCameraContainer, "cam-anim")
FALLBLOCK_RENDERER_ANIMATION_RECORD(ResAnimLightContainer, "lit-anim")
FALLBLOCK_RENDERER_ANIMATION_RECORD(ResAnimMaterial, "mat-anim")
FALLBLOCK_RENDERER_ANIMATION_RECORD(ResAnimTexPat, "pt-anim")
FALLBLOCK_RENDERER_ANIMATION_RECORD(ResAnimTexSrt, "uv-anim")
FALLBLOCK_RENDERER_ANIMATION_RECORD(ResAnimVis, "vis-anim")
#undef FALLBLOCK_RENDERER_ANIMATION_RECORD

vadrel::ImplGpu::RenderingDeviceGpu* GetAnimationRenderingDevice() {
    gfx::Graphics* graphics = gfx::Graphics::GetInstance();
    return graphics != nullptr ? graphics->GetRenderingDevice() : nullptr;
}

void ResAnimTexPat::OnBuilt() {
    const vadrel::TexturePatternAnimation* animation = GetAnimation();
    textures_.Resize(animation != nullptr ? animation->textureCount : 0);
}

void ResAnimTexPat::ResolveReferences(fnd::ResourceResolver* resolver) {
    const vadrel::TexturePatternAnimation* animation = GetAnimation();
    if (animation == nullptr) return;
    ResourceDependencyResolver dependencies(resolver, &textures_.Dependencies());
    for (uint32_t i = 0; i < animation->textureCount && i < textures_.GetCount(); ++i) {
        const vadrel::NameSymbolEntry* name = animation->textureNames[i];
        if (name == nullptr) continue;
        if (vadrel::IRenderResource* texture = dependencies.Resolve(kTextureTag, name->GetText())) {
            textures_.Set(i, texture);
        }
    }
}

}  // namespace rk::gfnd

#pragma once
#include <cstdint>

#include "engine/render/gfx/resource/res_decal.h"
#include "engine/render/resource/animation_resources.h"
#include "engine/resource/resource/managed_resource.h"

namespace rk::vadrel::ImplGpu {
class RenderingDeviceGpu;
}

namespace rk::gfnd {

// The device the animation objects are made for; null before the graphics object exists.
[[nodiscard]] vadrel::ImplGpu::RenderingDeviceGpu* GetAnimationRenderingDevice();

// An animation file handed whole to the renderer, which reads it into one animation object
// that the resource holds. Bytes the renderer refuses leave no object (the previous one is
// let go), and new bytes for a resource in use replace it the same way when the type
// reloads at all.
template <class Animation, Animation* (*Reader)(vadrel::ImplGpu::RenderingDeviceGpu*, const void*, uint64_t,
                                                 const char**),
          bool Reloads>
class ResRendererAnimation : public fnd::ManagedResource {
public:
    explicit ResRendererAnimation(qel::fnd::IAllocator* allocator) : fnd::ManagedResource(allocator) {}
    ~ResRendererAnimation() override { Hold(nullptr); }
    ResRendererAnimation(const ResRendererAnimation&) = delete;
    ResRendererAnimation& operator=(const ResRendererAnimation&) = delete;

    void OnLoad(void* data, uint64_t size, void* context) override {
        (void)context;
        (void)Build(data, size);
    }
    void OnUnload(void* data, uint64_t size) override {
        (void)data;
        (void)size;
        Hold(nullptr);
    }
    void OnReload(void* data, uint64_t size) override {
        if (Reloads) (void)Build(data, size);
    }

    // Reads the bytes into a new animation object; false, with `reason` and no object held,
    // for bytes the renderer refuses.
    bool Build(const void* data, uint64_t size, const char** reason = nullptr) {
        const char* why = nullptr;
        Animation* made = data != nullptr ? Reader(GetAnimationRenderingDevice(), data, size, &why) : nullptr;
        if (data == nullptr) why = "no data";
        Hold(made);
        OnBuilt();
        if (made == nullptr && reason != nullptr) *reason = why;
        return made != nullptr;
    }
    [[nodiscard]] Animation* GetAnimation() const { return animation_; }

protected:
    // Told after every build, whether it made an object or not.
    virtual void OnBuilt() {}

private:
    void Hold(Animation* animation) {
        if (animation != nullptr) animation->AddRef();
        if (animation_ != nullptr) animation_->Release();
        animation_ = animation;
    }

    Animation* animation_ = nullptr;  // counted
};

// The renderer's readers under one signature (the reason is optional in theirs).
inline vadrel::MaterialAnimation* ReadAnimMaterialFile(vadrel::ImplGpu::RenderingDeviceGpu* d, const void* b, uint64_t s,
                                           const char** r) {
    return vadrel::ReadMaterialAnimation(d, b, s, r);
}
inline vadrel::UvAnimation* ReadAnimTexSrtFile(vadrel::ImplGpu::RenderingDeviceGpu* d, const void* b, uint64_t s, const char** r) {
    return vadrel::ReadUvAnimation(d, b, s, r);
}
inline vadrel::TexturePatternAnimation* ReadAnimTexPatFile(vadrel::ImplGpu::RenderingDeviceGpu* d, const void* b, uint64_t s,
                                                const char** r) {
    return vadrel::ReadTexturePatternAnimation(d, b, s, r);
}
inline vadrel::VisibilityAnimation* ReadAnimVisFile(vadrel::ImplGpu::RenderingDeviceGpu* d, const void* b, uint64_t s,
                                               const char** r) {
    return vadrel::ReadVisibilityAnimation(d, b, s, r);
}
inline vadrel::CameraAnimation* ReadAnimCameraFile(vadrel::ImplGpu::RenderingDeviceGpu* d, const void* b, uint64_t s,
                                       const char** r) {
    return vadrel::ReadCameraAnimation(d, b, s, r);
}
inline vadrel::LightAnimation* ReadAnimLightFile(vadrel::ImplGpu::RenderingDeviceGpu* d, const void* b, uint64_t s,
                                     const char** r) {
    return vadrel::ReadLightAnimation(d, b, s, r);
}

// Material colour and parameter animation ("mat-anim").
class ResAnimMaterial final
    : public ResRendererAnimation<vadrel::MaterialAnimation, &ReadAnimMaterialFile, true> {
public:
    using ResRendererAnimation::ResRendererAnimation;
    [[nodiscard]] static const fnd::ResourceTypeInfo* GetTypeInfo();
};

// Texture scale, rotation and translation animation ("uv-anim").
class ResAnimTexSrt final : public ResRendererAnimation<vadrel::UvAnimation, &ReadAnimTexSrtFile, true> {
public:
    using ResRendererAnimation::ResRendererAnimation;
    [[nodiscard]] static const fnd::ResourceTypeInfo* GetTypeInfo();
};

// Node visibility animation ("vis-anim").
class ResAnimVis final
    : public ResRendererAnimation<vadrel::VisibilityAnimation, &ReadAnimVisFile, true> {
public:
    using ResRendererAnimation::ResRendererAnimation;
    [[nodiscard]] static const fnd::ResourceTypeInfo* GetTypeInfo();
};

// The camera animations of a scene ("cam-anim"); loaded once.
class ResAnimCameraContainer final
    : public ResRendererAnimation<vadrel::CameraAnimation, &ReadAnimCameraFile, false> {
public:
    using ResRendererAnimation::ResRendererAnimation;
    [[nodiscard]] static const fnd::ResourceTypeInfo* GetTypeInfo();
};

// The light animations of a scene ("lit-anim"); loaded once.
class ResAnimLightContainer final
    : public ResRendererAnimation<vadrel::LightAnimation, &ReadAnimLightFile, false> {
public:
    using ResRendererAnimation::ResRendererAnimation;
    [[nodiscard]] static const fnd::ResourceTypeInfo* GetTypeInfo();
};

// Flip-book animation ("pt-anim"): besides the animation, one texture slot per texture the
// animation names, filled from the load by name. A name the load lacks keeps its slot as it
// was.
class ResAnimTexPat final
    : public ResRendererAnimation<vadrel::TexturePatternAnimation, &ReadAnimTexPatFile, true> {
public:
    using ResRendererAnimation::ResRendererAnimation;
    [[nodiscard]] static const fnd::ResourceTypeInfo* GetTypeInfo();

    void ResolveReferences(fnd::ResourceResolver* resolver) override;
    [[nodiscard]] const DataBlockTextures& GetTextures() const { return textures_; }

protected:
    void OnBuilt() override;

private:
    DataBlockTextures textures_;
};

}  // namespace rk::gfnd

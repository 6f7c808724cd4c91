#pragma once
#include <cstdint>

#include "engine/resource/resource/managed_resource.h"

namespace platform::gpu {
class ShaderResourceView;
class Texture;
}  // namespace platform::gpu

namespace rk::vadrel {
class IRenderResource;
}

namespace rk::gfnd {

// A texture file (DDS, packed DDS or TGA) turned into a texture of the current graphics object's
// rendering device when it loads. Loaded before a device that is made later (at a headless
// run's first painted frame), it holds a texture of the file's size without an image until
// MakeMissingTexture. Without a device, or for bytes the device refuses, it holds none.
class ResTexture final : public fnd::ManagedResource {
public:
    explicit ResTexture(qel::fnd::IAllocator* allocator) : fnd::ManagedResource(allocator) {}
    ~ResTexture() override;
    ResTexture(const ResTexture&) = delete;
    ResTexture& operator=(const ResTexture&) = delete;

    [[nodiscard]] static const fnd::ResourceTypeInfo* GetTypeInfo();
    // A texture made at run time wrapped in a texture resource listed with the resource
    // manager under `name`, so that layouts and tools find it by name; the caller holds one
    // reference (the manager's table another, until nothing else does). Null without a
    // resource manager.
    [[nodiscard]] static ResTexture* CreateFromTexture(const char* name, platform::gpu::Texture* texture,
                                                       platform::gpu::ShaderResourceView* view,
                                                       qel::fnd::IAllocator* allocator = nullptr);

    void OnLoad(void* data, uint64_t size, void* context) override;
    void OnUnload(void* data, uint64_t size) override;
    // New bytes for a texture in use: the texture object keeps its identity and takes the
    // new image, so every holder shows it. Bytes the device refuses change nothing.
    void OnReload(void* data, uint64_t size) override;

    // The texture object (its shader view), or null.
    [[nodiscard]] vadrel::IRenderResource* GetTexture() const { return texture_; }
    // Takes a reference on the new texture and releases the one it replaces.
    void SetTexture(vadrel::IRenderResource* texture);
    // Shows a texture made at run time (references taken on both); null empties it.
    void SetRunTimeTexture(platform::gpu::Texture* texture, platform::gpu::ShaderResourceView* view);
    // Gives the texture its image from the bytes it was loaded from, when its load found no
    // device yet; true when it then holds one with an image.
    bool MakeMissingTexture();
    // Zero without a texture.
    [[nodiscard]] uint32_t GetWidth() const;
    [[nodiscard]] uint32_t GetHeight() const;

private:
    // A texture of the current device from file bytes, with one reference; null when none.
    [[nodiscard]] vadrel::IRenderResource* MakeTexture(void* data, uint64_t size) const;

    vadrel::IRenderResource* texture_ = nullptr;
};

// Gives every texture of the loaded packs that was loaded before the device existed its
// image; the count of textures made.
uint32_t MakeMissingPackTextures();

// The width and height a texture made from a DDS, packed DDS or TGA file's bytes has, read
// from the file's header; false for bytes that are none of them.
[[nodiscard]] bool ReadTextureFileSize(const void* data, uint64_t size, uint32_t* width, uint32_t* height);
// A texture object of the size without an image, for a device that is made later: holders keep
// it, and FillTexture gives it the image of a texture made then. Null when memory runs out.
[[nodiscard]] vadrel::IRenderResource* MakeEmptyTexture(uint32_t width, uint32_t height);
// Whether the texture is one of MakeEmptyTexture's still without an image.
[[nodiscard]] bool IsEmptyTexture(const vadrel::IRenderResource* texture);
// Gives the empty texture the image and description of `made`; false when either is no texture.
bool FillTexture(vadrel::IRenderResource* empty, vadrel::IRenderResource* made);

}  // namespace rk::gfnd

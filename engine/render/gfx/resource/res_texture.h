#pragma once
#include <cstdint>

#include "engine/resource/resource/managed_resource.h"

namespace rk::vadrel {
class IRenderResource;
}

namespace rk::gfnd {

// A texture file (DDS or TGA) turned into a texture of the current graphics object's
// rendering device when it loads. Without a device, or for bytes the device refuses, the
// resource holds no texture.
class ResTexture final : public fnd::ManagedResource {
public:
    explicit ResTexture(qel::fnd::IAllocator* allocator) : fnd::ManagedResource(allocator) {}
    ~ResTexture() override;
    ResTexture(const ResTexture&) = delete;
    ResTexture& operator=(const ResTexture&) = delete;

    [[nodiscard]] static const fnd::ResourceTypeInfo* GetTypeInfo();

    void OnLoad(void* data, uint64_t size, void* context) override;
    void OnUnload(void* data, uint64_t size) override;
    // New bytes for a texture in use: the texture object keeps its identity and takes the
    // new image, so every holder shows it. Bytes the device refuses change nothing.
    void OnReload(void* data, uint64_t size) override;

    // The texture object (its shader view), or null.
    [[nodiscard]] vadrel::IRenderResource* GetTexture() const { return texture_; }
    // Takes a reference on the new texture and releases the one it replaces.
    void SetTexture(vadrel::IRenderResource* texture);
    // Zero without a texture.
    [[nodiscard]] uint32_t GetWidth() const;
    [[nodiscard]] uint32_t GetHeight() const;

private:
    // A texture of the current device from file bytes, with one reference; null when none.
    [[nodiscard]] vadrel::IRenderResource* MakeTexture(void* data, uint64_t size) const;

    vadrel::IRenderResource* texture_ = nullptr;
};

}  // namespace rk::gfnd

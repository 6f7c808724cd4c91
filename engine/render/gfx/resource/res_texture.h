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

    // The texture object (its shader view), or null.
    [[nodiscard]] vadrel::IRenderResource* GetTexture() const { return texture_; }
    // Takes a reference on the new texture and releases the one it replaces.
    void SetTexture(vadrel::IRenderResource* texture);
    // Zero without a texture.
    [[nodiscard]] uint32_t GetWidth() const;
    [[nodiscard]] uint32_t GetHeight() const;

private:
    vadrel::IRenderResource* texture_ = nullptr;
};

}  // namespace rk::gfnd

#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gpu/gpu_object.h"

namespace platform::gpu {
class Device;
}

namespace rk::font {

// What a glyph page asks of the render device when it uploads: a two-dimensional R8_UNORM
// texture of the whole page with one level, one slice and one sample.
struct GlyphTextureDescription {
    static constexpr uint32_t kKindTexture2d = 3;
    static constexpr uint32_t kFormatR8Unorm = 20;
    static constexpr uint32_t kBindShaderResource = 1;
    static constexpr uint32_t kUsageImmutable = 1u << 4;

    uint32_t kind = kKindTexture2d;
    uint32_t format = kFormatR8Unorm;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t levels = 1;
    uint32_t arraySize = 1;
    uint32_t samples = 1;
    uint32_t bindFlags = kBindShaderResource;
    uint32_t usageFlags = kUsageImmutable;
    const uint8_t* pixels = nullptr;
    uint32_t rowPitch = 0;
};

// A texture made from a page: the device's texture and the view the 2D programs sample.
// `pixels` holds a copy only where a device keeps one (test doubles without a GPU). Drawing
// code that keeps a page's quads past the frame holds the texture they were laid out on: a
// page's next upload replaces its texture.
struct GlyphTexture : std::enable_shared_from_this<GlyphTexture> {
    GlyphTexture() = default;
    ~GlyphTexture();
    GlyphTexture(const GlyphTexture&) = delete;
    GlyphTexture& operator=(const GlyphTexture&) = delete;

    uint32_t width = 0;
    uint32_t height = 0;
    platform::gpu::Texture* texture = nullptr;
    platform::gpu::ShaderResourceView* view = nullptr;
    std::vector<uint8_t> pixels;
};

// The render device as the glyph pages see it: texture creation alone.
class GlyphTextureDevice {
public:
    virtual ~GlyphTextureDevice() = default;
    // A new texture, or null when the device cannot make it.
    [[nodiscard]] virtual std::shared_ptr<GlyphTexture> CreateTexture(const GlyphTextureDescription& description) = 0;
};

// Glyph pages as textures of the GPU device: each upload makes an immutable single-channel
// texture and its shader view.
class GpuGlyphTextureDevice final : public GlyphTextureDevice {
public:
    explicit GpuGlyphTextureDevice(platform::gpu::Device* device) : device_(device) {}

    [[nodiscard]] std::shared_ptr<GlyphTexture> CreateTexture(const GlyphTextureDescription& description) override;
    [[nodiscard]] uint32_t GetCreatedCount() const { return created_; }

private:
    platform::gpu::Device* device_;
    uint32_t created_ = 0;
};

}  // namespace rk::font

#pragma once
#include <cstdint>

#include "engine/render/base/blob_object.h"
#include "platform/gpu/gpu_device.h"

// Reading a texture back and encoding it into a renderer blob: DDS, TGA or the raw bytes of
// one subresource. Every function answers a new blob with count 0 or null.
namespace rk::vadrel {

struct TextureBytes {
    const void* data = nullptr;
    uint32_t rowPitch = 0;
    uint32_t depthPitch = 0;
};

struct SurfaceSize {
    uint64_t totalBytes = 0;
    uint64_t rowBytes = 0;
    uint64_t rowCount = 0;
};

[[nodiscard]] uint32_t ToTypedFormat(uint32_t format);
[[nodiscard]] SurfaceSize ComputeSurfaceSize(uint32_t width, uint32_t height, uint32_t format);

// A staging copy of a 2D texture that the CPU may read (the source itself when it already
// is one), converted to `convertTo` when that is not 0. A result code; the copy holds one
// reference for the caller.
[[nodiscard]] int32_t CopyToStagingTexture(platform::gpu::Device& device, platform::gpu::DeviceContext& context,
                                           platform::gpu::Resource* source, uint32_t convertTo,
                                           platform::gpu::Texture** staging);

// The largest image a capture writes; larger ones are refused rather than sized wrongly.
inline constexpr uint64_t kMaxCaptureBytes = uint64_t{1} << 32;

[[nodiscard]] BlobObject* SaveDdsToMemory(platform::gpu::Device& device, platform::gpu::DeviceContext& context,
                                          platform::gpu::Resource* source, uint32_t viewFormat);
[[nodiscard]] BlobObject* SaveTgaToMemory(platform::gpu::Device& device, platform::gpu::DeviceContext& context,
                                          platform::gpu::Resource* source);
// PNG (kind 1, through libpng) and BMP (kind 3, 24-bit, our own writer) of an 8-bit colour
// texture; JPEG has no encoder here and answers null.
[[nodiscard]] BlobObject* SaveImageToMemory(platform::gpu::Device& device, platform::gpu::DeviceContext& context,
                                            platform::gpu::Resource* source, uint32_t kind);
[[nodiscard]] BlobObject* ReadTextureBytes(platform::gpu::Device& device, platform::gpu::DeviceContext& context,
                                           platform::gpu::Resource* source, uint32_t subresource, TextureBytes* out,
                                           uint32_t convertTo);

}  // namespace rk::vadrel

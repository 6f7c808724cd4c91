#pragma once
#include <cstdint>
#include <vector>

#include "platform/gpu/gpu_device.h"

// Textures from DDS and TGA file images held in memory. Every size and offset a file
// states is checked against the buffer before it is followed.
namespace rk::vadrel {

// Size facts of a GPU format as texture files use them.
struct GpuFormatInfo {
    uint32_t format = 0;
    uint32_t bitsPerPixel = 0;
    // Bits 0-7: bytes per 4x4 block; bit 29: block compressed; bit 30: two pixels in four bytes.
    uint32_t flags = 0;
};
inline constexpr uint32_t kFormatBlockCompressed = 1u << 29;
inline constexpr uint32_t kFormatPackedPairs = 1u << 30;

// The entry of a format, or null when the format is unknown or has no size.
[[nodiscard]] const GpuFormatInfo* FindGpuFormatInfo(uint32_t format);
// The sRGB twin of a format, or the format itself.
[[nodiscard]] uint32_t ToSrgbFormat(uint32_t format);

struct DdsImageInfo {
    uint32_t width = 0;
    uint32_t height = 1;
    uint32_t depth = 1;
    uint32_t mipCount = 1;
    uint32_t arraySize = 1;
    uint32_t subresourceCount = 0;
    uint32_t dimension = 0;  // 2 one-dimensional, 3 two-dimensional (and cube), 4 volume
    bool cube = false;
    const GpuFormatInfo* format = nullptr;
    const uint8_t* pixels = nullptr;
    uint64_t pixelBytes = 0;
};

inline constexpr uint32_t kDdsHeaderSize = 128;
inline constexpr uint32_t kDdsDx10HeaderSize = 148;
inline constexpr uint32_t kDdsMaxMips = 15;

[[nodiscard]] bool IsDdsImage(const void* data, uint64_t size);
[[nodiscard]] bool ParseDdsImage(const void* data, uint64_t size, DdsImageInfo* info);
// The subresources of a parsed image in data order; false when the pixel data is shorter
// than its levels need.
[[nodiscard]] bool LayOutDdsSubresources(const DdsImageInfo& info, std::vector<platform::gpu::SubresourceData>* table);
[[nodiscard]] bool CreateTextureFromDds(platform::gpu::Device* device, const void* data, uint64_t size,
                                        platform::gpu::Usage usage, uint32_t bindFlags, uint32_t cpuAccessFlags,
                                        uint32_t miscFlags, bool forceSrgb, platform::gpu::Texture** texture,
                                        platform::gpu::ShaderResourceView** view);

struct TgaImageInfo {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t format = 0;
    const uint8_t* pixels = nullptr;
    uint64_t rowPitch = 0;
};

// The decoded, flipped and expanded images a TGA parse may need; they hold the pixels the
// parsed description points to.
struct TgaWorkBuffers {
    std::vector<uint8_t> decoded;
    std::vector<uint8_t> flipped;
    std::vector<uint8_t> expanded;
};

inline constexpr uint32_t kTgaHeaderSize = 18;
inline constexpr uint32_t kTgaFooterSize = 26;
inline constexpr uint32_t kTgaMaxSide = 16384;

[[nodiscard]] bool IsTgaImage(const void* data, uint64_t size);
[[nodiscard]] bool ParseTgaImage(TgaWorkBuffers* buffers, const void* data, uint64_t size, bool forceSrgb,
                                 TgaImageInfo* info);
// Decodes run-length packets until the destination is full; false when a packet would
// read past the source (the destination then holds what was decoded).
[[nodiscard]] bool DecodeTgaRunLength(uint8_t* destination, uint64_t destinationSize, const uint8_t* source,
                                      uint64_t sourceSize, uint32_t pixelDepth);
// 0 on success; 0x80070057 for missing arguments, 0x80004005 for a refused file, else the
// device's failure.
[[nodiscard]] int32_t CreateTextureFromTga(platform::gpu::Device* device, const void* data, uint64_t size,
                                           platform::gpu::Usage usage, uint32_t bindFlags, uint32_t cpuAccessFlags,
                                           uint32_t miscFlags, bool forceSrgb, platform::gpu::Texture** texture,
                                           platform::gpu::ShaderResourceView** view);

}  // namespace rk::vadrel

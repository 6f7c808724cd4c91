#pragma once
#include <cstdint>

#include "platform/gpu/gpu_device.h"

// The pixel formats DDS files name and the texture and view a parsed DDS image becomes.
namespace rk::vadrel {

// The 32-byte pixel format of a DDS header, read little-endian.
struct DdsPixelFormat {
    uint32_t size;
    uint32_t flags;
    uint32_t fourCc;
    uint32_t rgbBitCount;
    uint32_t rMask;
    uint32_t gMask;
    uint32_t bMask;
    uint32_t aMask;
};
static_assert(sizeof(DdsPixelFormat) == 32);

inline constexpr uint32_t kDdsPixelAlpha = 0x2;
inline constexpr uint32_t kDdsPixelFourCc = 0x4;
inline constexpr uint32_t kDdsPixelRgb = 0x40;
inline constexpr uint32_t kDdsPixelLuminance = 0x20000;

[[nodiscard]] DdsPixelFormat ReadDdsPixelFormat(const uint8_t* bytes);
// True when the extended header with an explicit format follows the standard one.
[[nodiscard]] bool IsDx10DdsHeader(const DdsPixelFormat& pixelFormat);
// The GPU format of a pixel format without the extended header, or 0 when none matches.
[[nodiscard]] uint32_t GetDxgiFormatFromDdsPixelFormat(const DdsPixelFormat& pixelFormat);

// Size facts of every format code from 1 to 115. The video and palette formats (100 to
// 114) have 0 bits per pixel, which makes them unusable.
struct DxgiFormatInfo {
    uint32_t format;
    uint32_t creationFormat;
    uint32_t bitsPerPixel;
    uint32_t layoutFlags;  // bits 0-7 bytes per 4x4 block; see below
};
inline constexpr uint32_t kDxgiLayoutBlockCompressed = 0x20000000;
inline constexpr uint32_t kDxgiLayoutPackedPairs = 0x40000000;
inline constexpr uint32_t kDxgiFormatInfoCount = 115;

// The record of a format, or null for 0 and codes above 115.
[[nodiscard]] const DxgiFormatInfo* FindDxgiFormatInfo(uint32_t format);

// What a parsed DDS image asks of the device. Dimension 2 one-dimensional, 3
// two-dimensional (and cube), 4 volume.
struct DdsTextureDescription {
    uint32_t dimension = 0;
    uint32_t width = 0;
    uint32_t height = 1;
    uint32_t depth = 1;
    uint32_t mipCount = 1;
    uint32_t arraySize = 1;
    uint32_t format = 0;
    platform::gpu::Usage usage = platform::gpu::Usage::kDefault;
    uint32_t bindFlags = 0;
    uint32_t cpuAccessFlags = 0;
    uint32_t miscFlags = 0;
    bool cube = false;
};

// Makes the texture from its subresources and, when `view` is given, a view of all its
// mips and slices (an array, cube or cube-array view as the description asks). With a null
// `texture` the view keeps the texture alive. False, leaving nothing behind, for an unknown
// dimension or a device failure.
[[nodiscard]] bool CreateTextureFromDdsDescription(const platform::gpu::SubresourceData* initialData,
                                                   platform::gpu::Device* device,
                                                   const DdsTextureDescription& description,
                                                   platform::gpu::Texture** texture,
                                                   platform::gpu::ShaderResourceView** view);

}  // namespace rk::vadrel

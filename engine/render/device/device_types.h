#pragma once
#include <cstdint>

#include "platform/gpu/gpu_object.h"

// The engine's descriptions of GPU resources and views, and their translation into the
// GPU layer's. Dimensions, usages and flag words are the engine's own numbering.
namespace rk::vadrel {

enum EngineDimension : uint32_t {
    kDimensionUnknown = 0,
    kDimensionTexture1D = 1,
    kDimensionTexture1DArray = 2,
    kDimensionTexture2D = 3,
    kDimensionTexture2DArray = 4,
    kDimensionTexture2DMS = 5,
    kDimensionTexture2DMSArray = 6,
    kDimensionTexture3D = 7,
    kDimensionTextureCube = 8,
    kDimensionTextureCubeArray = 9,
    kDimensionBuffer = 10,
};

// Engine bind flags.
inline constexpr uint32_t kEngineBindShaderResource = 0x1;
inline constexpr uint32_t kEngineBindRenderTarget = 0x2;
inline constexpr uint32_t kEngineBindDepthStencil = 0x4;
inline constexpr uint32_t kEngineBindVertexBuffer = 0x8;
inline constexpr uint32_t kEngineBindIndexBuffer = 0x10;
inline constexpr uint32_t kEngineBindConstantBuffer = 0x20;
inline constexpr uint32_t kEngineBindStreamOutput = 0x40;
inline constexpr uint32_t kEngineBindUnorderedAccess = 0x80;
// Engine misc flags.
inline constexpr uint32_t kEngineMiscGenerateMips = 0x1;
inline constexpr uint32_t kEngineMiscShared = 0x2;
inline constexpr uint32_t kEngineMiscTextureCube = 0x4;
inline constexpr uint32_t kEngineMiscStructured = 0x20;
inline constexpr uint32_t kEngineMiscDrawIndirect = 0x400;
inline constexpr uint32_t kEngineMiscRawViews = 0x800;

// Engine usages: 0 default, 1 immutable, 2 dynamic, 3 staging, 4 immutable shared
// constant buffer, 5 dynamic with a CPU copy.
inline constexpr int32_t kEngineUsageDefault = 0;
inline constexpr int32_t kEngineUsageImmutable = 1;
inline constexpr int32_t kEngineUsageDynamic = 2;
inline constexpr int32_t kEngineUsageStaging = 3;
inline constexpr int32_t kEngineUsageSharedConstant = 4;
inline constexpr int32_t kEngineUsageDynamicWithCopy = 5;

// The size record of every texture-like object.
struct TextureInfo {
    uint32_t dimension = 0;
    uint32_t arraySize = 0;  // cube count for cube arrays
    uint32_t mipLevels = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t depth = 0;
    uint8_t surfaceFormat = 0;
    uint32_t multisampleLevel = 0;
    uint8_t srgb = 0;
};

struct SubresourceEntry {
    uint64_t data = 0;
    uint32_t rowPitch = 0;
    uint32_t reserved = 0;
};

struct TextureDesc {
    uint32_t dimension = kDimensionTexture2D;
    uint8_t surfaceFormat = 0;
    uint32_t width = 0;  // buffers: element stride in bytes
    uint32_t height = 1;
    uint32_t depth = 1;
    uint32_t mipLevels = 1;
    uint32_t arraySize = 1;  // buffers: size in bytes
    uint32_t bindFlags = 0;
    uint32_t miscFlags = 0;
    uint32_t srgb = 0;
    int32_t usage = kEngineUsageDefault;
    int32_t multisampleLevel = 0;
    const SubresourceEntry* initialData = nullptr;  // one per subresource, mips of a slice first
    const void* fileData = nullptr;
    uint64_t fileSize = 0;
    const char* debugName = nullptr;
    TextureInfo* info = nullptr;  // receives the created texture's info
};

struct BufferDesc {
    uint32_t size = 0;
    uint64_t initialData = 0;
    uint32_t bindFlags = 0;
    uint32_t elementFormat = 0;  // surface format id
    int32_t usage = kEngineUsageDefault;
};

struct ViewDesc {
    uint8_t surfaceFormat = 0;  // 0: the fallback format
    uint32_t kind = kDimensionUnknown;
    uint32_t mip = 0;
    uint32_t mipCount = 1;
    uint32_t firstSlice = 0;  // buffers: byte offset
    uint32_t sliceCount = 0;  // buffers: byte size
    uint32_t srgb = 0;
    uint32_t firstWSlice = 0;
    uint32_t wSize = 0;
    uint32_t fallbackFormat = 0;
};

struct UsageTranslation {
    platform::gpu::Usage usage;
    uint32_t cpuAccess;
};
[[nodiscard]] UsageTranslation TranslateUsage(int32_t usage);
[[nodiscard]] uint32_t TranslateBindFlags(uint32_t engineFlags);
[[nodiscard]] uint32_t TranslateMiscFlags(uint32_t engineFlags);

// The resource facts a view is made from.
struct ResourceInfo {
    platform::gpu::ResourceDimension dimension = platform::gpu::ResourceDimension::kUnknown;
    uint32_t width = 0;  // buffers: structure stride
    uint32_t height = 1;
    uint32_t depth = 1;
    uint32_t mipLevels = 1;
    uint32_t arraySize = 1;  // buffers: byte width
    uint32_t format = 0;
    uint32_t sampleCount = 1;
    uint32_t miscFlags = 0;
};
[[nodiscard]] ResourceInfo ReadResourceInfo(const platform::gpu::Resource& resource);

// The GPU layer's view description for an engine description over a resource; false for
// kinds the view class refuses.
enum class ViewClass { kShaderResource, kRenderTarget, kDepthStencil, kUnorderedAccess };
[[nodiscard]] bool MakeViewDesc(ViewClass viewClass, const ViewDesc& desc, const ResourceInfo& resource,
                                platform::gpu::ViewDesc* out);

struct MipSize {
    uint32_t width;
    uint32_t height;
};
[[nodiscard]] MipSize ScaleToMip(const ResourceInfo& resource, uint32_t mip);

// The size record of a view object, from its view and resource.
[[nodiscard]] TextureInfo TextureInfoFromView(ViewClass viewClass, const platform::gpu::ViewDesc& view,
                                              const ResourceInfo& resource);

}  // namespace rk::vadrel

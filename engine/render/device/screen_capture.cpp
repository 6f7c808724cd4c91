#include "engine/render/device/screen_capture.h"

#include <algorithm>
#include <cstring>

#include <png.h>

#include <vector>

#include "platform/gpu/format_info.h"

namespace rk::vadrel {

namespace gpu = platform::gpu;

namespace {

constexpr uint32_t kErrorNotSupported = 0x80070032u;

void PutLe32(uint8_t* p, uint32_t value) {
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
    p[2] = static_cast<uint8_t>(value >> 16);
    p[3] = static_cast<uint8_t>(value >> 24);
}

constexpr uint32_t FourCc(char a, char b, char c, char d) {
    return uint32_t(uint8_t(a)) | (uint32_t(uint8_t(b)) << 8) | (uint32_t(uint8_t(c)) << 16) |
           (uint32_t(uint8_t(d)) << 24);
}

bool IsBlockCompressed(uint32_t format) { return gpu::GetFormatInfo(format).blockCompressed; }

struct PixelFormat {
    uint32_t flags;
    uint32_t fourCc;
    uint32_t bits;
    uint32_t masks[4];
};

constexpr uint32_t kFourCcFlag = 0x4;
constexpr uint32_t kDx10 = FourCc('D', 'X', '1', '0');

PixelFormat PixelFormatOf(uint32_t typed) {
    switch (typed) {
    case gpu::kFormatR32G32B32A32Float: return {kFourCcFlag, 116, 0, {}};
    case gpu::kFormatR16G16B16A16Float: return {kFourCcFlag, 113, 0, {}};
    case gpu::kFormatR16G16B16A16Unorm: return {kFourCcFlag, 36, 0, {}};
    case gpu::kFormatR16G16B16A16Snorm: return {kFourCcFlag, 110, 0, {}};
    case gpu::kFormatR32G32Float: return {kFourCcFlag, 115, 0, {}};
    case gpu::kFormatR8G8B8A8Unorm: return {0x41, 0, 32, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}};
    case gpu::kFormatR16G16Float: return {kFourCcFlag, 112, 0, {}};
    case gpu::kFormatR16G16Unorm: return {0x40, 0, 32, {0xFFFF, 0xFFFF0000, 0, 0}};
    case gpu::kFormatR32Float: return {kFourCcFlag, 114, 0, {}};
    case gpu::kFormatR8G8Unorm: return {0x20001, 0, 16, {0xFF, 0, 0, 0xFF00}};
    case gpu::kFormatR16Float: return {kFourCcFlag, 111, 0, {}};
    case gpu::kFormatR16Unorm: return {0x20000, 0, 16, {0xFFFF, 0, 0, 0}};
    case gpu::kFormatR8Unorm: return {0x20000, 0, 8, {0xFF, 0, 0, 0}};
    case gpu::kFormatA8Unorm: return {0x2, 0, 8, {0, 0, 0, 0xFF}};
    case gpu::kFormatBc1Unorm: return {kFourCcFlag, FourCc('D', 'X', 'T', '1'), 0, {}};
    case gpu::kFormatBc2Unorm: return {kFourCcFlag, FourCc('D', 'X', 'T', '3'), 0, {}};
    case gpu::kFormatBc3Unorm: return {kFourCcFlag, FourCc('D', 'X', 'T', '5'), 0, {}};
    case gpu::kFormatBc4Unorm: return {kFourCcFlag, FourCc('B', 'C', '4', 'U'), 0, {}};
    case gpu::kFormatBc4Snorm: return {kFourCcFlag, FourCc('B', 'C', '4', 'S'), 0, {}};
    case gpu::kFormatBc5Unorm: return {kFourCcFlag, FourCc('B', 'C', '5', 'U'), 0, {}};
    case gpu::kFormatBc5Snorm: return {kFourCcFlag, FourCc('B', 'C', '5', 'S'), 0, {}};
    case gpu::kFormatB5G6R5Unorm: return {0x40, 0, 16, {0xF800, 0x7E0, 0x1F, 0}};
    case gpu::kFormatB5G5R5A1Unorm: return {0x41, 0, 16, {0x7C00, 0x3E0, 0x1F, 0x8000}};
    case gpu::kFormatB8G8R8A8Unorm: return {0x41, 0, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}};
    case gpu::kFormatB8G8R8X8Unorm: return {0x40, 0, 32, {0xFF0000, 0xFF00, 0xFF, 0}};
    default: return {kFourCcFlag, kDx10, 0, {}};
    }
}

template <class T>
struct Held {
    T* object = nullptr;
    ~Held() {
        if (object != nullptr) object->Release();
    }
    T** operator&() { return &object; }
};

}  // namespace

uint32_t ToTypedFormat(uint32_t format) {
    switch (format) {
    case gpu::kFormatR32G32B32A32Typeless: return gpu::kFormatR32G32B32A32Float;
    case gpu::kFormatR32G32B32Typeless: return gpu::kFormatR32G32B32Float;
    case gpu::kFormatR16G16B16A16Typeless: return gpu::kFormatR16G16B16A16Unorm;
    case gpu::kFormatR32G32Typeless: return gpu::kFormatR32G32Float;
    case gpu::kFormatR10G10B10A2Typeless: return gpu::kFormatR10G10B10A2Unorm;
    case gpu::kFormatR8G8B8A8Typeless: return gpu::kFormatR8G8B8A8Unorm;
    case gpu::kFormatR16G16Typeless: return gpu::kFormatR16G16Unorm;
    case gpu::kFormatR32Typeless: return gpu::kFormatR32Float;
    case gpu::kFormatR8G8Typeless: return gpu::kFormatR8G8Unorm;
    case gpu::kFormatR16Typeless: return gpu::kFormatR16Unorm;
    case gpu::kFormatR8Typeless: return gpu::kFormatR8Unorm;
    case gpu::kFormatBc1Typeless: return gpu::kFormatBc1Unorm;
    case gpu::kFormatBc2Typeless: return gpu::kFormatBc2Unorm;
    case gpu::kFormatBc3Typeless: return gpu::kFormatBc3Unorm;
    case gpu::kFormatBc4Typeless: return gpu::kFormatBc4Unorm;
    case gpu::kFormatBc5Typeless: return gpu::kFormatBc5Unorm;
    case gpu::kFormatB8G8R8A8Typeless: return gpu::kFormatB8G8R8A8Unorm;
    case gpu::kFormatB8G8R8X8Typeless: return gpu::kFormatB8G8R8X8Unorm;
    case gpu::kFormatBc7Typeless: return gpu::kFormatBc7Unorm;
    default: return format;
    }
}

SurfaceSize ComputeSurfaceSize(uint32_t width, uint32_t height, uint32_t format) {
    const gpu::FormatInfo info = gpu::GetFormatInfo(format);
    SurfaceSize size;
    if (info.blockCompressed) {
        const uint64_t across = width > 0 ? std::max<uint64_t>(1, (uint64_t{width} + 3) / 4) : 0;
        const uint64_t down = height > 0 ? std::max<uint64_t>(1, (uint64_t{height} + 3) / 4) : 0;
        size.rowBytes = across * info.bytesPerElement;
        size.rowCount = down;
    } else {
        size.rowBytes = (uint64_t{width} * info.bytesPerElement * 8 + 7) / 8;
        size.rowCount = height;
    }
    size.totalBytes = size.rowBytes * size.rowCount;
    return size;
}

int32_t CopyToStagingTexture(gpu::Device& device, gpu::DeviceContext& context, gpu::Resource* source,
                             uint32_t convertTo, gpu::Texture** staging) {
    *staging = nullptr;
    if (source == nullptr) return gpu::kErrorInvalidArgument;
    if (source->GetKind() != gpu::ObjectKind::kTexture || source->GetDimension() != gpu::ResourceDimension::kTexture2D) {
        return static_cast<int32_t>(kErrorNotSupported);
    }
    auto* texture = static_cast<gpu::Texture*>(source);
    gpu::TextureDesc desc = texture->GetDesc();
    if (desc.sample.count >= 2) {
        if (convertTo != 0 && convertTo != desc.format) return gpu::kErrorFail;
        gpu::TextureDesc resolvedDesc = desc;
        resolvedDesc.sample = {1, 0};
        Held<gpu::Texture> resolved;
        int32_t result = device.CreateTexture(resolvedDesc, nullptr, &resolved);
        if (!gpu::IsOk(result)) return result;
        for (uint32_t slice = 0; slice < desc.arraySize; ++slice) {
            for (uint32_t level = 0; level < desc.mipLevels; ++level) {
                const uint32_t index = slice * desc.mipLevels + level;
                context.ResolveSubresource(resolved.object, index, source, index, ToTypedFormat(desc.format));
            }
        }
        gpu::TextureDesc stagingDesc = resolvedDesc;
        stagingDesc.bindFlags = 0;
        stagingDesc.cpuAccessFlags = gpu::kCpuAccessRead;
        stagingDesc.usage = gpu::Usage::kStaging;
        result = device.CreateTexture(stagingDesc, nullptr, staging);
        if (!gpu::IsOk(result)) return result;
        context.CopyResource(*staging, resolved.object);
        return gpu::kOk;
    }
    if (convertTo == 0 && desc.usage == gpu::Usage::kStaging && (desc.cpuAccessFlags & gpu::kCpuAccessRead) != 0) {
        texture->AddRef();
        *staging = texture;
        return gpu::kOk;
    }
    gpu::TextureDesc stagingDesc = desc;
    stagingDesc.miscFlags &= gpu::kMiscTextureCube;
    if (convertTo != 0) stagingDesc.format = convertTo;
    stagingDesc.bindFlags = 0;
    stagingDesc.cpuAccessFlags = gpu::kCpuAccessRead;
    stagingDesc.usage = gpu::Usage::kStaging;
    const int32_t result = device.CreateTexture(stagingDesc, nullptr, staging);
    if (!gpu::IsOk(result)) return result;
    if (convertTo != 0) {
        for (uint32_t level = 0; level < desc.mipLevels; ++level) {
            for (uint32_t slice = 0; slice < desc.arraySize; ++slice) {
                const uint32_t index = slice * desc.mipLevels + level;
                context.CopySubresourceRegion(*staging, index, 0, 0, 0, source, index, nullptr);
            }
        }
    } else {
        context.CopyResource(*staging, source);
    }
    return gpu::kOk;
}

BlobObject* SaveDdsToMemory(gpu::Device& device, gpu::DeviceContext& context, gpu::Resource* source,
                            uint32_t viewFormat) {
    Held<gpu::Texture> staging;
    if (!gpu::IsOk(CopyToStagingTexture(device, context, source, 0, &staging))) return nullptr;
    const gpu::TextureDesc& desc = staging.object->GetDesc();
    const bool cube = (desc.miscFlags & gpu::kMiscTextureCube) != 0;
    const bool compressed = IsBlockCompressed(desc.format);
    const SurfaceSize level0 = ComputeSurfaceSize(desc.width, desc.height, desc.format);

    uint8_t header[148] = {};
    PutLe32(header, FourCc('D', 'D', 'S', ' '));
    PutLe32(header + 4, 124);
    PutLe32(header + 8, 0x21007 | (compressed ? 0x80000 : 0x8));
    PutLe32(header + 12, desc.height);
    PutLe32(header + 16, desc.width);
    PutLe32(header + 20, static_cast<uint32_t>(compressed ? level0.totalBytes : level0.rowBytes));
    PutLe32(header + 28, desc.mipLevels);
    PutLe32(header + 108, cube ? 0x1008 : 0x1000);
    if (cube) PutLe32(header + 112, 0xFE00);
    PixelFormat pixel = PixelFormatOf(ToTypedFormat(viewFormat));
    uint32_t headerSize = 128;
    if (cube || pixel.fourCc == kDx10) {
        const bool cubeExtension = cube;
        PutLe32(header + 128, cubeExtension ? ToTypedFormat(viewFormat) : desc.format);
        PutLe32(header + 132, 3);
        PutLe32(header + 136, cubeExtension ? 4 : 0);
        PutLe32(header + 140, cubeExtension ? desc.arraySize / 6 : 1);
        pixel = {kFourCcFlag, kDx10, 0, {}};
        headerSize = 148;
    }
    PutLe32(header + 76, 32);
    PutLe32(header + 80, pixel.flags);
    PutLe32(header + 84, pixel.fourCc);
    PutLe32(header + 88, pixel.bits);
    for (int i = 0; i < 4; ++i) PutLe32(header + 92 + 4 * i, pixel.masks[i]);

    // Every level of every slice, summed exactly: a data area sized from level 0 alone
    // cannot hold every chain.
    uint64_t dataBytes = 0;
    for (uint32_t level = 0; level < desc.mipLevels; ++level) {
        dataBytes += ComputeSurfaceSize(std::max(desc.width >> level, 1u), std::max(desc.height >> level, 1u),
                                        desc.format).totalBytes;
    }
    dataBytes *= desc.arraySize;
    if (dataBytes > kMaxCaptureBytes - headerSize) return nullptr;
    BlobObject* blob = BlobObject::Create(headerSize + dataBytes);
    if (blob == nullptr) return nullptr;
    auto* out = static_cast<uint8_t*>(blob->Data());
    std::memset(out, 0, headerSize + dataBytes);
    std::memcpy(out, header, headerSize);
    uint64_t offset = headerSize;
    for (uint32_t slice = 0; slice < desc.arraySize; ++slice) {
        for (uint32_t level = 0; level < desc.mipLevels; ++level) {
            gpu::MappedSubresource mapped;
            const uint32_t index = slice * desc.mipLevels + level;
            const int32_t result = context.Map(staging.object, index, gpu::MapMode::kRead, 0, &mapped);
            if (!gpu::IsOk(result) || mapped.data == nullptr) {
                if (gpu::IsOk(result)) context.Unmap(staging.object, index);
                blob->DestroyThis();
                return nullptr;
            }
            const SurfaceSize size = ComputeSurfaceSize(std::max(desc.width >> level, 1u),
                                                        std::max(desc.height >> level, 1u), desc.format);
            for (uint64_t row = 0; row < size.rowCount; ++row) {
                std::memcpy(out + offset, static_cast<const uint8_t*>(mapped.data) + row * mapped.rowPitch,
                            size.rowBytes);
                offset += size.rowBytes;
            }
            context.Unmap(staging.object, index);
        }
    }
    return blob;
}

BlobObject* SaveTgaToMemory(gpu::Device& device, gpu::DeviceContext& context, gpu::Resource* source) {
    Held<gpu::Texture> staging;
    if (!gpu::IsOk(CopyToStagingTexture(device, context, source, gpu::kFormatR8G8B8A8Unorm, &staging))) return nullptr;
    const gpu::TextureDesc& desc = staging.object->GetDesc();
    // The header stores both sides in 16 bits.
    if (desc.width > 0xFFFF || desc.height > 0xFFFF) return nullptr;
    gpu::MappedSubresource mapped;
    if (!gpu::IsOk(context.Map(staging.object, 0, gpu::MapMode::kRead, 0, &mapped))) return nullptr;
    if (mapped.data == nullptr) {
        context.Unmap(staging.object, 0);
        return nullptr;
    }
    const uint64_t rowBytes = uint64_t{desc.width} * 4;
    BlobObject* blob = BlobObject::Create(rowBytes * desc.height + 18);
    if (blob == nullptr) {
        context.Unmap(staging.object, 0);
        return nullptr;
    }
    auto* out = static_cast<uint8_t*>(blob->Data());
    std::memset(out, 0, blob->Size());
    out[2] = 2;
    out[12] = static_cast<uint8_t>(desc.width);
    out[13] = static_cast<uint8_t>(desc.width >> 8);
    out[14] = static_cast<uint8_t>(desc.height);
    out[15] = static_cast<uint8_t>(desc.height >> 8);
    out[16] = 32;
    out[17] = 0x08;
    for (uint32_t row = 0; row < desc.height; ++row) {
        const uint8_t* in = static_cast<const uint8_t*>(mapped.data) + uint64_t{row} * mapped.rowPitch;
        uint8_t* to = out + 18 + (uint64_t{desc.height} - 1 - row) * rowBytes;
        for (uint32_t x = 0; x < desc.width; ++x) {
            to[x * 4 + 0] = in[x * 4 + 2];
            to[x * 4 + 1] = in[x * 4 + 1];
            to[x * 4 + 2] = in[x * 4 + 0];
            to[x * 4 + 3] = in[x * 4 + 3];
        }
    }
    context.Unmap(staging.object, 0);
    return blob;
}

BlobObject* SaveImageToMemory(gpu::Device& device, gpu::DeviceContext& context, gpu::Resource* source,
                              uint32_t kind) {
    constexpr uint32_t kPng = 1;
    constexpr uint32_t kBmp = 3;
    if (kind != kPng && kind != kBmp) return nullptr;
    Held<gpu::Texture> staging;
    if (!gpu::IsOk(CopyToStagingTexture(device, context, source, gpu::kFormatR8G8B8A8Unorm, &staging))) return nullptr;
    const gpu::TextureDesc& desc = staging.object->GetDesc();
    gpu::MappedSubresource mapped;
    if (!gpu::IsOk(context.Map(staging.object, 0, gpu::MapMode::kRead, 0, &mapped))) return nullptr;
    if (mapped.data == nullptr) {
        context.Unmap(staging.object, 0);
        return nullptr;
    }
    std::vector<uint8_t> rgba(uint64_t{desc.width} * desc.height * 4);
    for (uint32_t row = 0; row < desc.height; ++row) {
        std::memcpy(&rgba[uint64_t{row} * desc.width * 4], static_cast<const uint8_t*>(mapped.data) + uint64_t{row} * mapped.rowPitch,
                    uint64_t{desc.width} * 4);
    }
    context.Unmap(staging.object, 0);
    if (kind == kPng) {
        png_image image;
        std::memset(&image, 0, sizeof(image));
        image.version = PNG_IMAGE_VERSION;
        image.width = desc.width;
        image.height = desc.height;
        // Most formats are written as 24-bit colour.
        image.format = PNG_FORMAT_RGB;
        std::vector<uint8_t> rgb(uint64_t{desc.width} * desc.height * 3);
        for (uint64_t i = 0; i < uint64_t{desc.width} * desc.height; ++i) std::memcpy(&rgb[i * 3], &rgba[i * 4], 3);
        png_alloc_size_t size = 0;
        if (png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr) == 0 || size == 0) return nullptr;
        BlobObject* blob = BlobObject::Create(size);
        if (blob == nullptr) return nullptr;
        if (png_image_write_to_memory(&image, blob->Data(), &size, 0, rgb.data(), 0, nullptr) == 0) {
            blob->DestroyThis();
            return nullptr;
        }
        return blob;
    }
    // BMP: a 14-byte file header, a 40-byte information header, then bottom-up rows of
    // blue, green, red padded to 4 bytes.
    const uint64_t rowBytes = (uint64_t{desc.width} * 3 + 3) & ~uint64_t{3};
    const uint64_t pixelBytes = rowBytes * desc.height;
    if (pixelBytes > kMaxCaptureBytes - 54) return nullptr;
    BlobObject* blob = BlobObject::Create(54 + pixelBytes);
    if (blob == nullptr) return nullptr;
    auto* out = static_cast<uint8_t*>(blob->Data());
    std::memset(out, 0, 54 + pixelBytes);
    out[0] = 'B';
    out[1] = 'M';
    PutLe32(out + 2, static_cast<uint32_t>(54 + pixelBytes));
    PutLe32(out + 10, 54);
    PutLe32(out + 14, 40);
    PutLe32(out + 18, desc.width);
    PutLe32(out + 22, desc.height);
    out[26] = 1;
    out[28] = 24;
    PutLe32(out + 34, static_cast<uint32_t>(pixelBytes));
    PutLe32(out + 38, 2835);  // 72 dots per inch
    PutLe32(out + 42, 2835);
    for (uint32_t row = 0; row < desc.height; ++row) {
        const uint8_t* in = &rgba[uint64_t{desc.height - 1 - row} * desc.width * 4];
        uint8_t* to = out + 54 + row * rowBytes;
        for (uint32_t x = 0; x < desc.width; ++x) {
            to[x * 3 + 0] = in[x * 4 + 2];
            to[x * 3 + 1] = in[x * 4 + 1];
            to[x * 3 + 2] = in[x * 4 + 0];
        }
    }
    return blob;
}

BlobObject* ReadTextureBytes(gpu::Device& device, gpu::DeviceContext& context, gpu::Resource* source,
                             uint32_t subresource, TextureBytes* out, uint32_t convertTo) {
    Held<gpu::Texture> staging;
    if (!gpu::IsOk(CopyToStagingTexture(device, context, source, convertTo, &staging))) return nullptr;
    gpu::MappedSubresource mapped;
    if (!gpu::IsOk(context.Map(staging.object, subresource, gpu::MapMode::kRead, 0, &mapped))) return nullptr;
    if (mapped.data == nullptr) {
        context.Unmap(staging.object, subresource);
        return nullptr;
    }
    BlobObject* blob = BlobObject::Create(mapped.depthPitch);
    if (blob != nullptr) {
        std::memcpy(blob->Data(), mapped.data, mapped.depthPitch);
        *out = {blob->Data(), mapped.rowPitch, mapped.depthPitch};
    }
    context.Unmap(staging.object, subresource);
    return blob;
}

}  // namespace rk::vadrel

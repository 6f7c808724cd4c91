#include "engine/render/device/texture_file_loader.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "engine/render/device/dds_format.h"
#include "platform/gpu/format_info.h"

namespace rk::vadrel {

namespace gpu = platform::gpu;

namespace {

uint32_t ReadLe32(const uint8_t* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

uint32_t ReadLe16(const uint8_t* p) { return uint32_t{p[0]} | (uint32_t{p[1]} << 8); }

constexpr uint32_t TextureFileLoaderFourCc(char a, char b, char c, char d) {
    return uint32_t(uint8_t(a)) | (uint32_t(uint8_t(b)) << 8) | (uint32_t(uint8_t(c)) << 16) |
           (uint32_t(uint8_t(d)) << 24);
}

constexpr uint32_t kDdsMagic = TextureFileLoaderFourCc('D', 'D', 'S', ' ');
constexpr uint32_t kDdsFlagHeight = 0x2;
constexpr uint32_t kDdsFlagDepth = 0x800000;
constexpr uint32_t kCaps2Cube = 0x200;
constexpr uint32_t kCaps2AllFaces = 0xFE00;
constexpr uint32_t kMaxArraySize = 2048;
constexpr uint32_t kMaxSide = 16384;
constexpr uint32_t kMaxVolumeSide = 2048;

const std::array<GpuFormatInfo, gpu::kFormatCount>& FormatTable() {
    static const std::array<GpuFormatInfo, gpu::kFormatCount> table = [] {
        std::array<GpuFormatInfo, gpu::kFormatCount> entries{};
        for (uint32_t format = 1; format < gpu::kFormatCount; ++format) {
            const gpu::FormatInfo info = gpu::GetFormatInfo(format);
            if (info.bytesPerElement == 0) continue;
            entries[format].format = format;
            if (info.blockCompressed) {
                entries[format].bitsPerPixel = info.bytesPerElement * 8 / 16;
                entries[format].flags = kFormatBlockCompressed | info.bytesPerElement;
            } else {
                entries[format].bitsPerPixel = info.bytesPerElement * 8;
            }
        }
        return entries;
    }();
    return table;
}

uint32_t Half(uint32_t value) { return std::max(value / 2, 1u); }

}  // namespace

const GpuFormatInfo* FindGpuFormatInfo(uint32_t format) {
    if (format >= gpu::kFormatCount) return nullptr;
    const GpuFormatInfo& entry = FormatTable()[format];
    return entry.bitsPerPixel != 0 ? &entry : nullptr;
}

uint32_t ToSrgbFormat(uint32_t format) {
    switch (format) {
    case gpu::kFormatR8G8B8A8Unorm: return gpu::kFormatR8G8B8A8UnormSrgb;
    case gpu::kFormatBc1Unorm: return gpu::kFormatBc1UnormSrgb;
    case gpu::kFormatBc2Unorm: return gpu::kFormatBc2UnormSrgb;
    case gpu::kFormatBc3Unorm: return gpu::kFormatBc3UnormSrgb;
    case gpu::kFormatB8G8R8A8Unorm: return gpu::kFormatB8G8R8A8UnormSrgb;
    case gpu::kFormatB8G8R8X8Unorm: return gpu::kFormatB8G8R8X8UnormSrgb;
    case gpu::kFormatBc7Unorm: return gpu::kFormatBc7UnormSrgb;
    default: return format;
    }
}

bool IsDdsImage(const void* data, uint64_t size) {
    return data != nullptr && size >= kDdsHeaderSize && ReadLe32(static_cast<const uint8_t*>(data)) == kDdsMagic;
}

bool ParseDdsImage(const void* data, uint64_t size, DdsImageInfo* info) {
    if (!IsDdsImage(data, size)) return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    const uint8_t* pixelFormat = bytes + 76;
    if (ReadLe32(bytes + 4) != 124 || ReadLe32(pixelFormat) != 32) return false;
    const uint32_t headerFlags = ReadLe32(bytes + 8);
    const bool dx10 = IsDx10DdsHeader(ReadDdsPixelFormat(pixelFormat));
    if (dx10 && size < kDdsDx10HeaderSize) return false;
    const uint32_t headerSize = dx10 ? kDdsDx10HeaderSize : kDdsHeaderSize;

    DdsImageInfo parsed;
    parsed.height = ReadLe32(bytes + 12);
    parsed.width = ReadLe32(bytes + 16);
    parsed.mipCount = std::max(ReadLe32(bytes + 28), 1u);
    if (parsed.mipCount > kDdsMaxMips) return false;
    if (dx10) {
        parsed.format = FindGpuFormatInfo(ReadLe32(bytes + 128));
        parsed.arraySize = ReadLe32(bytes + 140);
        if (parsed.format == nullptr || parsed.arraySize == 0) return false;
        parsed.dimension = ReadLe32(bytes + 132);
        switch (parsed.dimension) {
        case 2:
            if ((headerFlags & kDdsFlagHeight) != 0 && parsed.height != 1) return false;
            parsed.height = 1;
            parsed.depth = 1;
            break;
        case 3:
            parsed.depth = 1;
            if ((ReadLe32(bytes + 136) & 0x4) != 0) {
                parsed.cube = true;
                parsed.arraySize *= 6;
            }
            break;
        case 4:
            if (parsed.arraySize > 1 || (headerFlags & kDdsFlagDepth) == 0) return false;
            parsed.depth = ReadLe32(bytes + 24);
            break;
        default:
            return false;
        }
    } else {
        parsed.format = FindGpuFormatInfo(GetDxgiFormatFromDdsPixelFormat(ReadDdsPixelFormat(pixelFormat)));
        if (parsed.format == nullptr) return false;
        if ((headerFlags & kDdsFlagDepth) != 0) {
            parsed.dimension = 4;
            parsed.depth = ReadLe32(bytes + 24);
        } else {
            parsed.dimension = 3;
            parsed.depth = 1;
            const uint32_t caps2 = ReadLe32(bytes + 112);
            if ((caps2 & kCaps2Cube) != 0) {
                if ((caps2 & kCaps2AllFaces) != kCaps2AllFaces) return false;
                parsed.cube = true;
                parsed.arraySize = 6;
            }
        }
    }
    const bool fits = parsed.dimension == 4 ? parsed.width <= kMaxVolumeSide && parsed.height <= kMaxVolumeSide &&
                                                  parsed.depth <= kMaxVolumeSide
                                            : parsed.arraySize <= kMaxArraySize * (parsed.cube ? 6 : 1) &&
                                                  parsed.width <= kMaxSide && parsed.height <= kMaxSide;
    if (!fits || parsed.width == 0 || parsed.height == 0 || parsed.depth == 0) return false;
    parsed.subresourceCount = parsed.mipCount * parsed.arraySize;
    parsed.pixels = bytes + headerSize;
    parsed.pixelBytes = size - headerSize;
    *info = parsed;
    return true;
}

bool LayOutDdsSubresources(const DdsImageInfo& info, std::vector<gpu::SubresourceData>* table) {
    table->clear();
    table->reserve(info.subresourceCount);
    uint64_t offset = 0;
    const uint32_t flags = info.format->flags;
    for (uint32_t slice = 0; slice < info.arraySize; ++slice) {
        uint32_t w = info.width;
        uint32_t h = info.height;
        uint32_t d = info.depth;
        for (uint32_t mip = 0; mip < info.mipCount; ++mip) {
            uint64_t rowPitch = 0;
            uint64_t rows = h;
            if ((flags & kFormatBlockCompressed) != 0) {
                rowPitch = uint64_t{flags & 0xFF} * ((uint64_t{w} + 3) / 4);
                rows = (uint64_t{h} + 3) / 4;
            } else if ((flags & kFormatPackedPairs) != 0) {
                rowPitch = ((uint64_t{w} + 1) / 2) * 4;
            } else {
                rowPitch = (uint64_t{info.format->bitsPerPixel} * w + 7) / 8;
            }
            const uint64_t slicePitch = rows * rowPitch;
            table->push_back({info.pixels + offset, static_cast<uint32_t>(rowPitch), static_cast<uint32_t>(slicePitch)});
            offset += slicePitch * d;
            if (offset > info.pixelBytes) return false;
            w = Half(w);
            h = Half(h);
            d = Half(d);
        }
    }
    return true;
}

bool CreateTextureFromDds(gpu::Device* device, const void* data, uint64_t size, gpu::Usage usage, uint32_t bindFlags,
                          uint32_t cpuAccessFlags, uint32_t miscFlags, bool forceSrgb, gpu::Texture** texture,
                          gpu::ShaderResourceView** view) {
    if (texture != nullptr) *texture = nullptr;
    if (view != nullptr) *view = nullptr;
    if (device == nullptr || (texture == nullptr && view == nullptr)) return false;
    DdsImageInfo info;
    std::vector<gpu::SubresourceData> table;
    if (!ParseDdsImage(data, size, &info) || !LayOutDdsSubresources(info, &table)) return false;
    DdsTextureDescription description;
    description.dimension = info.dimension;
    description.width = info.width;
    description.height = info.height;
    description.depth = info.depth;
    description.mipCount = info.mipCount;
    description.arraySize = info.arraySize;
    description.format = forceSrgb ? ToSrgbFormat(info.format->format) : info.format->format;
    description.usage = usage;
    description.bindFlags = bindFlags;
    description.cpuAccessFlags = cpuAccessFlags;
    description.miscFlags = miscFlags;
    description.cube = info.cube;
    return CreateTextureFromDdsDescription(table.data(), device, description, texture, view);
}

bool IsTgaImage(const void* data, uint64_t size) {
    static constexpr char kSignature[16] = {'T', 'R', 'U', 'E', 'V', 'I', 'S', 'I', 'O', 'N', '-', 'X', 'F', 'I', 'L', 'E'};
    return data != nullptr && size >= kTgaHeaderSize &&
           std::memcmp(static_cast<const uint8_t*>(data) + size - 18, kSignature, sizeof(kSignature)) == 0;
}

bool DecodeTgaRunLength(uint8_t* destination, uint64_t destinationSize, const uint8_t* source, uint64_t sourceSize,
                        uint32_t pixelDepth) {
    const uint32_t pixelSize = pixelDepth / 8;
    if (pixelSize == 0 || pixelSize > 4) return false;
    uint64_t written = 0;
    uint64_t read = 0;
    while (written < destinationSize) {
        if (read >= sourceSize) return false;
        const uint8_t header = source[read++];
        const uint64_t count = (header & 0x7F) + 1u;
        // A packet may cross row ends but never the end of the image.
        const uint64_t pixels = std::min<uint64_t>(count, (destinationSize - written) / pixelSize);
        if (pixels == 0) return false;
        if ((header & 0x80) != 0) {
            if (sourceSize - read < pixelSize) return false;
            for (uint64_t i = 0; i < pixels; ++i) {
                std::memcpy(destination + written, source + read, pixelSize);
                written += pixelSize;
            }
            read += pixelSize;
        } else {
            if ((sourceSize - read) / pixelSize < count) return false;
            std::memcpy(destination + written, source + read, pixels * pixelSize);
            written += pixels * pixelSize;
            read += count * pixelSize;
        }
    }
    return true;
}

bool ParseTgaImage(TgaWorkBuffers* buffers, const void* data, uint64_t size, bool forceSrgb, TgaImageInfo* info) {
    if (data == nullptr || size < kTgaHeaderSize + kTgaFooterSize + 1 || !IsTgaImage(data, size)) return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    const uint32_t depth = bytes[16];
    uint32_t format = 0;
    switch (depth) {
    case 8: format = gpu::kFormatR8Unorm; break;
    case 16: format = gpu::kFormatR8G8Unorm; break;
    case 24:
    case 32: format = forceSrgb ? gpu::kFormatR8G8B8A8UnormSrgb : gpu::kFormatR8G8B8A8Unorm; break;
    default: return false;
    }
    const uint32_t width = ReadLe16(bytes + 12);
    const uint32_t height = ReadLe16(bytes + 14);
    if (width == 0 || height == 0 || width > kTgaMaxSide || height > kTgaMaxSide) return false;
    const uint32_t pixelSize = depth / 8;
    const uint64_t rowBytes = uint64_t{width} * pixelSize;
    const uint64_t imageBytes = rowBytes * height;
    const uint64_t sourceSize = size - kTgaHeaderSize - kTgaFooterSize;
    const uint8_t* pixels = bytes + kTgaHeaderSize;

    if ((bytes[2] & 0x08) != 0) {
        // Each packet of at least 1 + pixelSize bytes yields at most 128 pixels: a file too
        // short for its size is refused before anything is allocated for it.
        const uint64_t mostPixels = (sourceSize / (1 + pixelSize) + 1) * 128;
        if (uint64_t{width} * height > mostPixels) return false;
        buffers->decoded.assign(imageBytes, 0);
        if (!DecodeTgaRunLength(buffers->decoded.data(), imageBytes, pixels, sourceSize, depth)) return false;
        pixels = buffers->decoded.data();
    } else if (imageBytes > sourceSize) {
        return false;
    }
    if ((bytes[17] & 0x20) == 0) {
        buffers->flipped.resize(imageBytes);
        for (uint32_t row = 0; row < height; ++row) {
            std::memcpy(buffers->flipped.data() + row * rowBytes, pixels + (height - 1 - row) * rowBytes, rowBytes);
        }
        pixels = buffers->flipped.data();
    }
    uint64_t rowPitch = rowBytes;
    if (depth >= 24) {
        buffers->expanded.resize(uint64_t{width} * height * 4);
        uint8_t* out = buffers->expanded.data();
        for (uint64_t i = 0; i < uint64_t{width} * height; ++i) {
            const uint8_t* in = pixels + i * pixelSize;
            out[i * 4 + 0] = in[2];
            out[i * 4 + 1] = in[1];
            out[i * 4 + 2] = in[0];
            out[i * 4 + 3] = depth == 32 ? in[3] : 255;
        }
        pixels = out;
        rowPitch = uint64_t{width} * 4;
    }
    *info = {width, height, format, pixels, rowPitch};
    return true;
}

int32_t CreateTextureFromTga(gpu::Device* device, const void* data, uint64_t size, gpu::Usage usage,
                             uint32_t bindFlags, uint32_t cpuAccessFlags, uint32_t miscFlags, bool forceSrgb,
                             gpu::Texture** texture, gpu::ShaderResourceView** view) {
    if (texture != nullptr) *texture = nullptr;
    if (view != nullptr) *view = nullptr;
    if (device == nullptr || data == nullptr || (texture == nullptr && view == nullptr)) return gpu::kErrorInvalidArgument;
    TgaWorkBuffers buffers;
    TgaImageInfo info;
    if (!ParseTgaImage(&buffers, data, size, forceSrgb, &info)) return gpu::kErrorFail;
    gpu::TextureDesc desc;
    desc.width = info.width;
    desc.height = info.height;
    desc.format = info.format;
    desc.usage = usage;
    desc.bindFlags = bindFlags;
    desc.cpuAccessFlags = cpuAccessFlags;
    desc.miscFlags = miscFlags & ~gpu::kMiscTextureCube;
    const gpu::SubresourceData initial{info.pixels, static_cast<uint32_t>(info.rowPitch), 0};
    gpu::Texture* made = nullptr;
    int32_t result = device->CreateTexture(desc, &initial, &made);
    if (!gpu::IsOk(result)) return result;
    if (view != nullptr) {
        result = device->CreateShaderResourceView(made, nullptr, view);
        if (!gpu::IsOk(result)) {
            made->Release();
            return result;
        }
    }
    if (texture != nullptr) {
        *texture = made;
    } else {
        made->Release();
    }
    return gpu::kOk;
}

}  // namespace rk::vadrel

#include "engine/render/device/dds_format.h"

#include <array>

namespace rk::vadrel {

namespace gpu = platform::gpu;

namespace {

constexpr uint32_t FourCc(const char (&text)[5]) {
    return uint32_t(uint8_t(text[0])) | (uint32_t(uint8_t(text[1])) << 8) | (uint32_t(uint8_t(text[2])) << 16) |
           (uint32_t(uint8_t(text[3])) << 24);
}

uint32_t ReadLe32(const uint8_t* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

struct MaskRow {
    uint32_t bits, r, g, b, a, format;
};

constexpr MaskRow kRgbRows[] = {
    {32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000, 28},  // R8G8B8A8
    {32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000, 87},  // B8G8R8A8
    {32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0, 88},           // B8G8R8X8
    {32, 0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000, 24},  // R10G10B10A2
    {32, 0x0000FFFF, 0xFFFF0000, 0, 0, 35},                    // R16G16
    {32, 0xFFFFFFFF, 0, 0, 0, 41},                             // R32 float
    {16, 0x7C00, 0x03E0, 0x001F, 0x8000, 86},                  // B5G5R5A1
    {16, 0xF800, 0x07E0, 0x001F, 0, 85},                       // B5G6R5
    {16, 0x0F00, 0x00F0, 0x000F, 0xF000, 115},                 // B4G4R4A4
};

constexpr MaskRow kLuminanceRows[] = {
    {8, 0xFF, 0, 0, 0, 61},         // R8
    {16, 0xFFFF, 0, 0, 0, 56},      // R16
    {16, 0xFF, 0, 0, 0xFF00, 49},   // R8G8
};

struct FourCcRow {
    uint32_t code, format;
};

constexpr FourCcRow kFourCcRows[] = {
    {FourCc("DXT1"), 71}, {FourCc("DXT3"), 74}, {FourCc("DXT5"), 77}, {FourCc("DXT2"), 74},
    {FourCc("DXT4"), 77}, {FourCc("ATI1"), 80}, {FourCc("BC4U"), 80}, {FourCc("BC4S"), 81},
    {FourCc("ATI2"), 83}, {FourCc("BC5U"), 83}, {FourCc("BC5S"), 84}, {FourCc("RGBG"), 68},
    {FourCc("GRGB"), 69}, {36, 11},  // 16-bit unsigned normalised channels
    {110, 13}, {111, 54}, {112, 34}, {113, 10}, {114, 41}, {115, 16}, {116, 2},
};

template <size_t N>
uint32_t MatchMasks(const MaskRow (&rows)[N], const DdsPixelFormat& pf) {
    for (const MaskRow& row : rows) {
        if (row.bits == pf.rgbBitCount && row.r == pf.rMask && row.g == pf.gMask && row.b == pf.bMask &&
            row.a == pf.aMask) {
            return row.format;
        }
    }
    return 0;
}

// Bits per pixel of each format code, from the published format definitions.
uint32_t BitsPerPixel(uint32_t format) {
    if (format <= 4) return 128;
    if (format <= 8) return 96;
    if (format <= 22) return 64;
    if (format <= 47) return 32;
    if (format <= 59) return 16;
    if (format <= 65) return 8;
    if (format == 66) return 1;
    if (format <= 69) return 32;
    if (format <= 72) return 4;
    if (format <= 78) return 8;
    if (format <= 81) return 4;
    if (format <= 84) return 8;
    if (format <= 86) return 16;
    if (format <= 93) return 32;
    if (format <= 99) return 8;
    if (format <= 114) return 0;
    return 16;  // B4G4R4A4
}

uint32_t LayoutFlags(uint32_t format) {
    const bool eightByteBlocks = (format >= 70 && format <= 72) || (format >= 79 && format <= 81);
    const bool sixteenByteBlocks =
        (format >= 73 && format <= 78) || (format >= 82 && format <= 84) || (format >= 94 && format <= 99);
    if (eightByteBlocks) return kDxgiLayoutBlockCompressed | 8;
    if (sixteenByteBlocks) return kDxgiLayoutBlockCompressed | 16;
    if (format == 68 || format == 69) return kDxgiLayoutPackedPairs;
    return 0;
}

const std::array<DxgiFormatInfo, kDxgiFormatInfoCount>& FormatInfoTable() {
    static const std::array<DxgiFormatInfo, kDxgiFormatInfoCount> table = [] {
        std::array<DxgiFormatInfo, kDxgiFormatInfoCount> records{};
        for (uint32_t format = 1; format <= kDxgiFormatInfoCount; ++format) {
            records[format - 1] = {format, format, BitsPerPixel(format), LayoutFlags(format)};
        }
        return records;
    }();
    return table;
}

gpu::ViewDesc ViewOf(const DdsTextureDescription& d) {
    gpu::ViewDesc view;
    view.format = d.format;
    view.mipLevels = d.mipCount;
    view.arraySize = 1;
    switch (d.dimension) {
    case 2:
        view.dimension = d.arraySize >= 2 ? gpu::ViewDimension::kTexture1DArray : gpu::ViewDimension::kTexture1D;
        if (d.arraySize >= 2) view.arraySize = d.arraySize;
        break;
    case 3:
        if (d.cube) {
            view.dimension = d.arraySize >= 7 ? gpu::ViewDimension::kTextureCubeArray : gpu::ViewDimension::kTextureCube;
            if (d.arraySize >= 7) view.arraySize = d.arraySize / 6;
        } else {
            view.dimension = d.arraySize >= 2 ? gpu::ViewDimension::kTexture2DArray : gpu::ViewDimension::kTexture2D;
            if (d.arraySize >= 2) view.arraySize = d.arraySize;
        }
        break;
    default:
        view.dimension = gpu::ViewDimension::kTexture3D;
        break;
    }
    return view;
}

}  // namespace

DdsPixelFormat ReadDdsPixelFormat(const uint8_t* bytes) {
    DdsPixelFormat pf;
    uint32_t* fields[] = {&pf.size, &pf.flags, &pf.fourCc, &pf.rgbBitCount, &pf.rMask, &pf.gMask, &pf.bMask, &pf.aMask};
    for (uint32_t i = 0; i < 8; ++i) *fields[i] = ReadLe32(bytes + 4 * i);
    return pf;
}

bool IsDx10DdsHeader(const DdsPixelFormat& pixelFormat) {
    return (pixelFormat.flags & kDdsPixelFourCc) != 0 && pixelFormat.fourCc == FourCc("DX10");
}

uint32_t GetDxgiFormatFromDdsPixelFormat(const DdsPixelFormat& pf) {
    if ((pf.flags & kDdsPixelRgb) != 0) return MatchMasks(kRgbRows, pf);
    if ((pf.flags & kDdsPixelLuminance) != 0) return MatchMasks(kLuminanceRows, pf);
    if ((pf.flags & kDdsPixelAlpha) != 0) return pf.rgbBitCount == 8 ? 65 : 0;
    if ((pf.flags & kDdsPixelFourCc) != 0) {
        for (const FourCcRow& row : kFourCcRows) {
            if (row.code == pf.fourCc) return row.format;
        }
    }
    return 0;
}

const DxgiFormatInfo* FindDxgiFormatInfo(uint32_t format) {
    if (format == 0 || format > kDxgiFormatInfoCount) return nullptr;
    return &FormatInfoTable()[format - 1];
}

bool CreateTextureFromDdsDescription(const gpu::SubresourceData* initialData, gpu::Device* device,
                                     const DdsTextureDescription& d, gpu::Texture** texture,
                                     gpu::ShaderResourceView** view) {
    if (device == nullptr) return false;
    gpu::TextureDesc desc;
    desc.width = d.width;
    desc.mipLevels = d.mipCount;
    desc.format = d.format;
    desc.usage = d.usage;
    desc.bindFlags = d.bindFlags;
    desc.cpuAccessFlags = d.cpuAccessFlags;
    desc.miscFlags = d.miscFlags & ~gpu::kMiscTextureCube;
    switch (d.dimension) {
    case 2:
        desc.dimension = gpu::ResourceDimension::kTexture1D;
        desc.arraySize = d.arraySize;
        break;
    case 3:
        desc.dimension = gpu::ResourceDimension::kTexture2D;
        desc.height = d.height;
        desc.arraySize = d.arraySize;
        if (d.cube) desc.miscFlags |= gpu::kMiscTextureCube;
        break;
    case 4:
        desc.dimension = gpu::ResourceDimension::kTexture3D;
        desc.height = d.height;
        desc.depth = d.depth;
        break;
    default:
        return false;
    }
    gpu::Texture* made = nullptr;
    if (!gpu::IsOk(device->CreateTexture(desc, initialData, &made)) || made == nullptr) return false;
    if (view != nullptr) {
        const gpu::ViewDesc viewDesc = ViewOf(d);
        if (!gpu::IsOk(device->CreateShaderResourceView(made, &viewDesc, view))) {
            made->Release();
            return false;
        }
    }
    if (texture != nullptr) {
        *texture = made;
    } else {
        made->Release();
    }
    return true;
}

}  // namespace rk::vadrel

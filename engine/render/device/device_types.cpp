#include "engine/render/device/device_types.h"

#include <algorithm>

#include "engine/render/device/surface_format_table.h"

namespace rk::vadrel {
namespace {

namespace gpu = platform::gpu;

struct FlagPair {
    uint32_t engine;
    uint32_t gpu;
};

constexpr FlagPair kBindPairs[] = {
    {kEngineBindShaderResource, gpu::kBindShaderResource}, {kEngineBindRenderTarget, gpu::kBindRenderTarget},
    {kEngineBindDepthStencil, gpu::kBindDepthStencil},     {kEngineBindVertexBuffer, gpu::kBindVertexBuffer},
    {kEngineBindIndexBuffer, gpu::kBindIndexBuffer},       {kEngineBindConstantBuffer, gpu::kBindConstantBuffer},
    {kEngineBindStreamOutput, gpu::kBindStreamOutput},     {kEngineBindUnorderedAccess, gpu::kBindUnorderedAccess},
};

constexpr FlagPair kMiscPairs[] = {
    {kEngineMiscGenerateMips, gpu::kMiscGenerateMips}, {kEngineMiscShared, gpu::kMiscShared},
    {kEngineMiscTextureCube, gpu::kMiscTextureCube},   {kEngineMiscStructured, gpu::kMiscBufferStructured},
    {kEngineMiscDrawIndirect, gpu::kMiscDrawIndirectArgs}, {kEngineMiscRawViews, gpu::kMiscBufferAllowRawViews},
};

uint32_t TranslateFlags(uint32_t flags, const FlagPair* pairs, size_t count) {
    uint32_t result = 0;
    for (size_t i = 0; i < count; ++i) {
        if ((flags & pairs[i].engine) != 0) result |= pairs[i].gpu;
    }
    return result;
}

uint32_t ViewFormat(ViewClass viewClass, const ViewDesc& desc) {
    if (desc.surfaceFormat == 0) return desc.fallbackFormat;
    const SurfaceFormatInfo& info = GetSurfaceFormatInfo(desc.surfaceFormat);
    switch (viewClass) {
    case ViewClass::kShaderResource:
        return desc.srgb != 0 ? info.shaderResourceSrgbFormat : info.shaderResourceFormat;
    case ViewClass::kRenderTarget:
    case ViewClass::kUnorderedAccess:
        return desc.srgb != 0 ? info.renderTargetSrgbFormat : info.renderTargetFormat;
    case ViewClass::kDepthStencil:
        return info.depthStencilFormat;
    }
    return 0;
}

// Typed or structured buffer views: the id's format and element size, or the stride.
bool MakeBufferView(const ViewDesc& desc, const ResourceInfo& resource, gpu::ViewDesc* out) {
    out->dimension = gpu::ViewDimension::kBuffer;
    uint32_t elementSize = 0;
    if (desc.surfaceFormat != 0) {
        const SurfaceFormatInfo& info = GetSurfaceFormatInfo(desc.surfaceFormat);
        out->format = info.shaderResourceFormat;
        elementSize = info.elementSize;
    } else {
        out->format = 0;
        elementSize = resource.width;
    }
    if (elementSize == 0) return false;
    out->firstElement = desc.firstSlice / elementSize;
    out->numElements = desc.sliceCount / elementSize;
    return true;
}

// Raw views count 4-byte elements from the byte offset.
void MakeRawBufferView(const ViewDesc& desc, gpu::ViewDesc* out) {
    out->dimension = gpu::ViewDimension::kBufferEx;
    out->format = gpu::kFormatR32Typeless;
    out->flags = gpu::kBufferViewRaw;
    out->firstElement = desc.firstSlice / 4;
    out->numElements = desc.sliceCount / 4;
}

void SetRange(const ViewDesc& desc, gpu::ViewDimension dimension, gpu::ViewDesc* out) {
    out->dimension = dimension;
    out->mostDetailedMip = desc.mip;
    out->mipLevels = desc.mipCount;
    out->firstArraySlice = desc.firstSlice;
    out->arraySize = desc.sliceCount;
}

bool MakeShaderResourceView(const ViewDesc& desc, const ResourceInfo& r, gpu::ViewDesc* out) {
    using D = gpu::ViewDimension;
    switch (desc.kind) {
    case kDimensionUnknown:
        if (r.sampleCount > 1) {
            SetRange(desc, D::kTexture2DMS, out);
        } else {
            SetRange(desc, desc.sliceCount != 0 ? D::kTexture2DArray : D::kTexture2D, out);
        }
        break;
    case kDimensionTexture1D: SetRange(desc, D::kTexture1D, out); break;
    case kDimensionTexture1DArray: SetRange(desc, D::kTexture1DArray, out); break;
    case kDimensionTexture2D: SetRange(desc, D::kTexture2D, out); break;
    case kDimensionTexture2DArray: SetRange(desc, D::kTexture2DArray, out); break;
    case kDimensionTexture2DMS: SetRange(desc, D::kTexture2DMS, out); break;
    case kDimensionTexture3D: SetRange(desc, D::kTexture3D, out); break;
    case kDimensionTextureCube: SetRange(desc, D::kTextureCube, out); break;
    case kDimensionTextureCubeArray:
        SetRange(desc, D::kTextureCubeArray, out);
        out->arraySize = desc.sliceCount / 6;
        break;
    case kDimensionBuffer:
        if (desc.surfaceFormat == kSurfaceFormatRawBuffer) {
            MakeRawBufferView(desc, out);
            return true;
        }
        return MakeBufferView(desc, r, out);
    default:
        return false;
    }
    if (out->dimension == D::kTexture2D || out->dimension == D::kTexture1D || out->dimension == D::kTexture3D ||
        out->dimension == D::kTextureCube) {
        out->arraySize = 1;
    }
    return true;
}

bool MakeRenderTargetView(const ViewDesc& desc, const ResourceInfo& r, gpu::ViewDesc* out) {
    using D = gpu::ViewDimension;
    out->mipLevels = 1;
    out->mostDetailedMip = desc.mip;
    out->arraySize = 1;
    if (r.sampleCount > 1) {
        out->dimension = D::kTexture2DMS;
    } else if (desc.kind == kDimensionTexture2DArray || desc.kind == kDimensionTextureCube ||
               desc.kind == kDimensionTextureCubeArray) {
        out->dimension = D::kTexture2DArray;
        out->firstArraySlice = desc.firstSlice;
        out->arraySize = desc.sliceCount;
    } else if (desc.kind == kDimensionTexture3D) {
        out->dimension = D::kTexture3D;
        out->mostDetailedMip = 0;
        out->firstArraySlice = desc.firstWSlice;
        out->arraySize = desc.wSize;
    } else {
        out->dimension = D::kTexture2D;
    }
    return true;
}

bool MakeDepthStencilView(const ViewDesc& desc, const ResourceInfo& r, gpu::ViewDesc* out) {
    using D = gpu::ViewDimension;
    out->mipLevels = 1;
    out->mostDetailedMip = desc.mip;
    out->arraySize = 1;
    if (r.sampleCount > 1) {
        out->dimension = D::kTexture2DMS;
    } else if (desc.kind == kDimensionTexture2DArray) {
        out->dimension = D::kTexture2DArray;
        out->firstArraySlice = desc.firstSlice;
        out->arraySize = desc.sliceCount;
    } else {
        out->dimension = D::kTexture2D;
    }
    return true;
}

bool MakeUnorderedAccessView(const ViewDesc& desc, const ResourceInfo& r, gpu::ViewDesc* out) {
    using D = gpu::ViewDimension;
    if (r.sampleCount > 1) return false;
    out->mipLevels = 1;
    out->mostDetailedMip = desc.mip;
    out->arraySize = 1;
    switch (desc.kind) {
    case kDimensionUnknown:
        out->dimension = desc.sliceCount != 0 ? D::kTexture2DArray : D::kTexture2D;
        if (desc.sliceCount != 0) {
            out->firstArraySlice = desc.firstSlice;
            out->arraySize = desc.sliceCount;
        }
        return true;
    case kDimensionTexture1D: out->dimension = D::kTexture1D; return true;
    case kDimensionTexture2D: out->dimension = D::kTexture2D; return true;
    case kDimensionTexture1DArray:
    case kDimensionTexture2DArray:
        out->dimension = desc.kind == kDimensionTexture1DArray ? D::kTexture1DArray : D::kTexture2DArray;
        out->firstArraySlice = desc.firstSlice;
        out->arraySize = desc.sliceCount;
        return true;
    case kDimensionTexture3D:
        out->dimension = D::kTexture3D;
        out->firstArraySlice = desc.firstSlice;
        out->arraySize = desc.sliceCount;
        return true;
    case kDimensionBuffer:
        if (r.width == 0 && (r.miscFlags & gpu::kMiscDrawIndirectArgs) != 0 && desc.surfaceFormat == 0) {
            MakeRawBufferView(desc, out);
            out->dimension = D::kBuffer;
            return true;
        }
        return MakeBufferView(desc, r, out);
    default:
        return false;
    }
}

uint32_t Halve(uint32_t size, uint32_t times) { return std::max(times >= 32 ? 0u : size >> times, 1u); }

uint32_t EngineDimensionOf(gpu::ViewDimension dimension) {
    using D = gpu::ViewDimension;
    switch (dimension) {
    case D::kBuffer:
    case D::kBufferEx: return kDimensionBuffer;
    case D::kTexture1D: return kDimensionTexture1D;
    case D::kTexture1DArray: return kDimensionTexture1DArray;
    case D::kTexture2D: return kDimensionTexture2D;
    case D::kTexture2DArray: return kDimensionTexture2DArray;
    case D::kTexture2DMS: return kDimensionTexture2DMS;
    case D::kTexture2DMSArray: return kDimensionTexture2DMSArray;
    case D::kTexture3D: return kDimensionTexture3D;
    case D::kTextureCube: return kDimensionTextureCube;
    case D::kTextureCubeArray: return kDimensionTextureCubeArray;
    default: return kDimensionUnknown;
    }
}

}  // namespace

UsageTranslation TranslateUsage(int32_t usage) {
    switch (usage) {
    case kEngineUsageImmutable:
    case kEngineUsageSharedConstant: return {gpu::Usage::kImmutable, 0};
    case kEngineUsageDynamic:
    case kEngineUsageDynamicWithCopy: return {gpu::Usage::kDynamic, gpu::kCpuAccessWrite};
    case kEngineUsageStaging: return {gpu::Usage::kStaging, gpu::kCpuAccessRead};
    default: return {gpu::Usage::kDefault, 0};
    }
}

uint32_t TranslateBindFlags(uint32_t engineFlags) {
    return TranslateFlags(engineFlags, kBindPairs, std::size(kBindPairs));
}

uint32_t TranslateMiscFlags(uint32_t engineFlags) {
    return TranslateFlags(engineFlags, kMiscPairs, std::size(kMiscPairs));
}

ResourceInfo ReadResourceInfo(const gpu::Resource& resource) {
    ResourceInfo info;
    info.dimension = resource.GetDimension();
    if (resource.GetKind() == gpu::ObjectKind::kBuffer) {
        const gpu::BufferDesc& desc = static_cast<const gpu::Buffer&>(resource).GetDesc();
        info.width = desc.structureByteStride;
        info.arraySize = desc.byteWidth;
        info.miscFlags = desc.miscFlags;
        info.format = (desc.miscFlags & gpu::kMiscDrawIndirectArgs) != 0 ? gpu::kFormatR32Typeless : 0;
        return info;
    }
    const gpu::TextureDesc& desc = static_cast<const gpu::Texture&>(resource).GetDesc();
    info.width = desc.width;
    info.height = desc.dimension == gpu::ResourceDimension::kTexture1D ? 1 : desc.height;
    info.depth = desc.dimension == gpu::ResourceDimension::kTexture3D ? desc.depth : 1;
    info.mipLevels = desc.mipLevels;
    info.arraySize = desc.dimension == gpu::ResourceDimension::kTexture3D ? 1 : desc.arraySize;
    info.format = desc.format;
    info.sampleCount = desc.sample.count;
    info.miscFlags = desc.miscFlags;
    return info;
}

bool MakeViewDesc(ViewClass viewClass, const ViewDesc& desc, const ResourceInfo& resource, gpu::ViewDesc* out) {
    *out = {};
    out->format = ViewFormat(viewClass, desc);
    switch (viewClass) {
    case ViewClass::kShaderResource: return MakeShaderResourceView(desc, resource, out);
    case ViewClass::kRenderTarget: return MakeRenderTargetView(desc, resource, out);
    case ViewClass::kDepthStencil: return MakeDepthStencilView(desc, resource, out);
    case ViewClass::kUnorderedAccess: return MakeUnorderedAccessView(desc, resource, out);
    }
    return false;
}

MipSize ScaleToMip(const ResourceInfo& resource, uint32_t mip) {
    return {Halve(resource.width, mip), Halve(resource.height, mip)};
}

TextureInfo TextureInfoFromView(ViewClass viewClass, const gpu::ViewDesc& view, const ResourceInfo& r) {
    using D = gpu::ViewDimension;
    TextureInfo info;
    const bool buffer = view.dimension == D::kBuffer || view.dimension == D::kBufferEx;
    const bool multisampled = view.dimension == D::kTexture2DMS || view.dimension == D::kTexture2DMSArray;
    switch (viewClass) {
    case ViewClass::kShaderResource: {
        info.dimension = EngineDimensionOf(view.dimension);
        const bool array = view.dimension == D::kTexture1DArray || view.dimension == D::kTexture2DArray ||
                           view.dimension == D::kTexture2DMSArray || view.dimension == D::kTextureCubeArray;
        info.arraySize = array ? view.arraySize : 1;
        info.mipLevels = buffer || multisampled ? 1 : view.mipLevels;
        const uint32_t halve = buffer || multisampled ? 0 : view.mostDetailedMip;
        info.width = Halve(r.width, halve);
        info.height = Halve(r.height, halve);
        bool srgb = false;
        (void)FindSurfaceFormat(view.format, &info.surfaceFormat, &srgb);
        info.srgb = srgb ? 1 : 0;
        break;
    }
    case ViewClass::kRenderTarget:
    case ViewClass::kUnorderedAccess: {
        info.arraySize = r.arraySize;
        info.mipLevels = r.mipLevels;
        const bool halved = view.dimension == D::kTexture2D || view.dimension == D::kTexture2DArray ||
                            view.dimension == D::kTexture3D ||
                            (viewClass == ViewClass::kUnorderedAccess &&
                             (view.dimension == D::kTexture1D || view.dimension == D::kTexture1DArray));
        const bool whole = viewClass == ViewClass::kRenderTarget ? view.dimension == D::kTexture2DMS : buffer;
        if (halved) {
            info.width = Halve(r.width, view.mostDetailedMip);
            info.height = Halve(r.height, view.mostDetailedMip);
        } else if (whole) {
            info.width = r.width;
            info.height = r.height;
        }
        break;
    }
    case ViewClass::kDepthStencil:
        if (view.dimension == D::kTexture2D) {
            info.width = Halve(r.width, view.mostDetailedMip);
            info.height = Halve(r.height, view.mostDetailedMip);
        } else if (view.dimension == D::kTexture2DArray || multisampled) {
            info.width = r.width;
            info.height = r.height;
        }
        break;
    }
    return info;
}

}  // namespace rk::vadrel

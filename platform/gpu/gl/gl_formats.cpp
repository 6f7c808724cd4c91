#include "platform/gpu/gl/gl_formats.h"

namespace platform::gpu::gl {

GlFormat ToGlFormat(Format format) {
    switch (format) {
    case kFormatR32G32B32A32Typeless:
    case kFormatR32G32B32A32Float: return {GL_RGBA32F, GL_RGBA, GL_FLOAT};
    case kFormatR32G32B32A32Uint: return {GL_RGBA32UI, GL_RGBA_INTEGER, GL_UNSIGNED_INT, false, false, true};
    case kFormatR32G32B32A32Sint: return {GL_RGBA32I, GL_RGBA_INTEGER, GL_INT, false, false, true};
    case kFormatR32G32B32Typeless:
    case kFormatR32G32B32Float: return {GL_RGB32F, GL_RGB, GL_FLOAT};
    case kFormatR32G32B32Uint: return {GL_RGB32UI, GL_RGB_INTEGER, GL_UNSIGNED_INT, false, false, true};
    case kFormatR32G32B32Sint: return {GL_RGB32I, GL_RGB_INTEGER, GL_INT, false, false, true};
    case kFormatR16G16B16A16Typeless:
    case kFormatR16G16B16A16Float: return {GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT};
    case kFormatR16G16B16A16Unorm: return {GL_RGBA16, GL_RGBA, GL_UNSIGNED_SHORT};
    case kFormatR16G16B16A16Uint: return {GL_RGBA16UI, GL_RGBA_INTEGER, GL_UNSIGNED_SHORT, false, false, true};
    case kFormatR16G16B16A16Snorm: return {GL_RGBA16_SNORM, GL_RGBA, GL_SHORT};
    case kFormatR16G16B16A16Sint: return {GL_RGBA16I, GL_RGBA_INTEGER, GL_SHORT, false, false, true};
    case kFormatR32G32Typeless:
    case kFormatR32G32Float: return {GL_RG32F, GL_RG, GL_FLOAT};
    case kFormatR32G32Uint: return {GL_RG32UI, GL_RG_INTEGER, GL_UNSIGNED_INT, false, false, true};
    case kFormatR32G32Sint: return {GL_RG32I, GL_RG_INTEGER, GL_INT, false, false, true};
    case kFormatR10G10B10A2Typeless:
    case kFormatR10G10B10A2Unorm: return {GL_RGB10_A2, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV};
    case kFormatR10G10B10A2Uint: return {GL_RGB10_A2UI, GL_RGBA_INTEGER, GL_UNSIGNED_INT_2_10_10_10_REV, false, false, true};
    case kFormatR11G11B10Float: return {GL_R11F_G11F_B10F, GL_RGB, GL_UNSIGNED_INT_10F_11F_11F_REV};
    case kFormatR8G8B8A8Typeless:
    case kFormatR8G8B8A8Unorm: return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
    case kFormatR8G8B8A8UnormSrgb: return {GL_SRGB8_ALPHA8, GL_RGBA, GL_UNSIGNED_BYTE};
    case kFormatR8G8B8A8Uint: return {GL_RGBA8UI, GL_RGBA_INTEGER, GL_UNSIGNED_BYTE, false, false, true};
    case kFormatR8G8B8A8Snorm: return {GL_RGBA8_SNORM, GL_RGBA, GL_BYTE};
    case kFormatR8G8B8A8Sint: return {GL_RGBA8I, GL_RGBA_INTEGER, GL_BYTE, false, false, true};
    case kFormatR16G16Typeless:
    case kFormatR16G16Float: return {GL_RG16F, GL_RG, GL_HALF_FLOAT};
    case kFormatR16G16Unorm: return {GL_RG16, GL_RG, GL_UNSIGNED_SHORT};
    case kFormatR16G16Uint: return {GL_RG16UI, GL_RG_INTEGER, GL_UNSIGNED_SHORT, false, false, true};
    case kFormatR16G16Snorm: return {GL_RG16_SNORM, GL_RG, GL_SHORT};
    case kFormatR16G16Sint: return {GL_RG16I, GL_RG_INTEGER, GL_SHORT, false, false, true};
    case kFormatR32Typeless:
    case kFormatR32Float: return {GL_R32F, GL_RED, GL_FLOAT};
    case kFormatD32Float: return {GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT, true};
    case kFormatR32Uint: return {GL_R32UI, GL_RED_INTEGER, GL_UNSIGNED_INT, false, false, true};
    case kFormatR32Sint: return {GL_R32I, GL_RED_INTEGER, GL_INT, false, false, true};
    case kFormatR24G8Typeless:
    case kFormatD24UnormS8Uint:
    case kFormatR24UnormX8Typeless:
    case kFormatX24TypelessG8Uint:
        return {GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, true, true};
    case kFormatR8G8Typeless:
    case kFormatR8G8Unorm: return {GL_RG8, GL_RG, GL_UNSIGNED_BYTE};
    case kFormatR8G8Uint: return {GL_RG8UI, GL_RG_INTEGER, GL_UNSIGNED_BYTE, false, false, true};
    case kFormatR8G8Snorm: return {GL_RG8_SNORM, GL_RG, GL_BYTE};
    case kFormatR8G8Sint: return {GL_RG8I, GL_RG_INTEGER, GL_BYTE, false, false, true};
    case kFormatR16Typeless:
    case kFormatR16Unorm: return {GL_R16, GL_RED, GL_UNSIGNED_SHORT};
    case kFormatR16Float: return {GL_R16F, GL_RED, GL_HALF_FLOAT};
    case kFormatD16Unorm: return {GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, true};
    case kFormatR16Uint: return {GL_R16UI, GL_RED_INTEGER, GL_UNSIGNED_SHORT, false, false, true};
    case kFormatR16Snorm: return {GL_R16_SNORM, GL_RED, GL_SHORT};
    case kFormatR16Sint: return {GL_R16I, GL_RED_INTEGER, GL_SHORT, false, false, true};
    case kFormatR8Typeless:
    case kFormatR8Unorm: return {GL_R8, GL_RED, GL_UNSIGNED_BYTE};
    case kFormatR8Uint: return {GL_R8UI, GL_RED_INTEGER, GL_UNSIGNED_BYTE, false, false, true};
    case kFormatR8Snorm: return {GL_R8_SNORM, GL_RED, GL_BYTE};
    case kFormatR8Sint: return {GL_R8I, GL_RED_INTEGER, GL_BYTE, false, false, true};
    case kFormatA8Unorm: return {GL_R8, GL_RED, GL_UNSIGNED_BYTE};
    case kFormatB5G6R5Unorm: return {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
    case kFormatB5G5R5A1Unorm: return {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
    case kFormatB8G8R8A8Typeless:
    case kFormatB8G8R8A8Unorm:
    case kFormatB8G8R8X8Typeless:
    case kFormatB8G8R8X8Unorm: return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE};
    case kFormatB8G8R8A8UnormSrgb:
    case kFormatB8G8R8X8UnormSrgb: return {GL_SRGB8_ALPHA8, GL_BGRA, GL_UNSIGNED_BYTE};
    case kFormatBc1Typeless:
    case kFormatBc1Unorm: return {GL_COMPRESSED_RGBA_S3TC_DXT1_EXT};
    case kFormatBc1UnormSrgb: return {GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT1_EXT};
    case kFormatBc2Typeless:
    case kFormatBc2Unorm: return {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT};
    case kFormatBc2UnormSrgb: return {GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT3_EXT};
    case kFormatBc3Typeless:
    case kFormatBc3Unorm: return {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT};
    case kFormatBc3UnormSrgb: return {GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT};
    case kFormatBc4Typeless:
    case kFormatBc4Unorm: return {GL_COMPRESSED_RED_RGTC1};
    case kFormatBc4Snorm: return {GL_COMPRESSED_SIGNED_RED_RGTC1};
    case kFormatBc5Typeless:
    case kFormatBc5Unorm: return {GL_COMPRESSED_RG_RGTC2};
    case kFormatBc5Snorm: return {GL_COMPRESSED_SIGNED_RG_RGTC2};
    case kFormatBc6hTypeless:
    case kFormatBc6hUf16: return {GL_COMPRESSED_RGB_BPTC_UNSIGNED_FLOAT};
    case kFormatBc6hSf16: return {GL_COMPRESSED_RGB_BPTC_SIGNED_FLOAT};
    case kFormatBc7Typeless:
    case kFormatBc7Unorm: return {GL_COMPRESSED_RGBA_BPTC_UNORM};
    case kFormatBc7UnormSrgb: return {GL_COMPRESSED_SRGB_ALPHA_BPTC_UNORM};
    default: return {};
    }
}

GlFormat ToGlStorage(Format format, uint32_t bindFlags) {
    if ((bindFlags & kBindDepthStencil) != 0) {
        if (format == kFormatR32Typeless) return ToGlFormat(kFormatD32Float);
        if (format == kFormatR16Typeless) return ToGlFormat(kFormatD16Unorm);
    }
    return ToGlFormat(format);
}

}  // namespace platform::gpu::gl

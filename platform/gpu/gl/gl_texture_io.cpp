#include "platform/gpu/gl/gl_texture_io.h"

#include <algorithm>

#include "platform/gpu/format_info.h"
#include "platform/gpu/gl/gl_formats.h"

namespace platform::gpu::gl {

GLenum TextureTarget(const TextureDesc& desc) {
    switch (desc.dimension) {
    case ResourceDimension::kTexture1D:
        return desc.arraySize > 1 ? GL_TEXTURE_1D_ARRAY : GL_TEXTURE_1D;
    case ResourceDimension::kTexture3D:
        return GL_TEXTURE_3D;
    default:
        break;
    }
    if ((desc.miscFlags & kMiscTextureCube) != 0) {
        return desc.arraySize > 6 ? GL_TEXTURE_CUBE_MAP_ARRAY : GL_TEXTURE_CUBE_MAP;
    }
    if (desc.sample.count > 1) {
        return desc.arraySize > 1 ? GL_TEXTURE_2D_MULTISAMPLE_ARRAY : GL_TEXTURE_2D_MULTISAMPLE;
    }
    return desc.arraySize > 1 ? GL_TEXTURE_2D_ARRAY : GL_TEXTURE_2D;
}

SubresourceIndex SplitSubresource(const Texture& texture, uint32_t subresource) {
    const uint32_t mips = std::max(texture.GetDesc().mipLevels, 1u);
    return {subresource % mips, subresource / mips};
}

uint64_t SubresourceSize(const Texture& texture, uint32_t subresource) {
    const TextureDesc& desc = texture.GetDesc();
    const SubresourceIndex index = SplitSubresource(texture, subresource);
    return RowPitch(desc.format, texture.MipWidth(index.mip)) *
           RowCount(desc.format, texture.MipHeight(index.mip)) * texture.MipDepth(index.mip);
}

void UploadSubresource(const Texture& texture, uint32_t subresource, const Box* box,
                       const void* data, uint32_t rowPitch, uint32_t depthPitch) {
    const TextureDesc& desc = texture.GetDesc();
    const SubresourceIndex index = SplitSubresource(texture, subresource);
    // A depth texture moves its texels as depth, whatever its typeless storage format.
    const GlFormat format = ToGlStorage(desc.format, desc.bindFlags);
    const FormatInfo info = GetFormatInfo(desc.format);
    Box whole{0, 0, 0, texture.MipWidth(index.mip), texture.MipHeight(index.mip), texture.MipDepth(index.mip)};
    const Box& b = box != nullptr ? *box : whole;
    if (b.right <= b.left || b.bottom <= b.top || b.back <= b.front || info.bytesPerElement == 0) return;
    const GLsizei width = static_cast<GLsizei>(b.right - b.left);
    const GLsizei height = static_cast<GLsizei>(b.bottom - b.top);
    const GLsizei depth = static_cast<GLsizei>(b.back - b.front);
    const GLenum target = TextureTarget(desc);
    // Slices of arrays and cube faces are the third coordinate of GL's texture calls.
    const bool layered = target != GL_TEXTURE_1D && target != GL_TEXTURE_2D && target != GL_TEXTURE_3D;
    const GLint z = target == GL_TEXTURE_3D ? static_cast<GLint>(b.front) : static_cast<GLint>(index.slice);

    if (info.blockCompressed) {
        const GLsizei size = static_cast<GLsizei>(RowPitch(desc.format, width) * RowCount(desc.format, height));
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        if (layered || target == GL_TEXTURE_3D) {
            glCompressedTextureSubImage3D(texture.handle, static_cast<GLint>(index.mip), b.left, b.top, z,
                                          width, height, 1, format.internalFormat, size, data);
        } else {
            glCompressedTextureSubImage2D(texture.handle, static_cast<GLint>(index.mip), b.left, b.top,
                                          width, height, format.internalFormat, size, data);
        }
        return;
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(rowPitch / info.bytesPerElement));
    glPixelStorei(GL_UNPACK_IMAGE_HEIGHT,
                  rowPitch != 0 ? static_cast<GLint>(depthPitch / rowPitch) : 0);
    const GLint mip = static_cast<GLint>(index.mip);
    if (target == GL_TEXTURE_1D) {
        glTextureSubImage1D(texture.handle, mip, b.left, width, format.pixelFormat, format.pixelType, data);
    } else if (target == GL_TEXTURE_1D_ARRAY) {
        glTextureSubImage2D(texture.handle, mip, b.left, z, width, 1, format.pixelFormat, format.pixelType, data);
    } else if (target == GL_TEXTURE_2D) {
        glTextureSubImage2D(texture.handle, mip, b.left, b.top, width, height, format.pixelFormat,
                            format.pixelType, data);
    } else {
        glTextureSubImage3D(texture.handle, mip, b.left, b.top, z, width, height,
                            target == GL_TEXTURE_3D ? depth : 1, format.pixelFormat, format.pixelType, data);
    }
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_IMAGE_HEIGHT, 0);
}

void DownloadSubresource(const Texture& texture, uint32_t subresource, void* data, uint64_t size) {
    const TextureDesc& desc = texture.GetDesc();
    const SubresourceIndex index = SplitSubresource(texture, subresource);
    // A depth texture moves its texels as depth, whatever its typeless storage format.
    const GlFormat format = ToGlStorage(desc.format, desc.bindFlags);
    const GLenum target = TextureTarget(desc);
    const bool layered = target != GL_TEXTURE_1D && target != GL_TEXTURE_2D && target != GL_TEXTURE_3D;
    const GLint mip = static_cast<GLint>(index.mip);
    const GLsizei width = static_cast<GLsizei>(texture.MipWidth(index.mip));
    const GLsizei height = target == GL_TEXTURE_1D_ARRAY ? 1 : static_cast<GLsizei>(texture.MipHeight(index.mip));
    const GLsizei depth = target == GL_TEXTURE_3D ? static_cast<GLsizei>(texture.MipDepth(index.mip)) : 1;
    const GLint y = target == GL_TEXTURE_1D_ARRAY ? static_cast<GLint>(index.slice) : 0;
    const GLint z = layered && target != GL_TEXTURE_1D_ARRAY ? static_cast<GLint>(index.slice) : 0;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (GetFormatInfo(desc.format).blockCompressed) {
        glGetCompressedTextureSubImage(texture.handle, mip, 0, y, z, width, height, depth,
                                       static_cast<GLsizei>(size), data);
        return;
    }
    glGetTextureSubImage(texture.handle, mip, 0, y, z, width, height, depth, format.pixelFormat,
                         format.pixelType, static_cast<GLsizei>(size), data);
}

}  // namespace platform::gpu::gl

#pragma once
#include <cstdint>

#include "platform/gpu/gl/gl_api.h"
#include "platform/gpu/gpu_object.h"

namespace platform::gpu::gl {

[[nodiscard]] GLenum TextureTarget(const TextureDesc& desc);

struct SubresourceIndex {
    uint32_t mip = 0;
    uint32_t slice = 0;
};
[[nodiscard]] SubresourceIndex SplitSubresource(const Texture& texture, uint32_t subresource);

// Writes a box of one subresource (null: all of it) from rows `rowPitch` bytes apart and
// depth slices `depthPitch` bytes apart.
void UploadSubresource(const Texture& texture, uint32_t subresource, const Box* box,
                       const void* data, uint32_t rowPitch, uint32_t depthPitch);
// Reads one whole subresource, rows packed tightly; the byte count is that of RowPitch x
// RowCount x depth.
void DownloadSubresource(const Texture& texture, uint32_t subresource, void* data, uint64_t size);
[[nodiscard]] uint64_t SubresourceSize(const Texture& texture, uint32_t subresource);

}  // namespace platform::gpu::gl

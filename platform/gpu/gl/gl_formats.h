#pragma once
#include <cstdint>

#include "platform/gpu/gl/gl_api.h"
#include "platform/gpu/gpu_types.h"

namespace platform::gpu::gl {

// How a format is stored and transferred in GL. Typeless formats take the storage of their
// most common view; `depthStorage` gives the depth storage a typeless format takes when
// it is bound as a depth-stencil target.
struct GlFormat {
    GLenum internalFormat = 0;
    GLenum pixelFormat = 0;  // transfer format; 0 for block-compressed formats
    GLenum pixelType = 0;
    bool depth = false;
    bool stencil = false;
    bool integer = false;
};

[[nodiscard]] GlFormat ToGlFormat(Format format);
// The storage of a resource of `format` created with `bindFlags`.
[[nodiscard]] GlFormat ToGlStorage(Format format, uint32_t bindFlags);

}  // namespace platform::gpu::gl

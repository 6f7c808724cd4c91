#pragma once
#include <cstdint>

#include "platform/gpu/gpu_types.h"

namespace platform::gpu {

// Size facts of a format: bytes per element (per 4x4 block for block-compressed formats).
struct FormatInfo {
    uint32_t bytesPerElement = 0;
    bool blockCompressed = false;
};

[[nodiscard]] FormatInfo GetFormatInfo(Format format);
// Bytes of one row of `width` texels (of block rows for block-compressed formats), and the
// number of such rows in `height` texels. 0 for an unknown format.
[[nodiscard]] uint64_t RowPitch(Format format, uint32_t width);
[[nodiscard]] uint32_t RowCount(Format format, uint32_t height);

}  // namespace platform::gpu

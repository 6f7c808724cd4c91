#include "platform/gpu/format_info.h"

namespace platform::gpu {

FormatInfo GetFormatInfo(Format format) {
    if (format >= kFormatBc1Typeless && format <= kFormatBc1UnormSrgb) return {8, true};
    if (format >= kFormatBc4Typeless && format <= kFormatBc4Snorm) return {8, true};
    if ((format >= kFormatBc2Typeless && format <= kFormatBc3UnormSrgb) ||
        (format >= kFormatBc5Typeless && format <= kFormatBc5Snorm) ||
        (format >= kFormatBc6hTypeless && format <= kFormatBc7UnormSrgb)) {
        return {16, true};
    }
    if (format >= kFormatR32G32B32A32Typeless && format <= kFormatR32G32B32A32Sint) return {16, false};
    if (format >= kFormatR32G32B32Typeless && format <= kFormatR32G32B32Sint) return {12, false};
    if (format >= kFormatR16G16B16A16Typeless && format <= 22) return {8, false};
    if (format >= kFormatR10G10B10A2Typeless && format <= kFormatR32Sint) return {4, false};
    if (format >= kFormatR24G8Typeless && format <= kFormatX24TypelessG8Uint) return {4, false};
    if (format >= kFormatR8G8Typeless && format <= kFormatR16Sint) return {2, false};
    if (format >= kFormatR8Typeless && format <= kFormatA8Unorm) return {1, false};
    if (format == kFormatB5G6R5Unorm || format == kFormatB5G5R5A1Unorm) return {2, false};
    if (format >= kFormatB8G8R8A8Unorm && format <= kFormatB8G8R8X8UnormSrgb) return {4, false};
    return {};
}

uint64_t RowPitch(Format format, uint32_t width) {
    const FormatInfo info = GetFormatInfo(format);
    if (info.blockCompressed) {
        return static_cast<uint64_t>((width + 3) / 4) * info.bytesPerElement;
    }
    return static_cast<uint64_t>(width) * info.bytesPerElement;
}

uint32_t RowCount(Format format, uint32_t height) {
    return GetFormatInfo(format).blockCompressed ? (height + 3) / 4 : height;
}

}  // namespace platform::gpu

#include "engine/render/device/dds_file_writer.h"

#include <algorithm>

namespace rk::vadrel {
namespace {

constexpr uint32_t kDdsWriterMagic = 0x20534444;  // "DDS "
constexpr uint32_t kDdsWriterHeaderBytes = 124;
constexpr uint32_t kDdsWriterPixelFormatBytes = 32;
constexpr uint32_t kDdsWriterHeaderCaps = 0x1;
constexpr uint32_t kDdsWriterHeaderHeight = 0x2;
constexpr uint32_t kDdsWriterHeaderWidth = 0x4;
constexpr uint32_t kDdsWriterHeaderPitch = 0x8;
constexpr uint32_t kDdsWriterHeaderPixelFormat = 0x1000;
constexpr uint32_t kDdsWriterHeaderMipCount = 0x20000;
constexpr uint32_t kDdsWriterPixelRgb = 0x40;
constexpr uint32_t kDdsWriterPixelAlphaPixels = 0x1;
constexpr uint32_t kDdsWriterCapsTexture = 0x1000;
constexpr uint32_t kDdsWriterCapsComplex = 0x8;
constexpr uint32_t kDdsWriterCapsMipmap = 0x400000;
constexpr uint32_t kDdsWriterBytesPerTexel = 4;

void PutDdsWord(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

}  // namespace

std::vector<uint8_t> WriteRgbaDds(const RgbaDdsImage& image) {
    if (image.levels.empty() || image.width == 0 || image.height == 0) return {};
    uint32_t w = image.width;
    uint32_t h = image.height;
    for (const auto& level : image.levels) {
        if (level.size() != uint64_t{w} * h * kDdsWriterBytesPerTexel) return {};
        w = std::max(1u, w / 2);
        h = std::max(1u, h / 2);
    }
    const auto mipCount = static_cast<uint32_t>(image.levels.size());
    std::vector<uint8_t> out;
    PutDdsWord(out, kDdsWriterMagic);
    PutDdsWord(out, kDdsWriterHeaderBytes);
    PutDdsWord(out, kDdsWriterHeaderCaps | kDdsWriterHeaderHeight | kDdsWriterHeaderWidth | kDdsWriterHeaderPitch |
                        kDdsWriterHeaderPixelFormat | (mipCount > 1 ? kDdsWriterHeaderMipCount : 0));
    PutDdsWord(out, image.height);
    PutDdsWord(out, image.width);
    PutDdsWord(out, image.width * kDdsWriterBytesPerTexel);
    PutDdsWord(out, 0);  // depth
    PutDdsWord(out, mipCount);
    for (int i = 0; i < 11; ++i) PutDdsWord(out, 0);  // reserved
    PutDdsWord(out, kDdsWriterPixelFormatBytes);
    PutDdsWord(out, kDdsWriterPixelRgb | kDdsWriterPixelAlphaPixels);
    PutDdsWord(out, 0);  // no four-character code
    PutDdsWord(out, 32);
    PutDdsWord(out, 0x000000FFu);
    PutDdsWord(out, 0x0000FF00u);
    PutDdsWord(out, 0x00FF0000u);
    PutDdsWord(out, 0xFF000000u);
    PutDdsWord(out, kDdsWriterCapsTexture | (mipCount > 1 ? kDdsWriterCapsComplex | kDdsWriterCapsMipmap : 0));
    for (int i = 0; i < 4; ++i) PutDdsWord(out, 0);  // caps 2 to 4, reserved
    for (const auto& level : image.levels) out.insert(out.end(), level.begin(), level.end());
    return out;
}

}  // namespace rk::vadrel

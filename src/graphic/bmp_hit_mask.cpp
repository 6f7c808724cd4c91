#include "src/graphic/bmp_hit_mask.h"

#include "src/system/res_dat.h"

namespace {

constexpr uint32_t kPixelOffsetField = 10;
constexpr uint32_t kHeaderSizeField = 14;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;
// The file header and the smallest (core) bitmap header.
constexpr uint32_t kSmallestFile = kHeaderSizeField + kCoreHeaderSize;
constexpr uint32_t kInfoHeaderEnd = kHeaderSizeField + kInfoHeaderSize;
// Large enough for any real mask, small enough that row sizes never overflow.
constexpr int64_t kLargestSide = 1 << 15;

uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

void BmpHitMask::Clear() {
    Release();
    displayWidth_ = 0;
    displayHeight_ = 0;
    mode_ = 0;
    originX_ = 0;
    originY_ = 0;
}

void BmpHitMask::Release() {
    if (data_ != nullptr) data_->Release();
    data_ = nullptr;
    pixels_ = nullptr;
}

bool BmpHitMask::Load(ResDat* data, int32_t displayWidth, int32_t displayHeight) {
    Release();
    if (data == nullptr) return false;
    const uint8_t* bytes = data->Data();
    const uint64_t size = data->Size();
    auto refuse = [&]() {
        data->Release();
        return false;
    };
    if (displayWidth <= 0 || displayHeight <= 0 || bytes == nullptr || size < kSmallestFile) return refuse();
    if (bytes[0] != 'B' || bytes[1] != 'M') return refuse();
    const uint32_t pixelOffset = ReadU32(bytes + kPixelOffsetField);
    const uint32_t headerSize = ReadU32(bytes + kHeaderSizeField);
    int64_t width = 0;
    int64_t height = 0;
    uint32_t bits = 0;
    if (headerSize == kCoreHeaderSize) {
        width = ReadU16(bytes + 18);
        height = static_cast<int16_t>(ReadU16(bytes + 20));
        bits = ReadU16(bytes + 24);
    } else {
        if (headerSize < kInfoHeaderSize || size < kInfoHeaderEnd) return refuse();
        width = static_cast<int32_t>(ReadU32(bytes + 18));
        height = static_cast<int32_t>(ReadU32(bytes + 22));
        bits = ReadU16(bytes + 28);
        const uint32_t compression = ReadU32(bytes + 30);
        if (compression != 0) return refuse();
    }
    const bool bottomUp = height > 0;
    if (height < 0) height = -height;
    if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide) return refuse();
    if (displayWidth / 2 < width || displayHeight / 2 < height) return refuse();
    if (bits != 1 && bits != 4 && bits != 8) return refuse();
    // Every row must lie inside the data: the offset is the file's word, never trusted.
    const uint64_t rowBytes = static_cast<uint64_t>((width * bits + 31) / 32 * 4);
    if (pixelOffset > size || rowBytes * static_cast<uint64_t>(height) > size - pixelOffset) return refuse();

    data_ = data;
    displayWidth_ = displayWidth;
    displayHeight_ = displayHeight;
    pixels_ = bytes + pixelOffset;
    width_ = static_cast<int32_t>(width);
    height_ = static_cast<int32_t>(height);
    bitsPerPixel_ = bits;
    bottomUp_ = bottomUp ? 1 : 0;
    return true;
}

uint32_t BmpHitMask::GetValue(int32_t x, int32_t y) const {
    if (pixels_ == nullptr || displayWidth_ <= 0 || displayHeight_ <= 0) return 0;
    float dx = static_cast<float>(x - originX_);
    float dy = static_cast<float>(y - originY_);
    if (mode_ == kModeCentred) {
        dx += static_cast<float>(displayWidth_ / 2);
        dy += static_cast<float>(displayHeight_ / 2);
    }
    const float fx = static_cast<float>(width_) / static_cast<float>(displayWidth_) * dx;
    const float fy = static_cast<float>(height_) / static_cast<float>(displayHeight_) * dy;
    if (!(fx > -1.0f && fy > -1.0f && fx < static_cast<float>(width_) && fy < static_cast<float>(height_))) return 0;
    const auto bx = static_cast<int32_t>(fx);
    auto by = static_cast<int32_t>(fy);
    if (bx < 0 || by < 0 || bx >= width_ || by >= height_) return 0;
    if (bottomUp_ != 0) by = height_ - 1 - by;
    const uint32_t rowBytes = (static_cast<uint32_t>(width_) * bitsPerPixel_ + 31) / 32 * 4;
    const uint32_t bitIndex = static_cast<uint32_t>(bx) * bitsPerPixel_;
    const uint8_t byte = pixels_[static_cast<uint64_t>(by) * rowBytes + bitIndex / 8];
    const uint32_t shift = 8 - bitsPerPixel_ - (bitIndex % 8);
    return (byte >> shift) & ((1u << bitsPerPixel_) - 1);
}

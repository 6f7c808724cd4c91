#pragma once
#include <cstdint>

class ResDat;

// A Windows BMP of palette indices that tells which irregular area of a screen a point is
// over; the bitmap may be smaller than the area it covers (at most half its size).
class BmpHitMask {
public:
    static constexpr uint32_t kModeCentred = 1;

    BmpHitMask() = default;
    ~BmpHitMask() { Release(); }
    BmpHitMask(const BmpHitMask&) = delete;
    BmpHitMask& operator=(const BmpHitMask&) = delete;

    void Clear();
    // Consumes the caller's reference in every case. False (an empty mask) for data that
    // is no usable 1-, 4- or 8-bit bitmap, whose pixels do not lie inside the data, or
    // that is more than half the display size.
    bool Load(ResDat* data, int32_t displayWidth, int32_t displayHeight);
    // The palette index under the display point; 0 outside the bitmap or without pixels.
    [[nodiscard]] uint32_t GetValue(int32_t x, int32_t y) const;
    void Release();

    void SetMode(uint32_t mode) { mode_ = mode; }
    void SetOrigin(int32_t x, int32_t y) {
        originX_ = x;
        originY_ = y;
    }
    [[nodiscard]] bool HasPixels() const { return pixels_ != nullptr; }
    [[nodiscard]] int32_t GetBitmapWidth() const { return width_; }
    [[nodiscard]] int32_t GetBitmapHeight() const { return height_; }

private:
    int32_t displayWidth_ = 0;
    int32_t displayHeight_ = 0;
    ResDat* data_ = nullptr;
    uint32_t mode_ = 0;
    int32_t originX_ = 0;
    int32_t originY_ = 0;
    const uint8_t* pixels_ = nullptr;
    int32_t width_ = 0;
    int32_t height_ = 0;
    uint32_t bitsPerPixel_ = 0;
    uint8_t bottomUp_ = 0;
};

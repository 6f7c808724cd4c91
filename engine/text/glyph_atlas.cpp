#include "engine/text/glyph_atlas.h"

#include <algorithm>

namespace rk::font {

GlyphAtlas::GlyphAtlas(uint16_t width, uint16_t height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, 0) {}

void GlyphAtlas::MarkDirty() {
    std::lock_guard guard(lock_);
    dirty_ = true;
}

bool GlyphAtlas::IsDirty() {
    std::lock_guard guard(lock_);
    return dirty_;
}

bool GlyphAtlas::HasPendingTexture() {
    std::lock_guard guard(lock_);
    return pending_ != nullptr;
}

void GlyphAtlas::SetPixel(int32_t x, int32_t y, uint8_t value) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) {
        pixels_[static_cast<size_t>(y) * width_ + static_cast<size_t>(x)] = value;
    }
}

void GlyphAtlas::ClearRect(const AtlasRect& rect) {
    for (int32_t y = rect.y; y < rect.y + rect.height; ++y) {
        for (int32_t x = rect.x; x < rect.x + rect.width; ++x) {
            SetPixel(x, y, 0);
        }
    }
    MarkDirty();
}

void GlyphAtlas::ClearFrame(const AtlasRect& rect, int32_t border) {
    if (rect.height > 0) {
        for (int32_t row = 0; row < rect.height; ++row) {
            const bool wholeRow = row < border || row >= rect.height - border;
            for (int32_t col = 0; col < rect.width; ++col) {
                if (wholeRow || col < border || col >= rect.width - border) {
                    SetPixel(rect.x + col, rect.y + row, 0);
                }
            }
        }
    }
    MarkDirty();
}

void GlyphAtlas::Blit(const GlyphBitmap& bitmap, int32_t x, int32_t y) {
    if (bitmap.buffer != nullptr && bitmap.mode == GlyphBitmap::kModeGray) {
        for (int32_t r = 0; r < bitmap.rows; ++r) {
            const uint8_t* row = bitmap.buffer + static_cast<size_t>(r) * bitmap.pitch;
            for (int32_t c = 0; c < bitmap.width; ++c) {
                SetPixel(x + c, y + r, row[c]);
            }
        }
    } else if (bitmap.buffer != nullptr && bitmap.mode == GlyphBitmap::kModeMono) {
        for (int32_t r = 0; r < bitmap.rows; ++r) {
            const uint8_t* row = bitmap.buffer + static_cast<size_t>(r) * bitmap.pitch;
            for (int32_t byte = 0; byte < bitmap.pitch; ++byte) {
                for (int32_t bit = 0; bit < 8 && byte * 8 + bit < bitmap.width; ++bit) {
                    const bool set = (row[byte] & (0x80 >> bit)) != 0;
                    SetPixel(x + byte * 8 + bit, y + r, set ? 255 : 0);
                }
            }
        }
    }
    MarkDirty();
}

void GlyphAtlas::Upload(GlyphTextureDevice* device) {
    std::lock_guard guard(lock_);
    if (!dirty_) {
        return;
    }
    dirty_ = false;
    if (device == nullptr) {
        pending_.reset();
        return;
    }
    GlyphTextureDescription description;
    description.width = width_;
    description.height = height_;
    description.pixels = pixels_.data();
    description.rowPitch = width_;
    pending_ = device->CreateTexture(description);
}

void GlyphAtlas::SwapTexture() {
    std::lock_guard guard(lock_);
    if (pending_ != nullptr) {
        textureRef_.SetTexture(std::move(pending_));
        pending_.reset();
    }
}

}  // namespace rk::font

#pragma once
#include <algorithm>
#include <cstddef>
#include <memory>

#include "engine/text/glyph_texture_device.h"

namespace rk::font {

// A glyph texture device for tests without a GPU: textures are copies of the page in memory.
class MemoryGlyphTextureDevice final : public GlyphTextureDevice {
public:
    [[nodiscard]] std::shared_ptr<GlyphTexture> CreateTexture(const GlyphTextureDescription& description) override {
        if (description.pixels == nullptr || description.width == 0 || description.height == 0 ||
            description.rowPitch < description.width) {
            return nullptr;
        }
        auto texture = std::make_shared<GlyphTexture>();
        texture->width = description.width;
        texture->height = description.height;
        texture->pixels.resize(static_cast<size_t>(description.width) * description.height);
        for (uint32_t row = 0; row < description.height; ++row) {
            const uint8_t* from = description.pixels + static_cast<size_t>(row) * description.rowPitch;
            std::copy(from, from + description.width,
                      texture->pixels.begin() + static_cast<ptrdiff_t>(row) * description.width);
        }
        ++created_;
        return texture;
    }
    [[nodiscard]] uint32_t GetCreatedCount() const { return created_; }

private:
    uint32_t created_ = 0;
};

}  // namespace rk::font

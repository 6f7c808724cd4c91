#include "engine/text/glyph_texture_device.h"

#include <algorithm>

namespace rk::font {

std::shared_ptr<GlyphTexture> MemoryGlyphTextureDevice::CreateTexture(const GlyphTextureDescription& description) {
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
        std::copy(from, from + description.width, texture->pixels.begin() + static_cast<ptrdiff_t>(row) * description.width);
    }
    ++created_;
    return texture;
}

}  // namespace rk::font

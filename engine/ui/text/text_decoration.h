#pragma once

#include <array>
#include <cstdint>

#include "engine/ui/render/deco_renderer.h"
#include "engine/ui/text/text_texture_builder.h"

namespace rk::ui {

class OrvaniteRenderer;
class TextTexture;

// A decorated text's two images: the text drawn plainly, and the decoration built from it
// by the decorator, both of the even size that holds the text grown by the decoration, the
// text centred in it. Both are built again only when the text's quads change (or the preset
// does); every frame draws the decorated image as one quad where the text stands.
class TextDecoration {
public:
    // The decorator must outlive this object.
    explicit TextDecoration(DecoRenderer& decorator) : decorator_(decorator) {}
    ~TextDecoration() = default;
    TextDecoration(const TextDecoration&) = delete;
    TextDecoration& operator=(const TextDecoration&) = delete;

    // Draws `text` decorated by `record` with its origin at (x, y). False, having drawn
    // nothing, when it cannot (decorator not ready, empty text, the renderer drawing into
    // a mask, images not made): the caller then draws the glyphs plainly.
    bool Draw(OrvaniteRenderer& renderer, const TextTexture& text, const DecoTechParam& record, float x, float y);
    // Times the decorated image was built.
    [[nodiscard]] uint32_t GetBuildCount() const { return builds_; }

    // The images the decoration was built in, with their resources.
    [[nodiscard]] const TextTextureBuilder& GetImages() const { return images_; }

private:
    DecoRenderer& decorator_;
    TextTextureBuilder images_;
    DecoRect area_{};
    // Where the image's corner stands from the text's origin.
    std::array<int32_t, 2> placed_{};
    const DecoTechParam* builtRecord_ = nullptr;
    uint32_t builtTextVersion_ = 0;
    bool built_ = false;
    uint32_t builds_ = 0;
};

}  // namespace rk::ui

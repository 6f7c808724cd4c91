#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/text/res_text.h"

namespace rk::font {
class ScalableFont;
}

namespace rk::ui {

class TextVariableSource;

// What the text layout asks for an icon or a layout-time variable tag.
struct TextTagRequest {
    uint32_t kind = 0;
    const char* name = nullptr;
    float characterSize = 0.0f;
};

// A texture an icon is drawn from, as the renderer's texture resources give it.
struct IconTexture {
    const void* texture = nullptr;
    uint32_t width = 0;
    uint32_t height = 0;
};

// The answer to an icon request.
struct IconAnswer {
    const void* texture = nullptr;
    float factors[4] = {};
    float uv[4] = {};
    uint8_t valid = 0;
    uint8_t flag = 0;
    uint32_t reserved = 0;
};

// Finds icon textures by name; the renderer's texture resources fill it.
using IconTextureLookup = std::function<bool(std::string_view name, IconTexture* out)>;

// Answers the icon and variable tags of a text.
class TextTagResolver {
public:
    // `icons` (may be null) is searched before the loaded metas.
    TextTagResolver(const std::vector<IconEntry>* icons, IconTextureLookup textures)
        : icons_(icons), textures_(std::move(textures)) {}

    bool Resolve(const TextTagRequest& request, IconAnswer* icon, std::u16string* variable) const;

private:
    const std::vector<IconEntry>* icons_;
    IconTextureLookup textures_;
};

// Asks fonts to rasterise ahead the glyphs a text will need.
class GlyphPrefetchList {
public:
    explicit GlyphPrefetchList(TextVariableSource* variables = nullptr) : variables_(variables) {}

    void AddFont(font::ScalableFont* font, uint16_t pixelSize) { fonts_.push_back({font, pixelSize}); }
    // Queues, per font, the characters it is the first to have; returns the request count.
    uint32_t Prefetch(std::u16string_view text);

private:
    struct Entry {
        font::ScalableFont* font;
        uint16_t pixelSize;
    };
    TextVariableSource* variables_;
    std::vector<Entry> fonts_;
};

}  // namespace rk::ui

#include "engine/ui/text/text_tag_resolver.h"

#include <cmath>

#include "engine/text/glyph_set.h"
#include "engine/text/scalable_font.h"
#include "engine/ui/text/text_app_module.h"
#include "engine/ui/text/text_variables.h"

namespace rk::ui {

bool TextTagResolver::Resolve(const TextTagRequest& request, IconAnswer* icon, std::u16string* variable) const {
    if (request.name == nullptr) {
        return false;
    }
    if (request.kind == kTagLayoutVariable) {
        TextVariableChain* chain = GetGlobalTextVariables();
        return chain != nullptr && variable != nullptr && chain->GetValue(request.name, variable);
    }
    if (request.kind != kTagIcon || icon == nullptr) {
        return false;
    }
    const IconEntry* entry = nullptr;
    for (size_t i = 0; icons_ != nullptr && i < icons_->size() && entry == nullptr; ++i) {
        if (std::string_view((*icons_)[i].name) == request.name) {
            entry = &(*icons_)[i];
        }
    }
    if (entry == nullptr) {
        entry = FindTextIcon(request.name);
    }
    IconTexture texture;
    if (entry == nullptr || entry->texture == nullptr || !textures_ || !textures_(entry->texture, &texture)) {
        return false;
    }
    const float du = std::fabs(entry->uv[2] - entry->uv[0]);
    const float dv = std::fabs(entry->uv[3] - entry->uv[1]);
    float aspect = dv != 0.0f ? du / dv : 1.0f;
    if (texture.width != texture.height && texture.width != 0 && texture.height != 0) {
        aspect *= static_cast<float>(texture.width) / static_cast<float>(texture.height);
    }
    const float size = request.characterSize;
    icon->texture = texture.texture;
    icon->factors[0] = entry->factors[0] * aspect * size;
    icon->factors[1] = entry->factors[1] * size;
    icon->factors[2] = entry->factors[2] * size;
    icon->factors[3] = entry->factors[3] * size;
    for (int i = 0; i < 4; ++i) {
        icon->uv[i] = entry->uv[i];
    }
    icon->valid = 1;
    icon->flag = entry->flags & 1;
    icon->reserved = 0;
    return true;
}

uint32_t GlyphPrefetchList::Prefetch(std::u16string_view text) {
    std::u16string expanded;
    if (variables_ != nullptr) {
        variables_->Expand(text, &expanded);
        if (!expanded.empty()) {
            text = expanded;
        }
    }
    std::vector<font::GlyphSet> sets;
    for (const Entry& entry : fonts_) {
        sets.push_back(entry.font->CreateGlyphSet());
    }
    std::vector<bool> used(fonts_.size(), false);
    for (TextCursor cursor(text.data(), text.size(), false); !cursor.AtEnd(); cursor.Next()) {
        const char16_t c = *cursor.Position();
        for (size_t i = 0; c != 0 && i < fonts_.size(); ++i) {
            if (fonts_[i].font->HasGlyph(c)) {
                sets[i].Insert(fonts_[i].pixelSize, c);
                used[i] = true;
                break;
            }
        }
    }
    uint32_t requests = 0;
    for (size_t i = 0; i < fonts_.size(); ++i) {
        if (used[i]) {
            (void)fonts_[i].font->RequestGlyphs(sets[i]);
            ++requests;
        }
    }
    return requests;
}

}  // namespace rk::ui

#include "engine/ui/text/glyph_warm_up.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/text/scalable_font.h"
#include "engine/text/tagged_text.h"
#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/layout_format.h"
#include "engine/ui/orvanite/project.h"
#include "engine/ui/orvanite/user_data.h"
#include "engine/ui/text/text_format.h"
#include "engine/ui/text/text_object.h"
#include "engine/ui/text/ui_text_interface.h"

namespace rk::ui {
namespace {

constexpr char16_t kLineFeed = u'\n';

bool IsScalable(const font::Font* font) {
    return font != nullptr && font->GetClassInfo() == font::ScalableFont::GetStaticClassInfo();
}

}  // namespace

void CollectDrawnGlyphs(std::u16string_view text, uint16_t pixelSize, std::vector<font::GlyphSet>& sets) {
    size_t at = 0;
    while (at < text.size() && text[at] != 0) {
        const char16_t unit = text[at];
        if (font::IsTagUnit(unit)) {
            at += 1 + (font::IsClosingTag(unit) ? 0 : font::GetTagLength(unit));
            continue;
        }
        ++at;
        if (unit == kLineFeed) continue;
        const auto owner = std::find_if(sets.begin(), sets.end(),
                                        [unit](const font::GlyphSet& set) { return set.GetFont()->HasGlyph(unit); });
        if (owner != sets.end()) owner->Insert(pixelSize, unit);
    }
}

font::GlyphSet& GlyphWarmUp::SetOf(font::ScalableFont* font) {
    const auto found = std::find_if(sets_.begin(), sets_.end(), [font](const font::GlyphSet& set) { return set.GetFont() == font; });
    return found != sets_.end() ? *found : sets_.emplace_back(font->CreateGlyphSet());
}

void GlyphWarmUp::Add(const std::vector<font::Font*>& fonts, uint16_t pixelSize, std::u16string_view text) {
    // The text's own sets, in font order, so that each character goes to the first font
    // having it; then merged into the one set per font.
    std::vector<font::GlyphSet> sets;
    for (font::Font* f : fonts) {
        if (IsScalable(f)) sets.push_back(static_cast<font::ScalableFont*>(f)->CreateGlyphSet());
    }
    CollectDrawnGlyphs(text, pixelSize, sets);
    for (const font::GlyphSet& set : sets) {
        for (const auto& [size, codes] : set.GetCodes()) {
            font::GlyphSet& merged = SetOf(set.GetFont());
            for (const uint16_t code : codes) merged.Insert(size, code);
        }
    }
}

std::vector<font::GlyphRequestHandle> GlyphWarmUp::Request() {
    std::vector<font::GlyphRequestHandle> handles;
    for (const font::GlyphSet& set : sets_) {
        if (set.GetCodes().empty()) continue;
        handles.push_back({set.GetFont(), set.GetFont()->RequestGlyphs(set)});
    }
    return handles;
}

void GlyphWarmUp::AddProject(const std::shared_ptr<UITextInterface>& texts, const Orvanite::Project& project) {
    if (texts == nullptr) return;
    for (const auto& scene : project.GetScenes()) {
        for (const auto& layer : scene->GetLayers()) {
            for (const auto& cast : layer->GetCasts()) {
                if (cast->GetKind() != Orvanite::kCastKindImage) continue;
                const std::optional<Orvanite::UserDataValue> key = Orvanite::FindUserData(*cast, "TEXT");
                if (!key || !key->IsString() || key->text.empty()) continue;
                const std::string name(key->text);
                const UIText text = texts->GetText(name);
                TextFormat format;
                if (!text.Found() || !TextObject::ReadFormat(texts, cast.get(), name.c_str(), &format)) continue;
                // A text texture draws only with a scalable first font; without a size it
                // takes that font's own.
                if (!IsScalable(format.fonts.front())) continue;
                if (format.fontSize == TextFormat::kOwnFontSize) {
                    format.fontSize = static_cast<font::ScalableFont*>(format.fonts.front())->GetPixelSize(-1);
                }
                if (format.fontSize <= 0) continue;
                const float pixels = static_cast<float>(format.fontSize) * TextObject::DrawnScaleOf(*cast);
                const auto pixelSize = static_cast<uint16_t>(std::max(1L, std::lround(pixels)));
                Add(format.fonts, pixelSize, std::u16string_view(text.text, text.length));
            }
        }
    }
}

}  // namespace rk::ui

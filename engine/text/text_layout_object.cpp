#include "engine/text/text_layout_object.h"

#include <algorithm>
#include <cmath>

#include "engine/text/glyph_cache.h"
#include "engine/text/scalable_font.h"
#include "engine/text/sized_font.h"

namespace rk::font {

float FontTextMeasure::Advance(char16_t c, float size) {
    if (font_ == nullptr || size <= 0.0f || size > 0xFFFF) {
        return 0.0f;
    }
    const auto pixelSize = static_cast<uint16_t>(size);
    const uint16_t code = Font::MapFontCharacter(c);
    const uint32_t key = static_cast<uint32_t>(pixelSize) << 16 | code;
    auto found = advances_.find(key);
    if (found == advances_.end()) {
        SizedFont* sized = font_->GetOrAddSize(pixelSize);
        GlyphCacheEntry* entry = nullptr;
        const bool loaded = sized != nullptr && (sized->LoadGlyphMetrics(code, &entry) ||
                                                 sized->LoadGlyphMetrics(font_->GetDefaultCharacter(), &entry));
        found = advances_.emplace(key, loaded ? entry->info.advanceX : 0.0f).first;
    }
    return found->second * (size / static_cast<float>(pixelSize));
}

float FontTextMeasure::MeasureRun(const std::u16string& text, const TextStyle& style) {
    float width = 0.0f;
    for (const char16_t c : text) {
        width += Advance(c, style.characterSize) + style.letterSpacing;
    }
    return width;
}

int32_t FontTextMeasure::FindBreakIndex(const std::u16string& text, const TextStyle& style, float width) {
    float x = 0.0f;
    for (size_t i = 0; i < text.size(); ++i) {
        x += Advance(text[i], style.characterSize) + style.letterSpacing;
        if (x > width) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

void TextLayoutObject::Layout(float size) {
    currentSize_ = size;
    layoutSizes_.push_back(static_cast<int32_t>(size));
    elements_.clear();
    boxElements_.clear();
    block_.Clear();
    TextStyle style;
    style.color = color_;
    style.characterSize = size;
    TagContext context(style);
    std::vector<TextElement> parsed;
    ParseTaggedText(text_.c_str(), static_cast<uint32_t>(text_.size()), &parsed, &context);
    ApplyStyles(&parsed, style, listener_);
    FlattenElements(parsed, listener_ != nullptr, &elements_);
    if (autoLineBreak_) {
        BreakLines(&elements_, width_ - (margins_[0] + margins_[2]), fitting_, measure_);
    }
    TextLine* line = block_.AddLine();
    for (size_t index = 0; index < elements_.size(); ++index) {
        const TextElement& element = elements_[index];
        TextCharBox box;
        box.characterSize = element.style.characterSize;
        box.height = element.style.characterSize;
        switch (element.kind) {
            case TextElementKind::kTextRun:
            case TextElementKind::kRuby:
                if (element.text.empty()) {
                    break;
                }
                box.advance = measure_.MeasureRun(element.text, element.style);
                if (element.kind == TextElementKind::kRuby) {
                    TextStyle ruby = element.style;
                    ruby.characterSize = element.style.characterSize * 0.4f;
                    box.rubyWidth = measure_.MeasureRun(element.rubyText, ruby);
                    box.rubyHeight = ruby.characterSize;
                }
                line->AddChar(block_.AddBox(box));
                boxElements_.emplace_back(line->GetBoxes().back(), index);
                break;
            case TextElementKind::kInlineObject:
                if (element.hasImage) {
                    box.advance = element.width;
                    box.height = element.height;
                    box.isImage = true;
                    line->AddChar(block_.AddBox(box));
                }
                break;
            case TextElementKind::kLineBreak:
                if (line->GetBoxes().empty()) {
                    box.advance = 0.0f;
                    line->AddChar(block_.AddBox(box));
                }
                line = block_.AddLine();
                break;
            case TextElementKind::kGap:
                if (element.style.letterSpacing != 0.0f) {
                    box.advance = element.style.letterSpacing;
                    line->AddChar(block_.AddBox(box));
                }
                break;
            default: break;
        }
    }
    block_.SetFontSize(static_cast<int32_t>(size));
    block_.areaWidth = width_;
    block_.areaHeight = height_;
    block_.marginLeft = margins_[0];
    block_.marginTop = margins_[1];
    block_.marginRight = margins_[2];
    block_.marginBottom = margins_[3];
    block_.horizontalAlignment = horizontal_;
    block_.verticalAlignment = vertical_;
    block_.fitting = fitting_;
    block_.lineSpacing = lineSpacing_;
    block_.Layout();
}

void TextLayoutObject::SetText(const char16_t* text, uint32_t length) {
    text_.assign(text, length);
    layoutSizes_.clear();
    if (currentSize_ != baseSize_) {
        Layout(currentSize_);
        return;
    }
    Layout(baseSize_);
    if (fitting_ != TextBlockLayout::kShrink || Fits()) {
        return;
    }
    int32_t hi = static_cast<int32_t>(baseSize_);
    int32_t lo = block_.GetFittedSize();
    for (int16_t step = 0; step < stepLimit_ && hi > lo; ++step) {
        const int32_t mid = (lo + hi) / 2;
        Layout(static_cast<float>(mid));
        if (!Fits()) {
            if (hi == mid) {
                break;
            }
            hi = mid;
        } else {
            if (lo == mid) {
                break;
            }
            lo = mid;
        }
    }
    if (Fits()) {
        return;
    }
    const int32_t fitted = block_.GetFittedSize();
    if (lo > fitted) {
        Layout(static_cast<float>(lo));
        if (Fits()) {
            return;
        }
    }
    currentSize_ = static_cast<float>(block_.GetFittedSize());
}

void TextLayoutObject::RecordText(TextWriter& writer, QuadPoint origin) const {
    writer.Clear();
    for (const auto& [box, index] : boxElements_) {
        const TextElement& element = elements_[index];
        const TextLine* line = box->line;
        writer.SetColor(element.style.color);
        writer.SetCharacterSize(element.style.characterSize * block_.GetScaleY());
        writer.SetLetterSpacing(element.style.letterSpacing * block_.GetScaleX());
        writer.GetStyle().widthScale = block_.GetScaleX() / std::max(block_.GetScaleY(), 0.0001f);
        writer.SetPenOffset({origin.x + box->scaleX * box->x + line->x, origin.y + box->scaleY * box->y + line->y});
        writer.PrintUtf16(element.text);
    }
}

int32_t TextLayoutObject::GetCharacterSize() const {
    return fitting_ == TextBlockLayout::kShrink ? block_.GetFittedSize() : static_cast<int32_t>(baseSize_);
}

bool TextLayoutObject::IsFitScaled() const { return fitting_ == TextBlockLayout::kShrink && !Fits(); }

}  // namespace rk::font

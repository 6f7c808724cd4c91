#include "engine/text/text_writer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/framework/font/glyph_cache_entry.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/tagged_text.h"

namespace rk::font {

TextWriter::TextWriter(Font* firstFont) {
    fonts_.reserve(8);
    Clear();
    if (firstFont != nullptr) {
        AddFont(firstFont);
    }
}

template <class T>
void TextWriter::Record(uint16_t code, const T& value) {
    static_assert(sizeof(T) <= 16);
    TextCommand command;
    command.code = code;
    std::memcpy(command.value.data(), &value, sizeof(T));
    commands_.Append(command);
}

void TextWriter::RecordPoint(uint16_t code, float x, float y) { Record(code, std::array<float, 2>{x, y}); }

void TextWriter::AddFont(Font* font) {
    if (font == nullptr || std::find(fonts_.begin(), fonts_.end(), font) != fonts_.end()) {
        return;
    }
    fonts_.push_back(font);
    if (fonts_.size() == 1) {
        style_.font = font;
        style_.defaultFont = font;
        style_.characterSize = static_cast<float>(font->GetPixelSize(-1));
        style_.baseSize = style_.characterSize;
        style_.sizeDirty = true;
    }
}

void TextWriter::SetFontIndex(int32_t index) {
    if (index == -1) {
        style_.font = nullptr;
        return;
    }
    if (index < 0 || static_cast<size_t>(index) >= fonts_.size()) {
        return;
    }
    Font* font = fonts_[static_cast<size_t>(index)];
    style_.font = font;
    style_.baseSize = static_cast<float>(font->GetPixelSize(-1));
    style_.sizeIndex = static_cast<uint16_t>(font->SelectSizeIndex(style_.characterSize));
    style_.sizeDirty = true;
}

void TextWriter::Clear() {
    commands_.Clear();
    SetColor(style_.color);
}

void TextWriter::SetColor(uint32_t argb) {
    style_.color = argb;
    Record(TextCommand::kColor, argb);
}

float TextWriter::StyleScale(const WriterStyle& style) const {
    const int32_t pixelSize = style.font != nullptr ? style.font->GetPixelSize(style.sizeIndex == 0xFFFF ? -1 : style.sizeIndex) : 0;
    return pixelSize != 0 ? style.characterSize / static_cast<float>(pixelSize) : 1.0f;
}

float TextWriter::BaselineShift(const WriterStyle& style) const {
    if (style.font == nullptr || style.defaultFont == nullptr) {
        return 0.0f;
    }
    const auto size = static_cast<int32_t>(style.characterSize);
    return style.defaultFont->GetAscent(size) - style.font->GetAscent(size);
}

bool TextWriter::SelectFont(WriterStyle& style, uint16_t c) {
    if (fonts_.empty()) {
        style.font = nullptr;
        return false;
    }
    Font* before = style.font;
    const uint16_t sizeBefore = style.sizeIndex;
    Font* chosen = style.defaultFont;
    if (chooser_ != nullptr) {
        const uint32_t index = chooser_->ChooseFont(c);
        if (index < fonts_.size()) {
            chosen = fonts_[index];
        }
    }
    style.font = chosen;
    if (style.sizeDirty || chosen != before) {
        style.sizeIndex = static_cast<uint16_t>(chosen->SelectSizeIndex(style.characterSize));
        style.sizeDirty = false;
    }
    int32_t used = 0;
    if (!chosen->FindGlyphMetrics(style.sizeIndex == 0xFFFF ? -1 : style.sizeIndex, c, kFindInOtherSizes, nullptr, &used)) {
        for (Font* other : fonts_) {
            if (other != chosen &&
                other->FindGlyphMetrics(other->SelectSizeIndex(style.characterSize), c, kFindInOtherSizes, nullptr, &used)) {
                style.font = other;
                break;
            }
        }
    }
    style.sizeIndex = static_cast<uint16_t>(used);
    return style.font != before || style.sizeIndex != sizeBefore;
}

TextWriter::Step TextWriter::StepPen(Pen& pen, WriterStyle& style, uint16_t c) {
    if (c == u'\n') {
        pen.shear = pen.previousShear = 0.0f;
        pen.previous = 0;
        pen.kerning = {};
        pen.x = 0.0f;
        return Step::kLineBreak;
    }
    c = Font::MapFontCharacter(c);
    (void)SelectFont(style, c);
    const float k = StyleScale(style);
    float metrics[kGlyphMetricCount] = {};
    int32_t used = 0;
    const int32_t sizeIndex = style.sizeIndex == 0xFFFF ? -1 : style.sizeIndex;
    if (style.font == nullptr || !style.font->GetGlyphMetricsOrDefault(sizeIndex, c, 0, metrics, &used)) {
        const float pixelSize = style.font != nullptr ? static_cast<float>(style.font->GetPixelSize(sizeIndex)) : style.characterSize;
        pen.x += pixelSize * 0.5f * k * style.widthScale;
        pen.right = pen.x;
        pen.shear = 0.0f;
        pen.previous = 0;
        pen.kerning = {};
        return Step::kNoGlyph;
    }
    const float width = metrics[0];
    const float height = metrics[1];
    const float bearing = metrics[2];
    const float advanceX = metrics[4];
    if (c == 0x0020 || c == 0x3000) {
        pen.x += advanceX * k * style.widthScale;
        pen.right = pen.x;
        pen.shear = 0.0f;
        pen.previous = 0;
        pen.kerning = {};
        return Step::kSpace;
    }
    pen.kerning = {};
    if (style.kerning && pen.previous != 0) {
        if (style.kerningMode == 2) {
            (void)style.font->GetOpticalKerning(sizeIndex, pen.previous, c, &pen.kerning);
        } else {
            (void)style.font->GetKerning(sizeIndex, pen.previous, c, &pen.kerning);
        }
    }
    const float advance = (pen.kerning.x + advanceX) * k * style.widthScale;
    const float ink = (bearing + width + pen.kerning.x) * k * style.widthScale;
    pen.right = pen.x + std::max(advance, ink);
    pen.x += advance;
    pen.tallest = std::max(pen.tallest, height * k);
    if (style.oblique) {
        pen.shear = GetObliqueShear(height * k);
        pen.correction = pen.previousShear != 0.0f ? pen.previousShear - pen.shear : 0.0f;
    } else {
        pen.shear = 0.0f;
        pen.correction = 0.0f;
    }
    pen.previousShear = pen.shear;
    pen.previous = c;
    pen.right += pen.correction;
    pen.x += pen.correction;
    return Step::kGlyph;
}

void TextWriter::PlaceGlyph(uint16_t c, const Pen& pen) {
    if (style_.font == nullptr) {
        return;
    }
    GlyphReference glyph;
    int32_t used = 0;
    const int32_t sizeIndex = style_.sizeIndex == 0xFFFF ? -1 : style_.sizeIndex;
    if (!style_.font->GetGlyph(sizeIndex, c, kFindInOtherSizes, &glyph, &used) || glyph.record == nullptr) {
        Record(TextCommand::kNoQuad, uint8_t{0});
        return;
    }
    style_.sizeIndex = static_cast<uint16_t>(used);
    GlyphInfo r;
    std::memcpy(&r, glyph.record, sizeof(r));
    const float k = StyleScale(style_);
    const float b = BaselineShift(style_);
    const float x0 = std::floor((pen.kerning.x + r.bearingX) * k * style_.widthScale + style_.origin.x + style_.penOffset.x);
    const float y0 = std::floor(style_.penOffset.y + style_.origin.y + b + (pen.kerning.y + r.topOffset) * k);
    const float x1 = x0 + r.bitmapWidth * k * style_.widthScale;
    const float y1 = y0 + r.bitmapHeight * k;
    const float top = style_.oblique ? pen.correction + pen.shear : 0.0f;
    const float bottom = style_.oblique ? pen.correction : 0.0f;
    RecordPoint(TextCommand::kTopLeft, x0 + top, y0);
    RecordPoint(TextCommand::kTopRight, x1 + top, y0);
    RecordPoint(TextCommand::kBottomLeft, x0 + bottom, y1);
    RecordPoint(TextCommand::kBottomRight, x1 + bottom, y1);
    Record(TextCommand::kTextureKind, uint32_t{1});
    Record(TextCommand::kPageTexture, glyph.texture);
    Record(TextCommand::kTextureRect, std::array<float, 4>{r.uMin, r.vMin, r.uMax, r.vMax});
    Record(TextCommand::kCharacter, c);
}

void TextWriter::PrintUtf16(std::u16string_view text) {
    Pen pen;
    const float lineStart = style_.penOffset.x;
    for (const char16_t c : text) {
        if (c == 0) {
            break;
        }
        const float glyphStart = pen.x;
        const Step step = StepPen(pen, style_, c);
        if (step == Step::kLineBreak) {
            style_.penOffset.y += style_.characterSize + style_.lineSpacing;
            continue;
        }
        if (step == Step::kGlyph) {
            // The glyph is placed from where the pen stood before this character.
            style_.penOffset.x = lineStart + glyphStart;
            PlaceGlyph(Font::MapFontCharacter(c), pen);
        } else {
            Record(TextCommand::kNoQuad, uint8_t{0});
        }
        pen.x += style_.letterSpacing;
    }
    style_.penOffset.x = lineStart + pen.x;
}

float TextWriter::MeasureLine(std::u16string_view text) {
    WriterStyle style = style_;
    Pen pen;
    for (size_t i = 0; i < text.size() && text[i] != 0; ++i) {
        if (StepPen(pen, style, text[i]) == Step::kLineBreak) {
            break;
        }
        if (i + 1 < text.size() && text[i + 1] != 0) {
            pen.x += style.letterSpacing;
        }
    }
    return pen.right;
}

bool TextWriter::FindBreakIndex(std::u16string_view text, float maxWidth, int32_t* index) {
    WriterStyle style = style_;
    Pen pen;
    for (size_t i = 0; i < text.size() && text[i] != 0; ++i) {
        if (StepPen(pen, style, text[i]) == Step::kLineBreak) {
            return false;
        }
        if (pen.x > maxWidth) {
            *index = static_cast<int32_t>(i);
            return true;
        }
        pen.x += style.letterSpacing;
    }
    return false;
}

void TextWriter::Draw(TextQuadBatch& batch, uint64_t target) {
    batch.Begin(target);
    batch.SetOffset(style_.cursor);
    for (const TextCommand& command : commands_) {
        float f[4];
        std::memcpy(f, command.value.data(), sizeof(f));
        switch (command.code) {
            case TextCommand::kColor: {
                uint32_t color = 0;
                std::memcpy(&color, command.value.data(), sizeof(color));
                batch.SetColor(color);
                break;
            }
            case TextCommand::kTopLeft: batch.SetCorner(0, {f[0], f[1]}); break;
            case TextCommand::kTopRight: batch.SetCorner(1, {f[0], f[1]}); break;
            case TextCommand::kBottomLeft: batch.SetCorner(2, {f[0], f[1]}); break;
            case TextCommand::kBottomRight: batch.SetCorner(3, {f[0], f[1]}); break;
            case TextCommand::kPageTexture: {
                GlyphTextureRef* page = nullptr;
                std::memcpy(&page, command.value.data(), sizeof(page));
                batch.SetPageTexture(page);
                break;
            }
            case TextCommand::kTextureRect: batch.SetTextureRect(f[0], f[1], f[2], f[3]); break;
            case TextCommand::kCharacter: (void)batch.EmitQuad(); break;
            case TextCommand::kNoQuad: batch.SkipQuad(); break;
            default: break;
        }
    }
    batch.End();
}

void TextWriter::GetCharacterQuads(std::vector<CharacterQuad>* out) const {
    CharacterQuad quad;
    for (const TextCommand& command : commands_) {
        float f[2];
        std::memcpy(f, command.value.data(), sizeof(f));
        switch (command.code) {
            case TextCommand::kColor: {
                uint32_t color = 0;
                std::memcpy(&color, command.value.data(), sizeof(color));
                quad.alpha = static_cast<uint8_t>(color >> 24);
                break;
            }
            case TextCommand::kTopLeft: quad.corners[0] = {f[0], f[1]}; break;
            case TextCommand::kTopRight: quad.corners[1] = {f[0], f[1]}; break;
            case TextCommand::kBottomLeft: quad.corners[2] = {f[0], f[1]}; break;
            case TextCommand::kBottomRight: quad.corners[3] = {f[0], f[1]}; break;
            case TextCommand::kCharacter: {
                uint16_t c = 0;
                std::memcpy(&c, command.value.data(), sizeof(c));
                quad.character = c;
                out->push_back(quad);
                break;
            }
            case TextCommand::kNoQuad: out->push_back(CharacterQuad{}); break;
            default: break;
        }
    }
}

void TextWriter::SetVertexSink(TextVertexSink* sink) {
    if (sink == sink_) return;
    sink_ = sink;
    batch_.reset();
}

uint32_t TextWriter::GetCharacterCount() const {
    uint32_t count = 0;
    for (const TextCommand& command : commands_) {
        if (command.code == TextCommand::kCharacter || command.code == TextCommand::kNoQuad) ++count;
    }
    return count;
}

bool TextWriter::Draw(uint64_t target, const int32_t* scissor) {
    if (sink_ == nullptr) return false;
    if (batch_ == nullptr) batch_ = std::make_unique<TextQuadBatch>(sink_);
    constexpr uint32_t kVerticesPerCharacter = 4;
    batch_->Reserve(kVerticesPerCharacter * GetCharacterCount());
    batch_->SetScissor(scissor != nullptr ? scissor[0] : -1, scissor != nullptr ? scissor[1] : -1);
    Draw(*batch_, target);
    return true;
}

bool TextWriter::GetGlyphEntry(uint32_t index, GlyphDrawEntry* out) const {
    GlyphDrawEntry entry;
    uint32_t seen = 0;
    for (const TextCommand& command : commands_) {
        float f[4];
        std::memcpy(f, command.value.data(), sizeof(f));
        switch (command.code) {
            case TextCommand::kColor: std::memcpy(&entry.color, command.value.data(), sizeof(entry.color)); break;
            case TextCommand::kTopLeft: entry.corners[0] = {f[0], f[1]}; break;
            case TextCommand::kTopRight: entry.corners[1] = {f[0], f[1]}; break;
            case TextCommand::kBottomLeft: entry.corners[2] = {f[0], f[1]}; break;
            case TextCommand::kBottomRight: entry.corners[3] = {f[0], f[1]}; break;
            case TextCommand::kPageTexture: std::memcpy(&entry.page, command.value.data(), sizeof(entry.page)); break;
            case TextCommand::kTextureRect: entry.textureRect = {f[0], f[1], f[2], f[3]}; break;
            case TextCommand::kCharacter:
            case TextCommand::kNoQuad:
                if (seen++ != index) break;
                if (command.code == TextCommand::kNoQuad) {
                    *out = GlyphDrawEntry{};
                    return true;
                }
                std::memcpy(&entry.character, command.value.data(), sizeof(entry.character));
                *out = entry;
                return true;
            default: break;
        }
    }
    return false;
}

}  // namespace rk::font

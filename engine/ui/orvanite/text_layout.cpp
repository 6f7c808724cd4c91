#include "engine/ui/orvanite/text_layout.h"

#include <algorithm>

#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/project.h"

namespace Orvanite {
namespace {

constexpr float kEpsilon = 0.000001f;

std::array<float, 4> Apply(const Matrix44& m, float x, float y) {
    std::array<float, 4> out{};
    for (int c = 0; c < 4; ++c) {
        out[c] = x * m[0][c] + y * m[1][c] + m[3][c];
    }
    return out;
}

}  // namespace

uint16_t DecodeLayoutUtf8(const char* text, size_t length, size_t* at) {
    if (*at >= length) {
        return 0;
    }
    const auto lead = static_cast<uint8_t>(text[*at]);
    size_t size = (lead & 0x80) == 0 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : 3;
    if (*at + size > length) {
        *at = length;
        return 0;
    }
    uint32_t code = size == 1 ? lead : size == 2 ? (lead & 0x1Fu) : (lead & 0x0Fu);
    for (size_t i = 1; i < size; ++i) {
        code = (code << 6) | (static_cast<uint8_t>(text[*at + i]) & 0x3Fu);
    }
    *at += size;
    return static_cast<uint16_t>(code);
}

TextLayout::TextLayout(Cast* cast, const ImageRecord* image, const TextRecord* text)
    : cast_(cast), image_(image), record_(text) {
    const LayoutData& data = cast->GetLayer()->Data();
    font_ = data.Get<FontRecord>(text->font);
    if (font_ != nullptr) {
        glyphs_ = data.Get<FontGlyph>(font_->glyphs, font_->glyphCount);
    }
    Measure();
    records_.resize(glyphCount_);
}

const char* TextLayout::GetText() const {
    return hasText_ ? text_.c_str() : cast_->GetLayer()->Data().String(record_->text);
}

TextLayout::Glyph TextLayout::FindGlyph(uint16_t code) const {
    Glyph glyph;
    if (glyphs_ == nullptr) {
        return glyph;
    }
    const std::vector<TextureList>& lists = cast_->GetLayer()->GetScene()->GetProject()->GetTextureLists();
    for (uint16_t i = 0; i < font_->glyphCount; ++i) {
        if (glyphs_[i].code != code) {
            continue;
        }
        const CropRef ref{glyphs_[i].list, glyphs_[i].texture, glyphs_[i].crop};
        glyph.list = ref.list;
        glyph.texture = ref.texture;
        if (TextureList::Resolve(lists, ref, &glyph.crop)) {
            const TextureRecord* texture = lists[static_cast<size_t>(ref.list)].GetTexture(static_cast<uint32_t>(ref.texture));
            glyph.found = true;
            glyph.width = (glyph.crop.right - glyph.crop.left) * texture->width;
            glyph.height = (glyph.crop.bottom - glyph.crop.top) * texture->height;
        }
        break;
    }
    return glyph;
}

TextLayout::Glyph TextLayout::FirstGlyph() const { return glyphs_ != nullptr && font_->glyphCount > 0 ? FindGlyph(glyphs_[0].code) : Glyph{}; }

uint16_t TextLayout::NextCode(size_t* at) const {
    const char* text = GetText();
    return text != nullptr ? DecodeLayoutUtf8(text, std::char_traits<char>::length(text), at) : 0;
}

bool TextLayout::IsLineEnd(size_t at) const {
    const char* text = GetText();
    return text != nullptr && text[at] == '\r' && text[at + 1] == '\n';
}

void TextLayout::Measure() {
    usableWidth_ = image_->width - static_cast<float>(record_->marginLeft + record_->marginRight);
    usableHeight_ = image_->height - static_cast<float>(record_->marginTop + record_->marginBottom);
    lineBreaks_ = 0;
    glyphCount_ = 0;
    const bool tallest = (record_->flags & 2) != 0;
    const bool wrap = (record_->flags & 1) != 0;
    float h = tallest ? 0.0f : static_cast<float>(record_->lineHeight);
    float total = 0.0f;
    float x = 0.0f;
    bool first = true;
    const char* text = GetText();
    const size_t length = text != nullptr ? std::char_traits<char>::length(text) : 0;
    for (size_t at = 0; at < length;) {
        if (IsLineEnd(at)) {
            ++lineBreaks_;
            total += h;
            x = 0.0f;
            h = tallest ? 0.0f : static_cast<float>(record_->lineHeight);
            first = true;
            at += 2;
            continue;
        }
        size_t next = at;
        const uint16_t code = DecodeLayoutUtf8(text, length, &next);
        if (next == at || (code == 0 && next >= length)) {
            break;
        }
        const Glyph glyph = FindGlyph(code);
        float advance = glyph.width * record_->scaleX;
        if (!first) {
            advance += static_cast<float>(record_->spacing) * record_->scaleX;
        }
        if (first || x + advance - kEpsilon <= usableWidth_) {
            ++glyphCount_;
            h = std::max(h, glyph.height * record_->scaleY);
            x += advance;
            first = false;
            at = next;
        } else if (wrap) {
            ++lineBreaks_;
            total += h;
            x = 0.0f;
            h = tallest ? 0.0f : static_cast<float>(record_->lineHeight);
            first = true;
        } else {
            break;
        }
    }
    total += h;
    const std::vector<TextureList>& lists = cast_->GetLayer()->GetScene()->GetProject()->GetTextureLists();
    if (lists.empty()) {
        ready_ = false;
        return;
    }
    startX_ = static_cast<float>(record_->marginLeft);
    switch (record_->flags & 0x30) {
        case 0x10: startY_ = usableHeight_ / 2.0f - total / 2.0f; break;
        case 0x20: startY_ = static_cast<float>(record_->marginTop) + usableHeight_ - total; break;
        default: startY_ = static_cast<float>(record_->marginTop); break;
    }
    ready_ = true;
}

void TextLayout::SetText(const char* text) {
    text_ = text != nullptr ? text : "";
    hasText_ = true;
    Measure();
    if (records_.size() < glyphCount_) {
        records_.resize(glyphCount_);
    }
    Rebuild();
}

void TextLayout::Rebuild() {
    const char* text = GetText();
    if (font_ == nullptr || text == nullptr || *text == '\0') {
        return;
    }
    if (!ready_) {
        Measure();
        if (!ready_) {
            return;
        }
    }
    if (records_.size() < glyphCount_) {
        records_.resize(glyphCount_);
    }
    const Transform& t = cast_->GetTransform();
    uint32_t colors[4];
    for (int n = 0; n < 4; ++n) {
        colors[n] = MultiplyColor(t.worldColor, image_->vertexColors[n]);
    }
    float pivotX = 0.0f;
    float pivotY = 0.0f;
    GetPivotOffset(cast_->GetPivotType(), image_->width, image_->height, image_->pivotX, image_->pivotY, &pivotX, &pivotY);
    const Glyph first = FirstGlyph();
    const bool wrap = (record_->flags & 1) != 0;
    const float spacing = static_cast<float>(record_->spacing) * record_->scaleX;
    const size_t length = std::char_traits<char>::length(text);
    size_t at = 0;
    uint32_t placed = 0;
    float penY = startY_;
    while (placed < glyphCount_ && at < length) {
        const uint32_t lineStart = placed;
        float penX = startX_;
        float w = 0.0f;
        float m = 0.0f;
        bool firstInLine = true;
        while (placed < glyphCount_ && at < length) {
            if (IsLineEnd(at)) {
                at += 2;
                break;
            }
            size_t next = at;
            const uint16_t code = DecodeLayoutUtf8(text, length, &next);
            if (next == at) {
                at = length;
                break;
            }
            const Glyph glyph = FindGlyph(code);
            DrawRecord& record = records_[placed];
            float gw = 0.0f;
            float gh = 0.0f;
            if (glyph.found) {
                gw = glyph.width * record_->scaleX;
                gh = glyph.height * record_->scaleY;
                const float advance = firstInLine ? gw : gw + spacing;
                if (!firstInLine && wrap && usableWidth_ < w + advance - kEpsilon) {
                    break;  // the character starts the next line
                }
                w += advance;
                m = std::max(m, gh);
                record.slots[0].list = glyph.list;
                record.slots[0].texture = glyph.texture;
                SetSlotCoordinates(&record.slots[0], glyph.crop, 0);
            } else {
                gw = first.width * record_->scaleX;
                gh = first.height * record_->scaleY;
                record.slots[0].list = -1;
                record.slots[0].texture = -1;
                record.slots[0].uv = {};
            }
            const float left = penX - pivotX;
            const float bottom = penY + m - pivotY;
            record.corners = {Apply(t.world, left, gh - bottom), Apply(t.world, left, -bottom),
                              Apply(t.world, left + gw, gh - bottom), Apply(t.world, left + gw, -bottom)};
            record.flags = image_->flags & ~0x20001800u;
            for (int n = 0; n < 4; ++n) {
                record.SetVertexColor(n, colors[n]);
            }
            record.color2 = t.worldColor2;
            penX += gw + spacing;
            firstInLine = false;
            at = next;
            ++placed;
        }
        float offset = 0.0f;
        if ((record_->flags & 0xC) == 4) {
            offset = usableWidth_ / 2.0f - w / 2.0f;
        } else if ((record_->flags & 0xC) == 8) {
            offset = usableWidth_ - w;
        }
        if (offset != 0.0f) {
            for (uint32_t i = lineStart; i < placed; ++i) {
                for (auto& corner : records_[i].corners) {
                    for (int c = 0; c < 4; ++c) {
                        corner[c] += offset * t.world[0][c];
                    }
                }
            }
        }
        const float lineHeight = (record_->flags & 2) == 0 ? static_cast<float>(record_->lineHeight) : (w > 0.0f ? m : first.height);
        penY += lineHeight * record_->scaleY;
    }
}

void TextLayout::Draw(DrawInterface& draw, void* context) {
    const std::vector<TextureList>& lists = cast_->GetLayer()->GetScene()->GetProject()->GetTextureLists();
    if (ready_ && !lists.empty() && glyphCount_ > 0) {
        draw.DrawQuads3D(context, nullptr, records_.data(), static_cast<int32_t>(std::min<size_t>(glyphCount_, records_.size())), lists, 0);
    }
}

}  // namespace Orvanite

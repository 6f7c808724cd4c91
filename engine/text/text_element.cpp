#include "engine/text/text_element.h"

#include <algorithm>

namespace rk::font {
namespace {

QuadPoint BoxPosition(const TextCharBox& box) {
    const float lineX = box.line != nullptr ? box.line->x : 0.0f;
    const float lineY = box.line != nullptr ? box.line->y : 0.0f;
    return {box.scaleX * box.x + lineX, box.scaleY * box.y + lineY};
}

}  // namespace

bool FillCharacterRecord(const TextElement& element, const TextCharBox* box, uint32_t line, float rubyGap,
                         CharacterRecord* out) {
    if (box == nullptr) {
        return false;
    }
    const QuadPoint p = BoxPosition(*box);
    const float sx = box->scaleX;
    const float sy = box->scaleY;
    const float trailing = box->hasTrailingExtra ? box->trailingExtra : 0.0f;
    CharacterRecord record;
    record.kind = element.kind;
    record.element = &element;
    record.line = line;
    record.style = element.style;
    record.scale = sy;
    record.offset = p;
    switch (element.kind) {
        case TextElementKind::kTextRun:
            record.boxA = {p.x, p.y, (box->advance + trailing) * sx, std::max(box->inkBottom, box->height) * sy};
            break;
        case TextElementKind::kRuby: {
            // The base fills its box; the ruby text sits above it where the line's alignment
            // put it, shifted along the slant of an italic base.
            const float baseWidth = box->advance;
            const float baseHeight = box->characterSize;
            record.boxA = {(box->advance - baseWidth) / 2.0f * sx + p.x, p.y, (baseWidth + trailing) * sx, baseHeight * sy};
            const float shift = element.style.oblique != 0 ? baseHeight * sy * kItalicSlant : 0.0f;
            record.boxB = {p.x + sx * box->rubyOffsetX + shift, p.y - box->rubyHeight * sy - rubyGap, sx * box->rubyWidth,
                           sy * box->rubyHeight};
            break;
        }
        case TextElementKind::kInlineObject:
            if (!element.hasImage) {
                return false;
            }
            record.boxA = {p.x, p.y, sx * box->advance, sy * box->height};
            record.flag |= CharacterRecord::kImage;
            break;
        default:
            return false;
    }
    *out = record;
    return true;
}

}  // namespace rk::font

#include "engine/text/text_element.h"

#include <algorithm>
#include <utility>

namespace rk::font {

bool TextElement::Emit(const TextElement& element, CharacterRecord* record) {
    record->style = element.style_;
    return element.Draw(record);
}

bool TextElement::Draw(CharacterRecord* record) const {
    (void)record;
    return false;
}

QuadPoint TextElement::Place(CharacterRecord* record) const {
    const float lineX = box_->line != nullptr ? box_->line->x : 0.0f;
    const float lineY = box_->line != nullptr ? box_->line->y : 0.0f;
    const QuadPoint p{box_->scaleX * box_->x + lineX, box_->scaleY * box_->y + lineY};
    record->kind = kind_;
    record->element = this;
    record->line = line_;
    record->boxA = {};
    record->boxB = {};
    record->scale = box_->scaleY;
    record->offset = p;
    record->flag = 0;
    return p;
}

bool TextRunElement::Draw(CharacterRecord* record) const {
    const TextCharBox* box = GetBox();
    if (box == nullptr) return false;
    const QuadPoint p = Place(record);
    const float trailing = box->hasTrailingExtra ? box->trailingExtra : 0.0f;
    record->boxA = {p.x, p.y, (box->advance + trailing) * box->scaleX,
                    std::max(box->inkBottom, box->height) * box->scaleY};
    return true;
}

bool RubyElement::Draw(CharacterRecord* record) const {
    const TextCharBox* box = GetBox();
    if (box == nullptr) return false;
    const QuadPoint p = Place(record);
    const float sx = box->scaleX;
    const float sy = box->scaleY;
    const float trailing = box->hasTrailingExtra ? box->trailingExtra : 0.0f;
    // The base fills its box; the ruby text sits above it where the line's alignment put it,
    // shifted along the slant of an italic base.
    record->boxA = {(box->advance - baseWidth_) / 2.0f * sx + p.x, p.y, (baseWidth_ + trailing) * sx, baseHeight_ * sy};
    const float shift = GetStyle().oblique != 0 ? baseHeight_ * sy * kItalicSlant : 0.0f;
    record->boxB = {p.x + sx * box->rubyOffsetX + shift, p.y - rubyHeight_ * sy - rubyGap_, sx * rubyWidth_,
                    sy * rubyHeight_};
    return true;
}

bool ImageElement::Draw(CharacterRecord* record) const {
    const TextCharBox* box = GetBox();
    if (box == nullptr || !hasImage_) return false;
    const QuadPoint p = Place(record);
    const float sy = box->scaleY;
    record->boxA = {p.x + sy * offsetX_, p.y + sy * offsetY_, box->scaleX * box->advance, sy * box->height};
    record->flag |= CharacterRecord::kImage;
    return true;
}

namespace {

template <class T, class... Args>
T* Make(qel::fnd::IAllocator* allocator, Args&&... args) {
    T* element = new (allocator) T(allocator, std::forward<Args>(args)...);
    if (element != nullptr) element->AddRef();
    return element;
}

}  // namespace

TextElement* MakeTextElement(qel::fnd::IAllocator* allocator, const TaggedElement& parsed) {
    TextElement* made = nullptr;
    switch (parsed.kind) {
        case TextElementKind::kRuby:
            if (auto* ruby = Make<RubyElement>(allocator)) {
                ruby->SetRubyText(parsed.text.c_str(), parsed.rubyText.c_str());
                made = ruby;
            }
            break;
        case TextElementKind::kColor:
            if (auto* color = Make<NamedValueElement>(allocator)) {
                color->Set(parsed.color, parsed.name);
                made = color;
            }
            break;
        case TextElementKind::kCharacterSize:
        case TextElementKind::kLetterSpacing:
            if (auto* value = Make<ValueElement>(allocator, parsed.kind)) {
                value->SetValue(parsed.value);
                made = value;
            }
            break;
        case TextElementKind::kInlineObject:
            if (auto* image = Make<ImageElement>(allocator)) {
                image->SetName(parsed.name);
                if (parsed.hasImage) image->SetImage(0.0f, 0.0f, {parsed.width, parsed.height});
                made = image;
            }
            break;
        case TextElementKind::kTextVariable:
            if (auto* name = Make<NameElement>(allocator)) {
                name->SetName(parsed.name);
                name->GetElements() = parsed.children;
                made = name;
            }
            break;
        default:
            if (auto* run = Make<TextRunElement>(allocator, parsed.kind)) {
                run->SetText(parsed.text.c_str());
                made = run;
            }
            break;
    }
    if (made != nullptr) made->SetStyle(parsed.style);
    return made;
}

}  // namespace rk::font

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

namespace {

// Numbers the quads of one writer from 0, whatever the batch drew before it.
class WriterQuadSink final : public TextQuadSink {
public:
    WriterQuadSink(TextQuadSink* target, uint32_t first) : target_(target), first_(first) {}
    void OnQuad(QuadSinkRecord* record) override {
        const uint32_t index = record->quadIndex;
        record->quadIndex = index - first_;
        target_->OnQuad(record);
        record->quadIndex = index;
    }

private:
    TextQuadSink* target_;
    uint32_t first_;
};

uint32_t PackArgb(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | b;
}

}  // namespace

TextLayoutObject::TextLayoutObject(ScalableFont* font)
    : font_(font), measure_(font), mainWriter_(font), rubyWriter_(font), characters_(this) {
    baseSize_ = currentSize_ = mainWriter_.GetStyle().characterSize;
    rubyWriter_.SetCharacterSize(baseSize_ * rubyRatio_);
}

TextLayoutObject::~TextLayoutObject() { ReleaseLaidOutElements(); }

void TextLayoutObject::Reset() {
    ReleaseLaidOutElements();
    elements_.clear();
    lineRecords_.clear();
    boxElements_.clear();
    block_.Clear();
    characters_.ClearChars();
    mainWriter_.Clear();
    rubyWriter_.Clear();
    textSet_ = false;
}

void TextLayoutObject::SetLayoutRect(const TextRect* rect) {
    hasRect_ = rect != nullptr;
    rect_ = hasRect_ ? *rect : TextRect{};
}

void TextLayoutObject::SetLineSpacing(float spacing) {
    lineSpacing_ = spacing;
    mainWriter_.GetStyle().lineSpacing = spacing;
    rubyWriter_.GetStyle().lineSpacing = spacing;
}

void TextLayoutObject::SetCharacterSpacing(float spacing) {
    characterSpacing_ = spacing;
    mainWriter_.SetLetterSpacing(spacing);
    rubyWriter_.SetLetterSpacing(spacing * rubyRatio_);
}

void TextLayoutObject::SetColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a) { SetColor(PackArgb(r, g, b, a)); }

void TextLayoutObject::SetColor(uint32_t argb) {
    color_ = argb;
    mainWriter_.SetColor(argb);
    rubyWriter_.SetColor(argb);
}

void TextLayoutObject::SetKerningEnabled(uint8_t on) {
    kerning_ = on != 0;
    mainWriter_.SetKerning(kerning_, kerningMode_);
    rubyWriter_.SetKerning(kerning_, kerningMode_);
}

void TextLayoutObject::SetKerningMode(uint8_t mode) {
    kerningMode_ = mode;
    SetKerningEnabled(kerning_ ? 1 : 0);
}

void TextLayoutObject::SetOblique(uint8_t on) {
    oblique_ = on != 0;
    mainWriter_.SetOblique(oblique_);
    rubyWriter_.SetOblique(oblique_);
}

void TextLayoutObject::SetBaseFontSize(float size) {
    baseSize_ = size;
    SetFontSize(size);
}

void TextLayoutObject::SetFontSize(float size) {
    currentSize_ = size;
    ApplySize(size);
}

void TextLayoutObject::ApplySize(float size) {
    mainWriter_.SetCharacterSize(size);
    rubyWriter_.SetCharacterSize(size * rubyRatio_);
}

void TextLayoutObject::Layout(float size) {
    currentSize_ = size;
    ApplySize(size);
    layoutSizes_.push_back(static_cast<int32_t>(size));
    elements_.clear();
    boxElements_.clear();
    block_.Clear();
    characters_.ClearChars();
    TextStyle style;
    style.color = color_;
    style.characterSize = size;
    style.oblique = oblique_ ? 1 : 0;
    TagContext context(style);
    std::vector<TaggedElement> parsed;
    ParseTaggedText(text_.c_str(), static_cast<uint32_t>(text_.size()), &parsed, &context);
    ApplyStyles(&parsed, style, listener_);
    FlattenElements(parsed, listener_ != nullptr, &elements_);
    if (autoLineBreak_) {
        BreakLines(&elements_, rect_.width - (margins_[0] + margins_[2]), fitting_, measure_);
    }
    if (FeedInUse()) {
        for (const TaggedElement& element : elements_) {
            if (element.kind == TextElementKind::kTextRun) {
                characters_.AddText(element.text.data(), static_cast<uint32_t>(element.text.size()), nullptr, 0);
            } else if (element.kind == TextElementKind::kRuby) {
                const bool withRuby = rubyVisible_ && !element.rubyText.empty();
                characters_.AddText(element.text.data(), static_cast<uint32_t>(element.text.size()),
                                    withRuby ? element.rubyText.data() : nullptr,
                                    withRuby ? static_cast<uint32_t>(element.rubyText.size()) : 0);
            } else if (element.kind == TextElementKind::kInlineObject) {
                characters_.AddBreak();
            }
        }
    }
    TextLine* line = block_.AddLine();
    for (size_t index = 0; index < elements_.size(); ++index) {
        const TaggedElement& element = elements_[index];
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
                if (element.kind == TextElementKind::kRuby && rubyVisible_) {
                    TextStyle ruby = element.style;
                    ruby.characterSize = element.style.characterSize * rubyRatio_;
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
                    boxElements_.emplace_back(line->GetBoxes().back(), index);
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
    block_.areaWidth = rect_.width;
    block_.areaHeight = rect_.height;
    block_.marginLeft = margins_[0];
    block_.marginTop = margins_[1];
    block_.marginRight = margins_[2];
    block_.marginBottom = margins_[3];
    block_.horizontalAlignment = horizontal_;
    block_.verticalAlignment = vertical_;
    block_.fitting = fitting_;
    block_.lineSpacing = lineSpacing_;
    block_.placementMode = lineInterval_;
    block_.minimumRubyBand = rubyValueA_;
    block_.firstLineRuby = rubyAlignmentFree_ != 0;
    block_.Layout();
    BuildLineRecords();
}

void TextLayoutObject::ReleaseLaidOutElements() {
    for (TextElement* element : laidOut_) element->Release();
    laidOut_.clear();
}

void TextLayoutObject::BuildLineRecords() {
    const auto& lines = block_.GetLines();
    lineRecords_.assign(lines.size(), LineRecord{});
    ReleaseLaidOutElements();
    const QuadPoint origin = Origin();
    qel::fnd::IAllocator* allocator = font_ != nullptr ? font_->GetAllocator() : nullptr;
    if (allocator == nullptr) return;
    for (const auto& [box, index] : boxElements_) {
        const auto* boxLine = box->line;
        const auto line = std::find_if(lines.begin(), lines.end(), [boxLine](const auto& l) { return l.get() == boxLine; });
        const auto lineIndex = static_cast<uint32_t>(line - lines.begin());
        if (lineIndex >= lines.size()) continue;
        TextElement* element = MakeTextElement(allocator, elements_[index]);
        if (element == nullptr) continue;
        laidOut_.push_back(element);
        element->SetBox(box, lineIndex);
        if (element->GetKind() == TextElementKind::kRuby) {
            auto* ruby = static_cast<RubyElement*>(element);
            ruby->SetBaseSize(box->advance, box->characterSize);
            ruby->SetRubySize(box->rubyWidth, box->rubyHeight);
            ruby->SetRubyGap(rubyValueB_ * rubyRatio_);
        }
        CharacterRecord record;
        if (!TextElement::Emit(*element, &record)) continue;
        for (TextRect* rect : {&record.boxA, &record.boxB}) {
            rect->x += origin.x;
            rect->y += origin.y;
        }
        record.offset.x += origin.x;
        record.offset.y += origin.y;
        lineRecords_[lineIndex].records.push_back(record);
    }
}

void TextLayoutObject::SetText(const char16_t* text, uint32_t length) {
    textSet_ = false;
    text_.assign(text, length);
    layoutSizes_.clear();
    if (currentSize_ != baseSize_) {
        Layout(currentSize_);
    } else {
        FitText();
    }
    textSet_ = true;
}

void TextLayoutObject::FitText() {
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
    ApplySize(currentSize_);
}

void TextLayoutObject::RecordText(TextWriter& writer, QuadPoint origin, TextWriter* ruby) const {
    writer.Clear();
    const bool withRuby = ruby != nullptr && rubyVisible_;
    if (withRuby) {
        ruby->Clear();
    }
    for (const auto& [box, index] : boxElements_) {
        const TaggedElement& element = elements_[index];
        if (element.kind == TextElementKind::kInlineObject) {
            continue;  // drawn by the image's owner from its record
        }
        const TextLine* line = box->line;
        const float left = origin.x + box->scaleX * box->x + line->x;
        const float top = origin.y + box->scaleY * box->y + line->y;
        writer.SetColor(element.style.color);
        writer.SetCharacterSize(element.style.characterSize * block_.GetScaleY());
        writer.SetLetterSpacing(element.style.letterSpacing * block_.GetScaleX());
        writer.GetStyle().widthScale = block_.GetScaleX() / std::max(block_.GetScaleY(), 0.0001f);
        writer.SetPenOffset({left, top});
        writer.PrintUtf16(element.text);
        if (withRuby && element.kind == TextElementKind::kRuby && !element.rubyText.empty()) {
            // The ruby text sits on the base's band, where the block's alignment put it.
            ruby->SetColor(element.style.color);
            ruby->SetCharacterSize(std::floor(block_.GetScaleY() * element.style.characterSize * rubyRatio_));
            ruby->SetPenOffset({left + box->scaleX * box->rubyOffsetX, top - box->scaleY * box->rubyHeight});
            ruby->PrintUtf16(element.rubyText);
        }
    }
}

void TextLayoutObject::RecordText() {
    if (!textSet_) {
        return;
    }
    RecordText(mainWriter_, Origin(), &rubyWriter_);
    if (!FeedInUse()) {
        return;
    }
    std::vector<CharacterQuad> quads;
    mainWriter_.GetCharacterQuads(&quads);
    characters_.SetQuads(quads);
    quads.clear();
    if (rubyVisible_) {
        rubyWriter_.GetCharacterQuads(&quads);
        characters_.SetRubyQuads(quads);
    }
}

void TextLayoutObject::Draw(TextQuadBatch& batch, uint64_t target) {
    WriterQuadSink main(&characters_, batch.GetQuadsEmitted());
    batch.SetQuadSink(FeedInUse() ? &main : nullptr);
    mainWriter_.Draw(batch, target);
    if (rubyVisible_) {
        WriterQuadSink ruby(characters_.GetRubyHook(), batch.GetQuadsEmitted());
        batch.SetQuadSink(FeedInUse() ? &ruby : nullptr);
        rubyWriter_.Draw(batch, target);
    }
    batch.SetQuadSink(nullptr);
}

void TextLayoutObject::SetVertexSink(TextVertexSink* sink) {
    mainWriter_.SetVertexSink(sink);
    rubyWriter_.SetVertexSink(sink);
    batch_.reset();
}

bool TextLayoutObject::Draw(uint64_t target) {
    TextVertexSink* sink = mainWriter_.GetVertexSink();
    if (sink == nullptr) return false;
    if (batch_ == nullptr) batch_ = std::make_unique<TextQuadBatch>(sink);
    constexpr uint32_t kVerticesPerCharacter = 4;
    const uint32_t ruby = rubyVisible_ ? rubyWriter_.GetCharacterCount() : 0;
    batch_->Reserve(kVerticesPerCharacter * (mainWriter_.GetCharacterCount() + ruby));
    Draw(*batch_, target);
    return true;
}

TextRect TextLayoutObject::GetBounds() const {
    TextRect bounds = block_.GetStoredBounds();
    const QuadPoint origin = Origin();
    bounds.x += origin.x;
    bounds.y += origin.y;
    return bounds;
}

int32_t TextLayoutObject::GetCharacterSize() const {
    return fitting_ == TextBlockLayout::kShrink ? block_.GetFittedSize() : static_cast<int32_t>(baseSize_);
}

bool TextLayoutObject::IsFitScaled() const { return fitting_ == TextBlockLayout::kShrink && !Fits(); }

}  // namespace rk::font

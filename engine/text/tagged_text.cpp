#include "engine/text/tagged_text.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "engine/text/text_utility.h"

namespace rk::font {
namespace {

enum class PayloadKind : uint8_t { kNone, kU16, kTwoU16, kString, kLengthPrefixed, kS16 };

PayloadKind PayloadOf(uint8_t type) {
    switch (static_cast<TagType>(type)) {
        case TagType::kColor: return PayloadKind::kLengthPrefixed;
        case TagType::kVariable:
        case TagType::kRuby:
        case TagType::kInlineObject: return PayloadKind::kString;
        case TagType::kCharacterSize: return PayloadKind::kU16;
        case TagType::kLetterSpacing: return PayloadKind::kS16;
        default: return PayloadKind::kNone;
    }
}

std::string Narrow(const std::u16string& text) {
    std::string out;
    for (const char16_t c : text) {
        out.push_back(static_cast<char>(c & 0xFF));
    }
    return out;
}

TaggedElement Make(TextElementKind kind) {
    TaggedElement element;
    element.kind = kind;
    return element;
}

TaggedElement ColorElement(const TagContext::ColorEntry& entry) {
    TaggedElement element = Make(TextElementKind::kColor);
    element.color = entry.color;
    element.name = entry.name;
    return element;
}

TaggedElement ValueElement(TextElementKind kind, float value) {
    TaggedElement element = Make(kind);
    element.value = value;
    return element;
}

class Parser {
public:
    Parser(const char16_t* text, uint32_t length, std::vector<TaggedElement>* out, TagContext* context)
        : text_(text), length_(length), out_(out), context_(context) {}

    void Run() {
        uint32_t at = 0;
        while (at < length_ && text_[at] != 0) {
            if (IsTagUnit(text_[at])) {
                const uint32_t size = MeasureTag(text_ + at, length_ - at);
                if (size == 0) {
                    return;  // the payload runs past the text
                }
                ReadTag(text_ + at);
                at += size;
                AfterTag();
                continue;
            }
            at = ReadRun(at);
        }
        if (insideRuby_) {
            // A ruby never closed keeps its base text as a plain run.
            TaggedElement run = Make(TextElementKind::kTextRun);
            run.text = openRuby_.text;
            out_->push_back(std::move(run));
        }
    }

private:
    void ReadTag(const char16_t* tag) {
        const uint8_t type = GetTagType(*tag);
        if (IsClosingTag(*tag)) {
            ReadClosingTag(type);
            return;
        }
        switch (static_cast<TagType>(type)) {
            case TagType::kColor: {
                TagContext::ColorEntry entry{0, {}};
                if (!ParseColorTagValue(tag + 1, GetTagLength(*tag), &entry.color, &entry.name)) {
                    return;
                }
                if (context_ != nullptr && !insideRuby_) {
                    context_->colors.push_back(context_->currentColor);
                }
                if (context_ != nullptr) {
                    context_->currentColor = entry;
                }
                out_->push_back(ColorElement(entry));
                return;
            }
            case TagType::kVariable: {
                TaggedElement element = Make(TextElementKind::kTextVariable);
                element.name = Narrow(tag + 1);
                out_->push_back(std::move(element));
                return;
            }
            case TagType::kRuby:
                insideRuby_ = true;
                rubyOpened_ = true;
                heldRuby_ = Make(TextElementKind::kRuby);
                heldRuby_.rubyText = tag + 1;
                return;
            case TagType::kCharacterSize: {
                const auto size = static_cast<float>(tag[1]);
                if (context_ != nullptr) {
                    if (!insideRuby_) {
                        context_->sizes.push_back(context_->currentSize);
                    }
                    context_->currentSize = size;
                }
                out_->push_back(ValueElement(TextElementKind::kCharacterSize, size));
                return;
            }
            case TagType::kInlineObject: {
                TaggedElement element = Make(TextElementKind::kInlineObject);
                element.name = Narrow(tag + 1);
                out_->push_back(std::move(element));
                out_->push_back(Make(TextElementKind::kGap));
                return;
            }
            case TagType::kLetterSpacing: {
                const auto spacing = static_cast<float>(static_cast<int16_t>(tag[1]));
                if (context_ != nullptr) {
                    if (!insideRuby_) {
                        context_->spacings.push_back(context_->currentSpacing);
                    }
                    context_->currentSpacing = spacing;
                }
                out_->push_back(ValueElement(TextElementKind::kLetterSpacing, spacing));
                return;
            }
            default:
                return;
        }
    }

    void ReadClosingTag(uint8_t type) {
        if (static_cast<TagType>(type) == TagType::kRuby) {
            rubyClosed_ = insideRuby_;
            return;
        }
        if (insideRuby_ || context_ == nullptr) {
            return;
        }
        if (static_cast<TagType>(type) == TagType::kColor) {
            PopColor();
        } else if (static_cast<TagType>(type) == TagType::kCharacterSize) {
            PopValue(context_->sizes, context_->currentSize, TextElementKind::kCharacterSize);
        } else if (static_cast<TagType>(type) == TagType::kLetterSpacing) {
            PopValue(context_->spacings, context_->currentSpacing, TextElementKind::kLetterSpacing);
        }
    }

    void PopColor() {
        if (!context_->colors.empty()) {
            context_->currentColor = context_->colors.back();
            context_->colors.pop_back();
            out_->push_back(ColorElement(context_->currentColor));
        }
    }

    void PopValue(std::vector<float>& stack, float& current, TextElementKind kind) {
        if (!stack.empty()) {
            current = stack.back();
            stack.pop_back();
            out_->push_back(ValueElement(kind, current));
        }
    }

    void AfterTag() {
        if (insideRuby_ && rubyOpened_) {
            rubyOpened_ = false;
            openRuby_ = std::move(heldRuby_);
            heldRuby_ = TaggedElement{};
            if (context_ != nullptr) {
                context_->colors.push_back(context_->currentColor);
                context_->sizes.push_back(context_->currentSize);
                context_->spacings.push_back(context_->currentSpacing);
            }
        }
        if (insideRuby_ && rubyClosed_) {
            out_->push_back(std::move(openRuby_));
            openRuby_ = TaggedElement{};
            out_->push_back(Make(TextElementKind::kGap));
            insideRuby_ = false;
            rubyClosed_ = false;
            if (context_ != nullptr) {
                PopColor();
                PopValue(context_->sizes, context_->currentSize, TextElementKind::kCharacterSize);
                PopValue(context_->spacings, context_->currentSpacing, TextElementKind::kLetterSpacing);
            }
        }
    }

    // Reads plain characters up to a line feed (taken), a tag or the end.
    uint32_t ReadRun(uint32_t at) {
        const uint32_t start = at;
        bool lineFeed = false;
        while (at < length_ && text_[at] != 0 && !IsTagUnit(text_[at])) {
            ++at;
            if (text_[at - 1] == u'\n') {
                lineFeed = true;
                break;
            }
        }
        std::u16string run(text_ + start, text_ + at - (lineFeed ? 1 : 0));
        if (insideRuby_) {
            openRuby_.text += run;
            return at;
        }
        TaggedElement element = Make(TextElementKind::kTextRun);
        element.text = std::move(run);
        out_->push_back(std::move(element));
        if (lineFeed) {
            out_->push_back(Make(TextElementKind::kLineBreak));
        } else if (at < length_ && IsTagUnit(text_[at])) {
            out_->push_back(Make(TextElementKind::kGap));
        }
        return at;
    }

    const char16_t* text_;
    uint32_t length_;
    std::vector<TaggedElement>* out_;
    TagContext* context_;
    bool insideRuby_ = false;
    bool rubyOpened_ = false;
    bool rubyClosed_ = false;
    TaggedElement heldRuby_;
    TaggedElement openRuby_;
};

// What the variables of one ApplyStyles call may still add.
struct VariableBudget {
    uint32_t unitsLeft = kMaxVariableUnits;
};

void ApplyStylesAt(std::vector<TaggedElement>* elements, TextStyle& running, TextListener* listener, int32_t depth,
                   VariableBudget& budget);

void ResolveVariable(TaggedElement& element, TextStyle& running, TextListener* listener, int32_t depth,
                     VariableBudget& budget) {
    TextListener::VariableAnswer answer;
    if (listener == nullptr || depth >= kMaxVariableDepth || !listener->ResolveVariable(element.name, running, &answer)) {
        return;
    }
    if (answer.text.size() > budget.unitsLeft) return;
    const auto length = static_cast<uint32_t>(answer.text.size());
    budget.unitsLeft -= length;
    if (answer.keepTagState) {
        TagContext context(running);
        ParseTaggedText(answer.text.c_str(), length, &element.children, &context);
        if (context.currentColor.color != running.color || context.currentSize != running.characterSize) {
            TaggedElement color = Make(TextElementKind::kColor);
            color.color = running.color;
            element.children.push_back(std::move(color));
            element.children.push_back(ValueElement(TextElementKind::kCharacterSize, running.characterSize));
        }
    } else {
        ParseTaggedText(answer.text.c_str(), length, &element.children, nullptr);
    }
    TextStyle inner = running;
    ApplyStylesAt(&element.children, inner, listener, depth + 1, budget);
}

void ApplyStylesAt(std::vector<TaggedElement>* elements, TextStyle& running, TextListener* listener, int32_t depth,
                   VariableBudget& budget) {
    for (TaggedElement& element : *elements) {
        element.style = running;
        switch (element.kind) {
            case TextElementKind::kColor: {
                uint32_t resolved = 0;
                running.color = listener != nullptr && !element.name.empty() &&
                                        listener->ResolveColor(element.name, running, &resolved)
                                    ? resolved
                                    : element.color;
                break;
            }
            case TextElementKind::kCharacterSize: running.characterSize = element.value; break;
            case TextElementKind::kLetterSpacing: running.letterSpacing = element.value; break;
            case TextElementKind::kInlineObject:
                element.hasImage = listener != nullptr &&
                                   listener->ResolveObject(element.name, running, &element.width, &element.height);
                if (!element.hasImage) {
                    element.width = 0.0f;
                    element.height = 0.0f;
                }
                break;
            case TextElementKind::kTextVariable: ResolveVariable(element, running, listener, depth, budget); break;
            default: break;
        }
    }
}

}  // namespace

uint32_t MeasureTag(const char16_t* tag, uint32_t remaining) {
    if (remaining == 0) {
        return 0;
    }
    if (IsClosingTag(*tag)) {
        return 1;
    }
    uint32_t size = 1;
    switch (PayloadOf(GetTagType(*tag))) {
        case PayloadKind::kNone: size = 1; break;
        case PayloadKind::kU16:
        case PayloadKind::kS16: size = 2; break;
        case PayloadKind::kTwoU16: size = 3; break;
        case PayloadKind::kLengthPrefixed: size = 1 + GetTagLength(*tag); break;
        case PayloadKind::kString: {
            uint32_t end = 1;
            while (end < remaining && tag[end] != 0) {
                ++end;
            }
            if (end >= remaining) {
                return 0;  // no terminator inside the text
            }
            size = end + 1;
            break;
        }
    }
    return size <= remaining ? size : 0;
}

bool ParseColorTagValue(const char16_t* units, uint32_t count, uint32_t* value, std::string* name) {
    if (count < 2) {
        return false;
    }
    *value = static_cast<uint32_t>(units[0]) << 16 | units[1];
    if (count == 2) {
        return true;
    }
    if (name == nullptr) {
        return false;
    }
    for (uint32_t i = 2; i < count; ++i) {
        name->push_back(static_cast<char>(units[i] & 0xFF));
    }
    return true;
}

TagContext::TagContext(const TextStyle& style)
    : currentColor{style.color, {}}, currentSize(style.characterSize), currentSpacing(style.letterSpacing) {
    colors.reserve(16);
    sizes.reserve(16);
    spacings.reserve(16);
    colors.push_back(currentColor);
    sizes.push_back(currentSize);
    spacings.push_back(currentSpacing);
}

void ParseTaggedText(const char16_t* text, uint32_t length, std::vector<TaggedElement>* out, TagContext* context) {
    if (text == nullptr || out == nullptr) {
        return;
    }
    Parser(text, length, out, context).Run();
}

void ApplyStyles(std::vector<TaggedElement>* elements, const TextStyle& start, TextListener* listener) {
    TextStyle running = start;
    VariableBudget budget;
    ApplyStylesAt(elements, running, listener, 0, budget);
}

void FlattenElements(const std::vector<TaggedElement>& elements, bool expandVariables, std::vector<TaggedElement>* out) {
    for (const TaggedElement& element : elements) {
        if (element.kind != TextElementKind::kTextVariable) {
            out->push_back(element);
        } else if (expandVariables) {
            FlattenElements(element.children, expandVariables, out);
        }
    }
}

}  // namespace rk::font

namespace rk::font {
namespace {

TaggedElement LineBreakWithStyle(const TextStyle& style) {
    TaggedElement element;
    element.kind = TextElementKind::kLineBreak;
    element.style = style;
    return element;
}

std::u16string TrimTrailingSpaces(std::u16string text) {
    while (!text.empty() && IsSpace(text.back())) {
        text.pop_back();
    }
    return text;
}

// The characters a line keeps when it is cut in its `run`-th run at `offset`.
size_t CharactersBeforeCut(const std::vector<TaggedElement>& elements, const std::vector<size_t>& lineRuns,
                           size_t run, int32_t offset) {
    size_t count = static_cast<size_t>(std::max(offset, 0));
    for (size_t r = 0; r < run; ++r) {
        count += elements[lineRuns[r]].text.size();
    }
    return count;
}

// Lays the elements out into lines in one pass: placed elements go to `out_`; a cut sends
// the rest of the cut run and everything placed after it back to be read again on the next
// line. Nothing is inserted in the middle of a list, and every cut leaves at least one
// character on its line, so the work is bounded by the text's length.
class LineBreaker {
public:
    LineBreaker(std::vector<TaggedElement>* elements, float width, uint8_t fittingMode, TextMeasure& measure)
        : source_(elements), width_(width), fittingMode_(fittingMode), measure_(measure) {
        out_.reserve(elements->size());
    }

    void Run() {
        TaggedElement element;
        while (Next(&element)) {
            switch (element.kind) {
                case TextElementKind::kTextRun: PlaceRun(std::move(element)); break;
                case TextElementKind::kRuby:
                case TextElementKind::kInlineObject: PlaceBox(std::move(element)); break;
                case TextElementKind::kLineBreak:
                    EndLine();
                    out_.push_back(std::move(element));
                    break;
                case TextElementKind::kGap:
                    x_ += element.style.letterSpacing;
                    out_.push_back(std::move(element));
                    break;
                default: out_.push_back(std::move(element)); break;
            }
        }
        *source_ = std::move(out_);
    }

private:
    bool Next(TaggedElement* element) {
        if (!again_.empty()) {
            *element = std::move(again_.back());
            again_.pop_back();
            return true;
        }
        if (next_ >= source_->size()) {
            return false;
        }
        *element = std::move((*source_)[next_++]);
        return true;
    }

    void EndLine() {
        x_ = 0.0f;
        lineRuns_.clear();
    }

    void PlaceRun(TaggedElement run) {
        const float width = measure_.MeasureRun(run.text, run.style);
        x_ += width;
        lineRuns_.push_back(out_.size());
        out_.push_back(std::move(run));
        if (!(width_ > 0.0f && x_ > width_)) {
            return;
        }
        const TaggedElement& placed = out_.back();
        const int32_t index = measure_.FindBreakIndex(placed.text, placed.style, width - (x_ - width_));
        if (index < 0 || static_cast<size_t>(index) >= placed.text.size()) {
            return;
        }
        if (lineRuns_.size() == 1 && index == 0) {
            // Not even a character fits: the run starts the next line.
            TaggedElement moved = std::move(out_.back());
            out_.back() = LineBreakWithStyle(moved.style);
            out_.push_back(std::move(moved));
        } else {
            BreakInLine(index);
        }
        EndLine();
    }

    // Breaks the line whose last run overflows after `index` of its characters: at the break
    // the text allows (in any run of the line), else, without fitting, right there.
    void BreakInLine(int32_t index) {
        std::vector<const char16_t*> texts;
        for (const size_t run : lineRuns_) {
            texts.push_back(out_[run].text.c_str());
        }
        int32_t run = -1;
        int32_t offset = -1;
        const bool found = FindLineBreakInRuns(texts, static_cast<int32_t>(texts.size() - 1), index, &run, &offset);
        if (found && CharactersBeforeCut(out_, lineRuns_, static_cast<size_t>(run), offset) > 0) {
            Cut(lineRuns_[static_cast<size_t>(run)], static_cast<size_t>(offset));
        } else if (fittingMode_ == 0) {
            // A break before the line's first character would hand the same text back for
            // ever: the line keeps at least one character.
            const size_t last = lineRuns_.back();
            const size_t before = CharactersBeforeCut(out_, lineRuns_, lineRuns_.size() - 1, 0);
            const size_t cut = before > 0 ? static_cast<size_t>(index) : std::max<size_t>(index, 1);
            if (cut < out_[last].text.size()) {
                Cut(last, cut);
            }
        }
    }

    // Cuts placed run `at` after `offset` characters: the line ends there, and the rest of
    // the run and what was placed after it are read again.
    void Cut(size_t at, size_t offset) {
        for (size_t j = out_.size(); j-- > at + 1;) {
            again_.push_back(std::move(out_[j]));
        }
        out_.resize(at + 1);
        TaggedElement& run = out_[at];
        TaggedElement rest = run;
        rest.text = run.text.substr(std::min(offset, run.text.size()));
        run.text = TrimTrailingSpaces(run.text.substr(0, std::min(offset, run.text.size())));
        again_.push_back(std::move(rest));
        out_.push_back(LineBreakWithStyle(run.style));
    }

    void PlaceBox(TaggedElement box) {
        if (box.kind == TextElementKind::kInlineObject && !box.hasImage) {
            out_.push_back(std::move(box));
            return;
        }
        const float width = box.kind == TextElementKind::kRuby ? measure_.MeasureRun(box.text, box.style) : box.width;
        x_ += width;
        if (x_ > width_) {
            out_.push_back(LineBreakWithStyle(box.style));
            x_ = width;
            lineRuns_.clear();
        }
        out_.push_back(std::move(box));
    }

    std::vector<TaggedElement>* source_;
    size_t next_ = 0;
    std::vector<TaggedElement> again_;  // read before the source, last first
    std::vector<TaggedElement> out_;
    std::vector<size_t> lineRuns_;      // positions in out_ of the current line's runs
    float x_ = 0.0f;
    float width_;
    uint8_t fittingMode_;
    TextMeasure& measure_;
};

}  // namespace

void BreakLines(std::vector<TaggedElement>* elements, float w, uint8_t fittingMode, TextMeasure& measure) {
    LineBreaker(elements, w, fittingMode, measure).Run();
}

}  // namespace rk::font

#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/text/layout_character.h"
#include "engine/text/tagged_text.h"
#include "engine/text/text_block_layout.h"
#include "engine/text/text_writer.h"

namespace rk::font {

class ScalableFont;

// Widths of runs from a scalable font's glyph metrics (loaded for measuring where missing).
class FontTextMeasure final : public TextMeasure {
public:
    explicit FontTextMeasure(ScalableFont* font) : font_(font) {}
    float MeasureRun(const std::u16string& text, const TextStyle& style) override;
    int32_t FindBreakIndex(const std::u16string& text, const TextStyle& style, float width) override;
    [[nodiscard]] float Advance(char16_t c, float size);

private:
    ScalableFont* font_;
    // Advances by (pixel size, code): measured glyphs leave the glyph cache when no text
    // pins them, so the measure keeps what it asked for.
    std::unordered_map<uint32_t, float> advances_;
};

// Lays a tagged text out in a rectangle: parses its tags, breaks its lines, arranges them in
// a block and, in fitting mode 1, searches for the largest whole size that fits. It records
// the main text and the ruby texts into its own two writers and drives the letter feed of
// its characters.
class TextLayoutObject {
public:
    static constexpr float kDefaultRubyRatio = 0.4f;

    explicit TextLayoutObject(ScalableFont* font);
    ~TextLayoutObject();
    TextLayoutObject(const TextLayoutObject&) = delete;
    TextLayoutObject& operator=(const TextLayoutObject&) = delete;

    // Empties the laid-out text, its lines and its characters.
    void Reset();
    void SetPosition(float x, float y) { position_ = {x, y}; }
    // A rectangle at the origin of that size.
    void SetLayoutRect(float width, float height) {
        const TextRect rect{0.0f, 0.0f, width, height};
        SetLayoutRect(&rect);
    }
    // Null clears the rectangle: the text then starts at the position.
    void SetLayoutRect(const TextRect* rect);
    void SetMargins(float left, float top, float right, float bottom) {
        margins_[0] = left, margins_[1] = top, margins_[2] = right, margins_[3] = bottom;
    }
    void SetAlignment(uint32_t horizontal, uint32_t vertical) {
        horizontal_ = horizontal;
        vertical_ = vertical;
    }
    void SetFitting(uint8_t mode) { fitting_ = mode; }
    void SetFittingStepLimit(int16_t limit) { stepLimit_ = limit; }
    void SetAutoLineBreak(bool on) { autoLineBreak_ = on; }
    void SetLineSpacing(float spacing);
    void SetCharacterSpacing(float spacing);
    void SetLineIntervalMode(uint8_t mode) { lineInterval_ = mode; }
    void SetRubyEnabled(bool on) { rubyVisible_ = on; }
    // The ruby writer's only font.
    void SetRubyFont(Font* font) { rubyWriter_.SetOnlyFont(font); }
    void SetRubyRatio(float ratio) { rubyRatio_ = ratio; }
    void SetRubyValueA(float value) { rubyValueA_ = value; }
    void SetRubyValueB(float value) { rubyValueB_ = value; }
    void SetRubyAlignmentFree(uint8_t value) { rubyAlignmentFree_ = value; }
    void SetFeed(uint32_t mode, uint8_t enabled, float interval) {
        characters_.SetFeed(static_cast<int32_t>(mode), enabled != 0, interval);
    }
    void SetColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    void SetColor(uint32_t argb);
    void SetKerningEnabled(uint8_t on);
    void SetKerningMode(uint8_t mode);
    void SetOblique(uint8_t on);
    void SetBaseFontSize(float size);
    void SetFontSize(float size);
    void SetListener(TextListener* listener) {
        listener_ = listener;
        mainWriter_.SetFontChooser(listener);
    }
    void AddFont(Font* font) {
        mainWriter_.AddFont(font);
        rubyWriter_.AddFont(font);
    }
    void SetText(const char16_t* text, uint32_t length);
    void SetFeedTime(float total) { characters_.SetFeedTime(total); }
    void SetFeedSpeed(float perCharacter) { characters_.SetFeedSpeed(perCharacter); }
    void AddFeedListener(FeedListener* listener) { characters_.AddListener(listener); }
    void StartFeed(float start) { characters_.StartFeed(start, false); }
    void UpdateFeed(float dt) { characters_.UpdateFeed(dt); }
    [[nodiscard]] bool IsFeedComplete() const { return characters_.IsFeedComplete(); }

    // The fitted size in fitting mode 1, else the base size truncated.
    [[nodiscard]] int32_t GetCharacterSize() const;
    [[nodiscard]] bool IsFitScaled() const;
    [[nodiscard]] float GetCurrentSize() const { return currentSize_; }
    [[nodiscard]] const TextBlockLayout& GetBlock() const { return block_; }
    [[nodiscard]] const std::vector<TaggedElement>& GetElements() const { return elements_; }
    // The laid-out glyphs' bounds, moved to the layout rectangle (or the position).
    [[nodiscard]] TextRect GetBounds() const;
    [[nodiscard]] LayoutCharacter* GetChar(uint32_t index) const { return characters_.GetChar(index); }
    // Per line of the block, where each of its elements shows; null past the last line.
    [[nodiscard]] const LineRecord* GetLine(uint32_t index) const {
        return index < lineRecords_.size() ? &lineRecords_[index] : nullptr;
    }
    [[nodiscard]] uint32_t GetLineCount() const { return static_cast<uint32_t>(lineRecords_.size()); }
    [[nodiscard]] LineLayout& GetCharacterList() { return characters_; }
    [[nodiscard]] TextWriter& GetMainWriter() { return mainWriter_; }
    [[nodiscard]] TextWriter& GetRubyWriter() { return rubyWriter_; }

    // Records the laid-out text into the object's writers at the layout rectangle (or the
    // position) and hands the characters their quads; nothing before a text was set.
    void RecordText();
    // Draws the main text, then the ruby texts when they are shown, with the letter feed's
    // fades applied quad by quad.
    void Draw(TextQuadBatch& batch, uint64_t target);
    // The same through the object's vertex sink, with room for every recorded character;
    // false without a sink.
    bool Draw(uint64_t target);
    // Both writers hand their vertices to the sink (not owned; null for none).
    void SetVertexSink(TextVertexSink* sink);
    [[nodiscard]] TextVertexSink* GetVertexSink() const { return mainWriter_.GetVertexSink(); }
    // What the main text's recorded character `index` draws; false past the last.
    bool GetGlyphEntry(uint32_t index, GlyphDrawEntry* out) const { return mainWriter_.GetGlyphEntry(index, out); }
    // Prints the laid-out runs into the writer at their places in the block, at the fitted
    // scale, offset by `origin` (ruby texts too when a ruby writer is given and shown).
    void RecordText(TextWriter& writer, QuadPoint origin, TextWriter* ruby = nullptr) const;
    // The sizes the text was laid out at, in order (the fitting search's steps).
    [[nodiscard]] const std::vector<int32_t>& GetLayoutSizes() const { return layoutSizes_; }

private:
    void Layout(float size);
    void FitText();
    void BuildLineRecords();
    void ReleaseLaidOutElements();
    void ApplySize(float size);
    [[nodiscard]] QuadPoint Origin() const {
        return hasRect_ ? QuadPoint{rect_.x, rect_.y} : position_;
    }
    [[nodiscard]] bool Fits() const { return block_.GetScaleX() == 1.0f && block_.GetScaleY() == 1.0f; }
    [[nodiscard]] bool FeedInUse() const { return characters_.IsInUse(); }

    ScalableFont* font_;
    FontTextMeasure measure_;
    TextWriter mainWriter_;
    TextWriter rubyWriter_;
    std::unique_ptr<TextQuadBatch> batch_;
    LineLayout characters_;
    TextListener* listener_ = nullptr;
    std::u16string text_;
    bool textSet_ = false;
    std::vector<TaggedElement> elements_;
    std::vector<LineRecord> lineRecords_;
    // The element objects the line records point to, one reference each.
    std::vector<TextElement*> laidOut_;
    TextBlockLayout block_;
    std::vector<int32_t> layoutSizes_;
    // For every box of the block, the element it shows.
    std::vector<std::pair<const TextCharBox*, size_t>> boxElements_;
    QuadPoint position_{};
    TextRect rect_{};
    bool hasRect_ = false;
    float margins_[4] = {};
    uint32_t horizontal_ = 0;
    uint32_t vertical_ = 0;
    uint8_t fitting_ = 0;
    uint8_t lineInterval_ = 2;
    int16_t stepLimit_ = 2;
    bool autoLineBreak_ = false;
    bool rubyVisible_ = false;
    uint8_t rubyAlignmentFree_ = 1;
    float lineSpacing_ = 0.0f;
    float characterSpacing_ = 0.0f;
    float rubyRatio_ = kDefaultRubyRatio;
    float rubyValueA_ = 0.0f;
    float rubyValueB_ = 0.0f;
    float baseSize_ = 16.0f;
    float currentSize_ = 16.0f;
    uint32_t color_ = 0xFFFFFFFFu;
    bool oblique_ = false;
    bool kerning_ = false;
    uint8_t kerningMode_ = 1;
};

}  // namespace rk::font

#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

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
// a block and, in fitting mode 1, searches for the largest whole size that fits.
class TextLayoutObject {
public:
    explicit TextLayoutObject(ScalableFont* font) : font_(font), measure_(font) {}

    void SetLayoutRect(float width, float height) {
        width_ = width;
        height_ = height;
    }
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
    void SetLineSpacing(float spacing) { lineSpacing_ = spacing; }
    void SetBaseFontSize(float size) { baseSize_ = currentSize_ = size; }
    void SetFontSize(float size) { currentSize_ = size; }
    void SetColor(uint32_t argb) { color_ = argb; }
    void SetListener(TextListener* listener) { listener_ = listener; }
    void SetText(const char16_t* text, uint32_t length);

    // The fitted size in fitting mode 1, else the base size truncated.
    [[nodiscard]] int32_t GetCharacterSize() const;
    [[nodiscard]] bool IsFitScaled() const;
    [[nodiscard]] float GetCurrentSize() const { return currentSize_; }
    [[nodiscard]] const TextBlockLayout& GetBlock() const { return block_; }
    [[nodiscard]] const std::vector<TextElement>& GetElements() const { return elements_; }
    // Prints the laid-out runs into the writer at their places in the block, at the fitted
    // scale, offset by the layout rectangle's origin.
    void RecordText(TextWriter& writer, QuadPoint origin) const;
    // The sizes the text was laid out at, in order (the fitting search's steps).
    [[nodiscard]] const std::vector<int32_t>& GetLayoutSizes() const { return layoutSizes_; }

private:
    void Layout(float size);
    [[nodiscard]] bool Fits() const { return block_.GetScaleX() == 1.0f && block_.GetScaleY() == 1.0f; }

    ScalableFont* font_;
    FontTextMeasure measure_;
    TextListener* listener_ = nullptr;
    std::u16string text_;
    std::vector<TextElement> elements_;
    TextBlockLayout block_;
    std::vector<int32_t> layoutSizes_;
    // For every box of the block, the element it shows.
    std::vector<std::pair<const TextCharBox*, size_t>> boxElements_;
    float width_ = 0.0f;
    float height_ = 0.0f;
    float margins_[4] = {};
    uint32_t horizontal_ = 0;
    uint32_t vertical_ = 0;
    uint8_t fitting_ = 0;
    int16_t stepLimit_ = 2;
    bool autoLineBreak_ = false;
    float lineSpacing_ = 0.0f;
    float baseSize_ = 16.0f;
    float currentSize_ = 16.0f;
    uint32_t color_ = 0xFFFFFFFFu;
};

}  // namespace rk::font

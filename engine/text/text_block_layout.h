#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace rk::font {

class TextLine;

// One character, inline image or ruby base of a laid-out text.
struct TextCharBox {
    TextLine* line = nullptr;
    float advance = 0.0f;
    float height = 0.0f;
    float rubyWidth = 0.0f;
    float rubyHeight = 0.0f;
    float rubyOffsetX = 0.0f;
    float rubyOffsetY = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float verticalOffset = 0.0f;
    bool hasTrailingExtra = false;
    bool isImage = false;
    float trailingExtra = 0.0f;
    float characterSize = 0.0f;
    float inkTop = 0.0f;
    float inkBottom = 0.0f;
};

struct TextRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// One line of boxes, aligned and measured by the block.
class TextLine {
public:
    struct Box {
        float top = 0.0f;
        float bottom = 0.0f;
    };

    void AddChar(TextCharBox* box);
    [[nodiscard]] float GetWidth() const;
    void ComputeMetrics();
    void Align(uint32_t mode, float areaWidth, float widest, float left, float right, float scaleX);
    [[nodiscard]] const std::vector<TextCharBox*>& GetBoxes() const { return boxes_; }

    float x = 0.0f;
    float y = 0.0f;
    float rubyBand = 0.0f;
    float ascent = 0.0f;
    float glyphTop = 0.0f;
    float glyphBottom = 0.0f;
    float topOverhang = 0.0f;
    float descent = 0.0f;
    float inkTop = 0.0f;
    float inkBottom = 0.0f;
    Box boxes[2];
    float rubyLeft = 0.0f;
    float rubyRight = 0.0f;

private:
    void AlignLeft(float rubyStart);
    void AlignRight(float scaleX);

    std::vector<TextCharBox*> boxes_;
};

// Places the lines of a text in its area: horizontal alignment with ruby spacing, line
// metrics, vertical stacking and alignment, and shrinking or squeezing to fit.
class TextBlockLayout {
public:
    enum Fitting : uint8_t { kNoFitting = 0, kShrink = 1, kSqueeze = 2 };

    TextLine* AddLine();
    [[nodiscard]] TextLine* GetLastLine() { return lines_.empty() ? nullptr : lines_.back().get(); }
    // Boxes live as long as the block (until Clear).
    TextCharBox* AddBox(const TextCharBox& box);
    void Clear();
    void SetFontSize(int32_t size) { baseSize_ = fittedSize_ = size; }
    void Layout();
    void Arrange();
    void PlaceLines();
    [[nodiscard]] TextRect GetBounds(int32_t box) const;
    void ShrinkToFit();
    void SetScaleX(float scale);

    [[nodiscard]] const std::vector<std::unique_ptr<TextLine>>& GetLines() const { return lines_; }
    [[nodiscard]] int32_t GetFittedSize() const { return fittedSize_; }
    [[nodiscard]] float GetScaleX() const { return scaleX_; }
    [[nodiscard]] float GetScaleY() const { return scaleY_; }
    [[nodiscard]] const TextRect& GetStoredBounds() const { return bounds_; }

    float areaWidth = 0.0f;
    float areaHeight = 0.0f;
    float lineSpacing = 0.0f;
    float minimumRubyBand = 0.0f;
    float marginLeft = 0.0f;
    float marginTop = 0.0f;
    float marginRight = 0.0f;
    float marginBottom = 0.0f;
    uint32_t horizontalAlignment = 0;
    uint32_t verticalAlignment = 0;
    uint8_t fitting = kNoFitting;
    uint8_t placementMode = 2;
    bool firstLineRuby = true;
    bool shrinkDisabled = false;

private:
    void SetScale(float x, float y);
    [[nodiscard]] float Band(const TextLine& line) const;
    void PushPastImages(size_t index);

    std::vector<std::unique_ptr<TextLine>> lines_;
    std::vector<std::unique_ptr<TextCharBox>> boxStore_;
    int32_t baseSize_ = 0;
    int32_t fittedSize_ = 0;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float firstTopOverhang_ = 0.0f;
    TextRect bounds_;
};

}  // namespace rk::font

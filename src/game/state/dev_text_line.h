#pragma once
#include <cstdint>

#include "src/game/state/dev_overlay_links.h"

namespace app::dbg {

// A developer text line that keeps its text and settings without drawing them: the writer
// the overlay uses when the developer tools provide none.
class DevTextLine final : public DevTextWriter {
public:
    static constexpr uint32_t kMaxText = 256;

    explicit DevTextLine(qel::fnd::IAllocator* allocator) : DevTextWriter(allocator) {}

    void Clear() override;
    void Print(const char* text) override;
    void SetColor(uint32_t color) override { color_ = color; }
    [[nodiscard]] uint32_t GetColor() const override { return color_; }
    void SetCursor(const Point& point) override { cursor_ = point; }
    [[nodiscard]] Point GetCursor() const override { return cursor_; }
    void SetLineSpacing(float spacing) override { lineSpacing_ = spacing; }
    [[nodiscard]] float GetLineSpacing() const override { return lineSpacing_; }
    void SetFontSize(float size) override { fontSize_ = size; }
    void SetVisible(bool visible) override { visible_ = visible; }
    void Draw(void*) override {}

    [[nodiscard]] const char* GetText() const { return text_; }
    [[nodiscard]] bool IsVisible() const { return visible_; }
    [[nodiscard]] float GetFontSize() const { return fontSize_; }

private:
    char text_[kMaxText] = {};
    uint32_t length_ = 0;
    uint32_t color_ = 0xFFFFFFFF;
    Point cursor_{0.0f, 0.0f};
    float lineSpacing_ = 0.0f;
    float fontSize_ = 0.0f;
    bool visible_ = true;
};

}  // namespace app::dbg

#pragma once
#include <cstdint>
#include <string>

namespace rk::game::dmenu {

// The text writer a debug-menu line lays itself out with; the text system fills it.
class ValueTextWriter {
public:
    virtual ~ValueTextWriter() = default;
    virtual void Clear() = 0;
    virtual void SetPen(float x, float y) = 0;
    virtual void SetColor(uint32_t argb) = 0;
    virtual void Print(const char* text) = 0;
    [[nodiscard]] virtual float MeasureText(const char* text, uint32_t flags) = 0;
    [[nodiscard]] virtual float GetLineSpacing() const = 0;
};

// One line of the debug menu: its text, pen position, colour and measured size. The size
// only grows once measured, so a line whose value gets shorter keeps its place.
struct ValueText {
    ValueTextWriter* writer = nullptr;
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    uint8_t color[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    std::string text;
    uint8_t layoutDirty = 1;

    // Prints the text and records its size.
    void Layout();
    // The writer's colour of the four colour bytes b0 b1 b2 b3: b0 b3 b2 b1, high to low.
    [[nodiscard]] uint32_t GetPackedColor() const;
};

}  // namespace rk::game::dmenu

#pragma once
#include <array>
#include <cstdint>

class ResTex;

namespace Gumo::P2P {

// Draws a number or a frame count as a time with the glyphs of one digit texture, right-aligned
// at the current drawing origin. The battle history's running time draws through it.
class TimecountDraw {
public:
    // A glyph's rectangle in texels of the digit texture.
    struct Rect {
        float u = 0.0f;
        float v = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
        bool operator==(const Rect&) const = default;
    };

    static constexpr uint32_t kModeTime = 1;
    // Glyph indices besides the digits 0 to 9.
    static constexpr uint32_t kMinuteSeparator = 11;
    static constexpr uint32_t kSecondSeparator = 12;
    // The largest count a time shows: 99 minutes 59.98 seconds at 60 frames a second.
    static constexpr int32_t kLargestTimeFrames = 359'999;
    static constexpr uint32_t kMaxNumberDigits = 10;
    static constexpr uint32_t kTimeGlyphCount = 8;
    // Glyphs are 36 texels wide and placed 34 apart, so neighbours overlap by 2.
    static constexpr float kGlyphAdvance = 34.0f;

    // The glyphs of a value from the rightmost leftwards, and how many there are.
    struct Glyphs {
        std::array<uint8_t, kMaxNumberDigits> index{};
        uint32_t count = 0;
    };

    [[nodiscard]] static Rect GetDigitRect(uint32_t glyph);
    [[nodiscard]] static Glyphs NumberGlyphs(int32_t value);
    [[nodiscard]] static Glyphs TimeGlyphs(int32_t frames);

    void SetTexture(ResTex* texture) { texture_ = texture; }
    [[nodiscard]] ResTex* GetTexture() const { return texture_; }
    void SetValue(uint32_t value) { value_ = value; }
    [[nodiscard]] uint32_t GetValue() const { return value_; }
    void SetMode(uint32_t mode) { mode_ = mode; }
    [[nodiscard]] uint32_t GetMode() const { return mode_; }

    // The held value in the held mode; nothing without a texture.
    void DrawValue();
    void DrawNumber(int32_t value);
    void DrawTime(int32_t frames);
    // Leaves the drawing colour white for whoever draws next.
    void EndDraw();

private:
    void DrawGlyphs(const Glyphs& glyphs);

    ResTex* texture_ = nullptr;
    uint32_t value_ = 0;
    uint32_t mode_ = 0;
};

}  // namespace Gumo::P2P

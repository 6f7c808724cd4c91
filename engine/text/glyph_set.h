#pragma once
#include <cstdint>
#include <map>
#include <set>

namespace rk::font {

class ScalableFont;

// The characters a text needs from one font, by pixel size.
class GlyphSet {
public:
    explicit GlyphSet(ScalableFont* font) : font_(font) {}

    // Maps the character as the font draws it; a line feed is never a glyph.
    void Insert(uint16_t pixelSize, uint16_t code);
    [[nodiscard]] const std::map<uint16_t, std::set<uint16_t>>& GetCodes() const { return codes_; }
    [[nodiscard]] ScalableFont* GetFont() const { return font_; }
    [[nodiscard]] bool IsMetricsOnly() const { return metricsOnly_; }
    void SetMetricsOnly(bool metricsOnly) { metricsOnly_ = metricsOnly; }

private:
    ScalableFont* font_;
    std::map<uint16_t, std::set<uint16_t>> codes_;
    bool metricsOnly_ = false;
};

}  // namespace rk::font

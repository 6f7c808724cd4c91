#pragma once
#include <map>
#include <string>

#include "tools/game_data/data_source.h"

namespace game_data {

// A colour with straight (not premultiplied) alpha, each channel 0 to 1.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    // Towards white (amount > 0) or black (amount < 0), alpha kept.
    [[nodiscard]] Color Shaded(float amount) const;
    [[nodiscard]] Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // 0xRRGGBBAA.
    [[nodiscard]] uint32_t ToRgba() const;
    bool operator==(const Color&) const = default;
};

// The look's colours by name: the one table every recipe takes its colours from, so that a
// colour changes in one place.
class Palette {
public:
    // Reads `colours:` of the palette source.
    [[nodiscard]] bool Load(const SourceFile& file, SourceError* error);
    void Set(const std::string& name, const Color& color) { colours_[name] = color; }

    // A palette name or a literal "#RRGGBB" / "#RRGGBBAA"; a failure of the reader otherwise.
    [[nodiscard]] Color Resolve(SourceReader& reader, const YAML::Node& value) const;
    [[nodiscard]] const Color* Find(const std::string& name) const;

private:
    std::map<std::string, Color> colours_;
};

// "#RRGGBB" or "#RRGGBBAA"; false for anything else.
[[nodiscard]] bool ParseHexColor(const std::string& text, Color* color);

}  // namespace game_data

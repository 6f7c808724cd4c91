#include "tools/game_data/palette.h"

#include <algorithm>
#include <cmath>

namespace game_data {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

uint32_t ToByte(float channel) {
    return static_cast<uint32_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Color Color::Shaded(float amount) const {
    const float target = amount > 0 ? 1.0f : 0.0f;
    const float t = std::min(std::fabs(amount), 1.0f);
    return {r + (target - r) * t, g + (target - g) * t, b + (target - b) * t, a};
}

uint32_t Color::ToRgba() const { return ToByte(r) << 24 | ToByte(g) << 16 | ToByte(b) << 8 | ToByte(a); }

bool ParseHexColor(const std::string& text, Color* color) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    float channels[4] = {0, 0, 0, 1};
    for (size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
        const int high = HexDigit(text[i]);
        const int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) return false;
        channels[c] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    *color = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

bool Palette::Load(const SourceFile& file, SourceError* error) {
    SourceReader reader(file);
    const YAML::Node colours = reader.Member(file.GetRoot(), "colours");
    if (!reader.Failed() && !colours.IsMap()) reader.Fail(colours, "\"colours\" must map names to colours");
    if (!reader.Failed()) {
        for (const auto& pair : colours) {
            Color color;
            if (!ParseHexColor(reader.AsString(pair.second), &color) && !reader.Failed()) {
                reader.Fail(pair.second, "\"" + pair.first.Scalar() + "\" is not a colour of the form #RRGGBB or #RRGGBBAA");
            }
            colours_[pair.first.Scalar()] = color;
        }
    }
    if (reader.Failed()) {
        *error = reader.GetError();
        return false;
    }
    return true;
}

const Color* Palette::Find(const std::string& name) const {
    const auto found = colours_.find(name);
    return found != colours_.end() ? &found->second : nullptr;
}

Color Palette::Resolve(SourceReader& reader, const YAML::Node& value) const {
    const std::string text = reader.AsString(value);
    if (reader.Failed()) return {};
    Color color;
    if (ParseHexColor(text, &color)) return color;
    if (const Color* named = Find(text)) return *named;
    reader.Fail(value, "\"" + text + "\" is neither a palette colour nor #RRGGBB");
    return {};
}

}  // namespace game_data

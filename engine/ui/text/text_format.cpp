#include "engine/ui/text/text_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/project.h"
#include "engine/ui/orvanite/user_data.h"
#include "engine/ui/text/deco_manager.h"

namespace rk::ui {

namespace {

// Word lists are read from the value's first 63 characters.
constexpr size_t kWordListLength = 63;
constexpr float kMinimumRubyPixels = 12.0f;
constexpr float kMaximumRubyPixels = 24.0f;
constexpr char16_t kTagFirst = 0xE000;
constexpr char16_t kTagLast = 0xEFFF;
constexpr uint32_t kTagRuby = 3;

// Calls `visit` with every piece of `value` between separators.
template <class Visit>
void ForEachWord(std::string_view value, char separator, Visit&& visit) {
    size_t at = 0;
    while (at <= value.size()) {
        const size_t end = std::min(value.find(separator, at), value.size());
        if (end > at) visit(value.substr(at, end - at));
        at = end + 1;
    }
}

bool ParseInt(std::string_view text, int32_t* out) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    const auto result = std::from_chars(text.data(), text.data() + text.size(), *out);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

template <class Apply>
void WithString(const Orvanite::Cast& cast, std::string_view key, Apply&& apply) {
    const std::optional<Orvanite::UserDataValue> value = Orvanite::FindUserData(cast, key);
    if (value && value->IsString()) apply(value->text);
}

template <class Apply>
void WithNumber(const Orvanite::Cast& cast, std::string_view key, Apply&& apply) {
    const std::optional<Orvanite::UserDataValue> value = Orvanite::FindUserData(cast, key);
    if (value && !value->IsString()) apply(*value);
}

}  // namespace

bool TextFormat::Equals(const TextFormat& other) const {
    return fonts == other.fonts && rubyFont == other.rubyFont && color == other.color &&
           lineSpacing == other.lineSpacing && charSpacing == other.charSpacing && alignH == other.alignH &&
           alignV == other.alignV && fitting == other.fitting && lineInterval == other.lineInterval &&
           kerningMode == other.kerningMode && hasDeco == other.hasDeco && kerningSet == other.kerningSet &&
           autoLineBreak == other.autoLineBreak && oblique == other.oblique && rubyEnabled == other.rubyEnabled &&
           useRubyAlignmentV == other.useRubyAlignmentV && areaOffset == other.areaOffset &&
           areaWidth == other.areaWidth && areaHeight == other.areaHeight && fontSize == other.fontSize &&
           rubyRatio == other.rubyRatio && rubyValue1 == other.rubyValue1 && rubyValue2 == other.rubyValue2;
}

void ApplyColorValue(std::string_view value, TextFormat* format) {
    format->color = 0xFFFFFFFFu;
    int component = 0;
    ForEachWord(value, ',', [&](std::string_view word) {
        int32_t number = 0;
        if (component >= 3 || !ParseInt(word, &number)) {
            ++component;
            return;
        }
        const uint32_t shift = 24u - 8u * static_cast<uint32_t>(component);
        format->color = (format->color & ~(0xFFu << shift)) | ((static_cast<uint32_t>(number) & 0xFFu) << shift);
        ++component;
    });
}

void ApplyAlignmentValue(std::string_view value, TextFormat* format) {
    struct Word {
        std::string_view name;
        bool horizontal;
        uint8_t alignment;
    };
    static constexpr Word kWords[] = {
        {"left", true, 0},   {"center", true, 1}, {"right", true, 2},  {"center_left", true, 3},
        {"center_right", true, 4}, {"top", false, 0}, {"middle", false, 1}, {"bottom", false, 2},
    };
    ForEachWord(value.substr(0, kWordListLength), ' ', [&](std::string_view word) {
        for (const Word& known : kWords) {
            if (word == known.name) {
                (known.horizontal ? format->alignH : format->alignV) = known.alignment;
            }
        }
    });
}

void ApplyMarginValue(std::string_view value, TextFormat* format) {
    std::vector<int32_t> numbers;
    bool valid = true;
    ForEachWord(value.substr(0, kWordListLength), ' ', [&](std::string_view word) {
        int32_t number = 0;
        valid = valid && ParseInt(word, &number);
        numbers.push_back(number);
    });
    if (!valid) return;
    auto f = [&](size_t i) { return static_cast<float>(numbers[i]); };
    if (numbers.size() == 1) {
        format->margin = {f(0), f(0), f(0), f(0)};
    } else if (numbers.size() == 2) {
        format->margin = {f(0), f(1), f(0), f(1)};
    } else if (numbers.size() == 4) {
        format->margin = {f(0), f(1), f(2), f(3)};
    }
}

void ApplyFittingValue(std::string_view value, TextFormat* format) {
    static constexpr std::string_view kNames[] = {"none", "scale", "width", "scroll"};
    for (uint8_t i = 0; i < 4; ++i) {
        if (value == kNames[i]) format->fitting = i;
    }
}

void ApplyLineIntervalValue(std::string_view value, TextFormat* format) {
    static constexpr std::string_view kNames[] = {"fixed_by_tex", "each", "ignore_tex"};
    for (uint8_t i = 0; i < 3; ++i) {
        if (value == kNames[i]) format->lineInterval = i;
    }
}

void ApplyKerningValue(std::string_view value, TextFormat* format) {
    format->kerningSet = 1;
    format->kerningMode = value == "optical" ? 2 : 1;
}

void ApplyCastUserData(const Orvanite::Cast& cast, const TextFontResolver* fonts, const DecoManager* decos,
                       TextFormat* format) {
    WithString(cast, "FONT", [&](std::string_view name) {
        if (!name.empty() && fonts != nullptr) fonts->ResolveFontList(name, &format->fonts);
    });
    WithNumber(cast, "FONT_SIZE", [&](const Orvanite::UserDataValue& v) { format->fontSize = v.AsInt(); });
    WithString(cast, "COLOR", [&](std::string_view value) { ApplyColorValue(value, format); });
    WithNumber(cast, "DECO_INDEX", [&](const Orvanite::UserDataValue& v) {
        const int32_t index = v.AsInt();
        if (decos != nullptr && decos->GetTechParam(index) != nullptr) {
            format->decoIndex = index;
            format->hasDeco = 1;
        }
    });
    WithString(cast, "ALIGNMENT", [&](std::string_view value) { ApplyAlignmentValue(value, format); });
    WithNumber(cast, "ALIGNMENT_H", [&](const Orvanite::UserDataValue& v) { format->alignH = static_cast<uint8_t>(v.AsInt()); });
    WithNumber(cast, "ALIGNMENT_V", [&](const Orvanite::UserDataValue& v) { format->alignV = static_cast<uint8_t>(v.AsInt()); });
    WithNumber(cast, "AUTO_LINE_BREAK", [&](const Orvanite::UserDataValue& v) { format->autoLineBreak = v.AsInt() != 0; });
    WithNumber(cast, "OBLIQUE", [&](const Orvanite::UserDataValue& v) { format->oblique = v.AsInt() != 0; });
    WithString(cast, "FITTING", [&](std::string_view value) { ApplyFittingValue(value, format); });
    WithString(cast, "LINE_INTERVAL", [&](std::string_view value) { ApplyLineIntervalValue(value, format); });
    WithNumber(cast, "LINE_SPACING", [&](const Orvanite::UserDataValue& v) { format->lineSpacing = v.AsFloat(); });
    WithNumber(cast, "CHAR_SPACING", [&](const Orvanite::UserDataValue& v) { format->charSpacing = v.AsFloat(); });
    WithString(cast, "MARGIN", [&](std::string_view value) { ApplyMarginValue(value, format); });
    WithNumber(cast, "USE_RUBY_ALIGNMENT_V", [&](const Orvanite::UserDataValue& v) { format->useRubyAlignmentV = v.AsInt() != 0; });
    WithString(cast, "KERNING", [&](std::string_view value) { ApplyKerningValue(value, format); });
    WithString(cast, "FONT_STYLE", [&](std::string_view value) { format->fontStyle = value; });
    WithString(cast, "LAYOUT_STYLE", [&](std::string_view value) { format->layoutStyle = value; });
}

void SetTextArea(float castWidth, float castHeight, TextFormat* format) {
    format->areaWidth = static_cast<int32_t>(std::max(std::fabs(castWidth), TextFormat::kMinimumArea));
    format->areaHeight = static_cast<int32_t>(std::max(std::fabs(castHeight), TextFormat::kMinimumArea));
}

bool ReadFeedSettings(const Orvanite::Cast& cast, TextFeedSettings* settings) {
    const std::optional<Orvanite::UserDataValue> feed = Orvanite::FindUserData(cast, "FEED");
    if (!feed) {
        return false;
    }
    if (feed->IsString()) {
        if (feed->text == "fade") settings->mode = TextFeedSettings::kFade;
        if (feed->text == "letter") settings->mode = TextFeedSettings::kLetter;
        if (feed->text == "sb") settings->mode = TextFeedSettings::kLayer;
    }
    if (const auto time = Orvanite::FindUserData(cast, "FEED_TIME"); time && !time->IsString()) {
        settings->bySpeed = 0;
        settings->value = time->AsFloat();
    } else if (const auto speed = Orvanite::FindUserData(cast, "FEED_SPEED"); speed && !speed->IsString()) {
        settings->bySpeed = 1;
        settings->value = speed->AsFloat();
    }
    if (settings->mode != TextFeedSettings::kLayer) {
        return true;
    }
    const Orvanite::Scene* own = cast.GetLayer()->GetScene();
    const auto sceneName = Orvanite::FindUserData(cast, "FEED_SCENE");
    settings->sceneName = sceneName && sceneName->IsString() ? std::string(sceneName->text) : std::string(own->GetName());
    const auto layerName = Orvanite::FindUserData(cast, "FEED_LAYER");
    if (!layerName || !layerName->IsString()) {
        return false;
    }
    settings->layerName = layerName->text;
    const Orvanite::Scene* scene = own->GetProject()->FindScene(settings->sceneName);
    return scene != nullptr && scene->FindLayer(settings->layerName) != nullptr;
}

float EffectiveRubyRatio(int32_t fontSize, float rubyRatio) {
    if (fontSize <= 0) {
        return rubyRatio;
    }
    const float size = static_cast<float>(fontSize);
    if (rubyRatio * size < kMinimumRubyPixels) return kMinimumRubyPixels / size;
    if (rubyRatio * size > kMaximumRubyPixels) return kMaximumRubyPixels / size;
    return rubyRatio;
}

int32_t RubyGlyphSize(int32_t fontSize, float rubyRatio, float rasterScale) {
    const auto size = static_cast<int32_t>(static_cast<float>(fontSize) * rubyRatio);
    const auto smallest = static_cast<int32_t>(kMinimumRubyPixels * rasterScale);
    const auto largest = static_cast<int32_t>(kMaximumRubyPixels * rasterScale);
    return std::clamp(size, std::min(smallest, largest), largest);
}

void CollectRubyCharacters(std::u16string_view text, std::u16string* out) {
    size_t at = 0;
    while (at < text.size() && text[at] != 0) {
        const char16_t unit = text[at];
        if (unit < kTagFirst || unit > kTagLast) {
            ++at;
            continue;
        }
        const bool closing = (unit & 0x10) != 0;
        const size_t length = closing ? 0 : (unit >> 5) & 0x7F;
        if (!closing && (unit & 0xF) == kTagRuby) {
            for (size_t i = at + 1; i < std::min(at + 1 + length, text.size()); ++i) {
                if (text[i] != 0) out->push_back(text[i]);
            }
        }
        at += 1 + length;
    }
}

}  // namespace rk::ui

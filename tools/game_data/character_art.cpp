#include "tools/game_data/character_art.h"

#include <cstdio>
#include <set>

namespace game_data {
namespace {

constexpr int32_t kMaxCharacterId = 255;

Color Named(const Palette& palette, const char* name, const Color& fallback) {
    const Color* found = palette.Find(name);
    return found != nullptr ? *found : fallback;
}

const std::pair<const char*, BlobMark> kEmblemMarks[] = {
    {"circle", BlobMark::kCircle}, {"triangle", BlobMark::kTriangle}, {"square", BlobMark::kSquare},
    {"diamond", BlobMark::kDiamond}, {"star", BlobMark::kStar}, {"cross", BlobMark::kCross},
};

std::string Numbered(const char* stem, int32_t id) {
    char text[48];
    std::snprintf(text, sizeof(text), "%s_%02d", stem, id);
    return text;
}

}  // namespace

std::string PortraitName(int32_t id) { return Numbered("chara_portrait", id); }
std::string SecondVoicePortraitName(int32_t id) { return PortraitName(id) + "_voice2"; }

CharacterLook SecondVoiceLook(const CharacterLook& look) {
    CharacterLook second = look;
    second.color = look.secondColor;
    second.hair = look.secondHair;
    second.hasSecondVoice = false;
    return second;
}
std::string EmblemName(int32_t id) { return Numbered("chara_emblem", id); }

std::string FieldPlateName(int32_t id) {
    char text[32];
    std::snprintf(text, sizeof(text), "field_c%02d", id);
    return text;
}

std::string CharacterPictureName(const std::string& stem, int32_t id) {
    char number[8];
    std::snprintf(number, sizeof(number), "%02d", id + 1);
    return stem + number;
}

bool ReadCharacters(const SourceFile& file, const Palette& palette, std::vector<CharacterLook>* looks,
                    SourceError* error) {
    SourceReader reader(file);
    reader.OnlyKeys(file.GetRoot(), {"characters"});
    const YAML::Node list = reader.SequenceOr(file.GetRoot(), "characters");
    std::set<int32_t> ids;
    for (size_t i = 0; !reader.Failed() && i < list.size(); ++i) {
        const YAML::Node node = list[i];
        reader.OnlyKeys(node, {"id", "colour", "hair", "skin", "emblem", "second_voice"});
        CharacterLook look;
        look.id = static_cast<int32_t>(reader.Integer(node, "id", 0, kMaxCharacterId));
        if (!reader.Failed() && !ids.insert(look.id).second) reader.Fail(node, "the character id appears twice");
        look.color = palette.Resolve(reader, reader.Member(node, "colour"));
        look.hair = palette.Resolve(reader, reader.Member(node, "hair"));
        look.skin = palette.Resolve(reader, reader.Member(node, "skin"));
        if (node["second_voice"].IsDefined()) {
            const YAML::Node second = node["second_voice"];
            reader.OnlyKeys(second, {"colour", "hair"});
            look.hasSecondVoice = true;
            look.secondColor = palette.Resolve(reader, reader.Member(second, "colour"));
            look.secondHair = palette.Resolve(reader, reader.Member(second, "hair"));
        }
        const std::string emblem = reader.String(node, "emblem");
        bool known = false;
        for (const auto& [name, mark] : kEmblemMarks) {
            if (emblem == name) {
                look.emblem = mark;
                known = true;
            }
        }
        if (!reader.Failed() && !known) {
            reader.Fail(node["emblem"], "\"" + emblem + "\" is not one of circle, triangle, square, diamond, star, cross");
        }
        looks->push_back(look);
    }
    if (reader.Failed()) {
        *error = reader.GetError();
        return false;
    }
    return true;
}

TextureImage DrawPortrait(const CharacterLook& look, const Palette& palette) {
    constexpr float s = kPortraitSize;
    const Color outline = Named(palette, "panel_outline", Color{0.16f, 0.18f, 0.27f, 1.0f});
    Canvas canvas(kPortraitSize, kPortraitSize);
    Paint back;
    back.top = look.color.Shaded(0.55f);
    back.bottom = look.color.Shaded(0.2f);
    back.outline = outline;
    back.outlineWidth = 2.0f;
    canvas.Draw(RoundedRect(1, 1, s - 2, s - 2, 12), back);

    Paint shoulders;
    shoulders.top = look.color;
    shoulders.bottom = look.color.Shaded(-0.25f);
    shoulders.bevelWidth = 6.0f;
    shoulders.outline = outline;
    shoulders.outlineWidth = 2.0f;
    canvas.Draw(RoundedRect(s * 0.18f, s * 0.72f, s * 0.64f, s * 0.5f, s * 0.2f), shoulders);

    Paint hairBack;
    hairBack.top = look.hair;
    hairBack.bottom = look.hair.Shaded(-0.3f);
    hairBack.outline = outline;
    hairBack.outlineWidth = 2.0f;
    canvas.Draw(Ellipse(s * 0.5f, s * 0.42f, s * 0.27f, s * 0.28f), hairBack);

    Paint face;
    face.top = look.skin.Shaded(0.1f);
    face.bottom = look.skin.Shaded(-0.08f);
    face.bevelWidth = 5.0f;
    face.bevelStrength = 0.2f;
    face.outline = outline;
    face.outlineWidth = 2.0f;
    canvas.Draw(Ellipse(s * 0.5f, s * 0.5f, s * 0.21f, s * 0.23f), face);

    Paint fringe;
    fringe.top = look.hair.Shaded(0.1f);
    fringe.bottom = look.hair;
    fringe.outline = outline;
    fringe.outlineWidth = 2.0f;
    canvas.Draw(Ellipse(s * 0.5f, s * 0.3f, s * 0.24f, s * 0.11f), fringe);

    Paint eye;
    eye.top = outline;
    for (const float side : {-1.0f, 1.0f}) canvas.Draw(Ellipse(s * (0.5f + side * 0.085f), s * 0.5f, s * 0.025f, s * 0.04f), eye);
    Paint mouth;
    mouth.top = look.skin.Shaded(-0.45f);
    canvas.Draw(RoundedRect(s * 0.45f, s * 0.61f, s * 0.1f, s * 0.022f, s * 0.011f), mouth);

    Paint badge;
    badge.top = Named(palette, "panel", Color{0.96f, 0.95f, 0.92f, 1.0f});
    badge.outline = outline;
    badge.outlineWidth = 1.5f;
    DrawMark(canvas, look.emblem, s * 0.5f, s * 0.86f, s * 0.06f, badge);
    return {kPortraitSize, kPortraitSize, canvas.ToRgba8(), true};
}

TextureImage DrawEmblem(const CharacterLook& look, const Palette& palette) {
    constexpr float s = kEmblemSize;
    const Color outline = Named(palette, "panel_outline", Color{0.16f, 0.18f, 0.27f, 1.0f});
    Canvas canvas(kEmblemSize, kEmblemSize);
    Paint disc;
    disc.top = look.color.Shaded(0.2f);
    disc.bottom = look.color.Shaded(-0.2f);
    disc.bevelWidth = 6.0f;
    disc.bevelStrength = 0.4f;
    disc.outline = outline;
    disc.outlineWidth = 2.0f;
    canvas.Draw(Ellipse(s / 2, s / 2, s / 2 - 1, s / 2 - 1), disc);
    Paint mark;
    mark.top = Named(palette, "text_light", Color{1, 1, 1, 1});
    mark.outline = outline;
    mark.outlineWidth = 1.5f;
    DrawMark(canvas, look.emblem, s / 2, s / 2, s * 0.22f, mark);
    return {kEmblemSize, kEmblemSize, canvas.ToRgba8(), true};
}

TextureImage DrawFieldPlate(const CharacterLook& look, const Palette& palette) {
    constexpr auto w = static_cast<float>(kFieldPlateWidth);
    constexpr auto h = static_cast<float>(kFieldPlateHeight);
    const Color back = Named(palette, "background_top", Color{0.11f, 0.14f, 0.25f, 1.0f});
    Canvas canvas(kFieldPlateWidth, kFieldPlateHeight);
    Paint wash;
    wash.top = look.color.Shaded(-0.72f);
    wash.bottom = back;
    canvas.Draw(RoundedRect(0, 0, w, h, 0), wash);
    Paint mark;
    mark.top = look.color.Shaded(-0.45f);
    mark.opacity = 0.5f;
    DrawMark(canvas, look.emblem, w * 0.5f, h * 0.72f, w * 0.22f, mark);
    return {kFieldPlateWidth, kFieldPlateHeight, canvas.ToRgba8(), true};
}

}  // namespace game_data

#pragma once
#include <string>
#include <vector>

#include "tools/game_data/data_source.h"
#include "tools/game_data/palette.h"
#include "tools/game_data/texture_recipe.h"

namespace game_data {

// One character's look: the colours and the emblem's mark its generated art is drawn from.
struct CharacterLook {
    int32_t id = 0;
    Color color;
    Color hair;
    Color skin;
    BlobMark emblem = BlobMark::kStar;
    // A character whose second voice has a picture of its own: the colour and hair it is
    // drawn in.
    bool hasSecondVoice = false;
    Color secondColor;
    Color secondHair;
};

inline constexpr uint32_t kPortraitSize = 128;
inline constexpr uint32_t kEmblemSize = 64;
inline constexpr uint32_t kFieldPlateWidth = 100;
inline constexpr uint32_t kFieldPlateHeight = 180;
// The field pictures exist for the first 40 ids, the ones a player can sit in a field with.
inline constexpr int32_t kFieldPlateCharacters = 40;

// `characters:` of a character source: id, colour, hair, skin and emblem each, and for a
// character whose second voice has a picture of its own `second_voice: {colour, hair}`. Ids
// must be unique.
[[nodiscard]] bool ReadCharacters(const SourceFile& file, const Palette& palette, std::vector<CharacterLook>* looks,
                                  SourceError* error);
// A head-and-shoulders portrait and a round emblem, drawn from the look alone.
[[nodiscard]] TextureImage DrawPortrait(const CharacterLook& look, const Palette& palette);
[[nodiscard]] TextureImage DrawEmblem(const CharacterLook& look, const Palette& palette);
// The back plate of a player's field: a dark wash of the character's colour with its emblem
// faint in the lower part, spread over the 400 x 725 field.
[[nodiscard]] TextureImage DrawFieldPlate(const CharacterLook& look, const Palette& palette);
// "chara_portrait_07", "chara_emblem_07", "field_c07".
[[nodiscard]] std::string PortraitName(int32_t id);
// "chara_portrait_25_voice2": the portrait shown while the second voice is chosen.
[[nodiscard]] std::string SecondVoicePortraitName(int32_t id);
// The look of the second voice's portrait.
[[nodiscard]] CharacterLook SecondVoiceLook(const CharacterLook& look);
[[nodiscard]] std::string EmblemName(int32_t id);
[[nodiscard]] std::string FieldPlateName(int32_t id);
// A screen's own picture of a character: the stem and the id counted from 1 in two digits
// ("uiMIRVEK_chr_img" and id 6: "uiMIRVEK_chr_img07").
[[nodiscard]] std::string CharacterPictureName(const std::string& stem, int32_t id);

}  // namespace game_data

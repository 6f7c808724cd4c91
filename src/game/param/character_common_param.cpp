#include "src/game/param/character_common_param.h"

#include "engine/core/reflection/rfl_registry_filler.h"
#include "src/game/param/param_enum_values.h"
#include "src/game/param/param_record_support.h"

namespace app::rfl {
namespace {

namespace character_param {

#define PARAM_ENUMS_CharacterParam(TABLE) TABLE(Style) TABLE(CharacterResourceSuffixType)
#define PARAM_MEMBERS_CharacterParam(MEMBER, ENUM, AS) \
    ENUM(style, Style, "default style (rule set) of the character") \
    MEMBER(hasFlipedTexture, "the character has a mirrored texture") \
    ENUM(voiceChangedResSuffixType, CharacterResourceSuffixType, "texture variant used when the voice is changed")
PARAM_DEFINE_RECORD_WITH_ENUMS(CharacterParam, &CleanNothing)

}  // namespace character_param

namespace character_common_param {

#define PARAM_MEMBERS_CharacterCommonParam(MEMBER, ENUM, AS) \
    MEMBER(charaParam, "data per character", "CharacterNameCaption")
PARAM_DEFINE_RECORD(CharacterCommonParam, &CleanNothing)

}  // namespace character_common_param

}  // namespace

PARAM_TYPE_RECORD(CharacterParam, character_param)
PARAM_TYPE_RECORD(CharacterCommonParam, character_common_param)

}  // namespace app::rfl

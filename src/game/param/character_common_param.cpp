#include "src/game/param/character_common_param.h"

#include "engine/core/reflection/rfl_registry_filler.h"
#include "src/game/param/param_enum_values.h"
#include "src/game/param/param_record_support.h"

namespace app::rfl {
namespace {

using rk::fnd::RflType;

namespace character_param {

using Record = CharacterParam;

const ParamMemberAttributes kAttributes[] = {
    {"default style (rule set) of the character"},
    {"the character has a mirrored texture"},
    {"texture variant used when the voice is changed"},
};
constexpr rk::fnd::RflEnumRecord kEnums[] = {
    ParamEnum("Style", kEnumValues_Style),
    ParamEnum("CharacterResourceSuffixType", kEnumValues_CharacterResourceSuffixType),
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamEnumValue("style", &kEnums[0], RflType::kSint8, 0,
                   offsetof(Record, style), kAttributes[0]),
    ParamValue("hasFlipedTexture", RflType::kBool, 0,
               offsetof(Record, hasFlipedTexture), kAttributes[1]),
    ParamEnumValue("voiceChangedResSuffixType", &kEnums[1], RflType::kSint8, 0,
                   offsetof(Record, voiceChangedResSuffixType), kAttributes[2]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"CharacterParam", "CharacterParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace character_param

namespace character_common_param {

using Record = CharacterCommonParam;

const ParamMemberAttributes kAttributes[] = {
    {"data per character", "CharacterNameCaption"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamStruct("charaParam", &CharacterParam::kRflClass, 42,
                offsetof(Record, charaParam), kAttributes[0]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"CharacterCommonParam", "CharacterCommonParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace character_common_param

}  // namespace

constinit const rk::fnd::RflTypeRecord CharacterParam::kRflClass{
    "CharacterParam", nullptr, sizeof(CharacterParam), character_param::kEnums, 2,
    character_param::kMembers, 3, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord CharacterCommonParam::kRflClass{
    "CharacterCommonParam", nullptr, sizeof(CharacterCommonParam), nullptr, 0,
    character_common_param::kMembers, 1, nullptr, nullptr};

}  // namespace app::rfl

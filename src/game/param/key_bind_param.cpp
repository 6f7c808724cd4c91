#include "src/game/param/key_bind_param.h"

#include "engine/core/reflection/rfl_registry_filler.h"
#include "src/game/param/param_enum_values.h"
#include "src/game/param/param_record_support.h"

namespace app::rfl {
namespace {

using rk::fnd::RflType;

namespace key_direction {

using Record = KeyDirection;

const ParamMemberAttributes kAttributes[] = {
    {"input key"},
    {"direction kind of the input"},
};
constexpr rk::fnd::RflEnumRecord kEnums[] = {
    ParamEnum("InputKeyType", kEnumValues_InputKeyType),
    ParamEnum("enmDirectionInputType", kEnumValues_enmDirectionInputType),
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamEnumValue("key", &kEnums[0], RflType::kSint32, 0, offsetof(Record, key), kAttributes[0]),
    ParamEnumValue("direction", &kEnums[1], RflType::kSint32, 0,
                   offsetof(Record, direction), kAttributes[1]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"KeyDirection", "KeyDirection",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace key_direction

namespace key_bind_param {

using Record = KeyBindParam;

const ParamMemberAttributes kAttributes[] = {
    {"keys of the action"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamStruct("keyDirection", &KeyDirection::kRflClass, 2,
                offsetof(Record, keyDirection), kAttributes[0]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"KeyBindParam", "KeyBindParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace key_bind_param

namespace config_key_bind_param {

using Record = ConfigKeyBindParam;

const ParamMemberAttributes kAttributes[] = {
    {"key bindings, one per action", "GumoKeyCaption"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamStruct("keyBindParam", &KeyBindParam::kRflClass, 10,
                offsetof(Record, keyBindParam), kAttributes[0]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"ConfigKeyBindParam", "ConfigKeyBindParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace config_key_bind_param

namespace game_config_key_bind_param {

using Record = GameConfigKeyBindParam;

const ParamMemberAttributes kAttributes[] = {
    {"configuration per style", "KeyConfigTypeCaption"},
};
constexpr rk::fnd::RflMemberRecord kMembers[] = {
    ParamStruct("configKeyBindParam", &ConfigKeyBindParam::kRflClass, 9,
                offsetof(Record, configKeyBindParam), kAttributes[0]),
};
constexpr rk::fnd::RflTypeInfo kInfo{"GameConfigKeyBindParam", "GameConfigKeyBindParam",
                                     &ConstructParam<Record>, &FinishParam, &CleanNothing,
                                     sizeof(Record)};
const rk::fnd::RflClassRegistration gRegistration(Record::kRflClass, kInfo);

}  // namespace game_config_key_bind_param

}  // namespace

constinit const rk::fnd::RflTypeRecord KeyDirection::kRflClass{
    "KeyDirection", nullptr, sizeof(KeyDirection), key_direction::kEnums, 2,
    key_direction::kMembers, 2, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord KeyBindParam::kRflClass{
    "KeyBindParam", nullptr, sizeof(KeyBindParam), nullptr, 0,
    key_bind_param::kMembers, 1, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord ConfigKeyBindParam::kRflClass{
    "ConfigKeyBindParam", nullptr, sizeof(ConfigKeyBindParam), nullptr, 0,
    config_key_bind_param::kMembers, 1, nullptr, nullptr};
constinit const rk::fnd::RflTypeRecord GameConfigKeyBindParam::kRflClass{
    "GameConfigKeyBindParam", nullptr, sizeof(GameConfigKeyBindParam), nullptr, 0,
    game_config_key_bind_param::kMembers, 1, nullptr, nullptr};

}  // namespace app::rfl

#include "src/game/param/key_bind_param.h"

#include "engine/core/reflection/rfl_registry_filler.h"
#include "src/game/param/param_enum_values.h"
#include "src/game/param/param_record_support.h"

namespace app::rfl {
namespace {

namespace key_direction {

#define PARAM_ENUMS_KeyDirection(TABLE) TABLE(InputKeyType) TABLE(enmDirectionInputType)
#define PARAM_MEMBERS_KeyDirection(MEMBER, ENUM, AS) \
    ENUM(key, InputKeyType, "input key") \
    ENUM(direction, enmDirectionInputType, "direction kind of the input")
PARAM_DEFINE_RECORD_WITH_ENUMS(KeyDirection, &CleanNothing)

}  // namespace key_direction

namespace key_bind_param {

#define PARAM_MEMBERS_KeyBindParam(MEMBER, ENUM, AS) \
    MEMBER(keyDirection, "keys of the action")
PARAM_DEFINE_RECORD(KeyBindParam, &CleanNothing)

}  // namespace key_bind_param

namespace config_key_bind_param {

#define PARAM_MEMBERS_ConfigKeyBindParam(MEMBER, ENUM, AS) \
    MEMBER(keyBindParam, "key bindings, one per action", "GumoKeyCaption")
PARAM_DEFINE_RECORD(ConfigKeyBindParam, &CleanNothing)

}  // namespace config_key_bind_param

namespace game_config_key_bind_param {

#define PARAM_MEMBERS_GameConfigKeyBindParam(MEMBER, ENUM, AS) \
    MEMBER(configKeyBindParam, "configuration per style", "KeyConfigTypeCaption")
PARAM_DEFINE_RECORD(GameConfigKeyBindParam, &CleanNothing)

}  // namespace game_config_key_bind_param

}  // namespace

PARAM_TYPE_RECORD(KeyDirection, key_direction)
PARAM_TYPE_RECORD(KeyBindParam, key_bind_param)
PARAM_TYPE_RECORD(ConfigKeyBindParam, config_key_bind_param)
PARAM_TYPE_RECORD(GameConfigKeyBindParam, game_config_key_bind_param)

}  // namespace app::rfl

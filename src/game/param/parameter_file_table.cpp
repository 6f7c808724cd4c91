#include "src/game/param/parameter_file_table.h"

#include "src/game/param/ability_boss_param.h"
#include "src/game/param/ability_param.h"
#include "src/game/param/adventure_common_param.h"
#include "src/game/param/adventure_manzai_param.h"
#include "src/game/param/adventure_map_param.h"
#include "src/game/param/character_common_param.h"
#include "src/game/param/content_item_param.h"
#include "src/game/param/disconnected_device_notice_param.h"
#include "src/game/param/input_param.h"
#include "src/game/param/item_card_param.h"
#include "src/game/param/key_bind_param.h"
#include "src/game/param/lesson_skill_battle_param.h"
#include "src/game/param/tokoton_param.h"

namespace app::game {
namespace {

using namespace app::rfl;

// Files are found by name alone, so every name is distinct even where the record type is
// shared. "ablity_param" is the name the data files carry.
constexpr ParameterFileEntry kTable[kParameterFileCount] = {
    {&AbilityParam::kRflClass, "ablity_param", ""},
    {&AbilityBossParam::kRflClass, "ability_boss_param", ""},
    {&DebugAbilityParam::kRflClass, "ability_debug_param", ""},
    {&ItemCardParam::kRflClass, "item_card_param", ""},
    {&AdventureMapParam::kRflClass, "adventure_map_param", ""},
    {&AdventureManzaiParam::kRflClass, "adventure_manzai_param", ""},
    {&AdventureCommonParam::kRflClass, "adventure_common_param", ""},
    {&LessonSkillBattleParam::kRflClass, "lesson_skill_battle_param", ""},
    {&TokotonParam::kRflClass, "TokotonParam", ""},
    {&CharacterCommonParam::kRflClass, "character", ""},
    {&GameConfigKeyBindParam::kRflClass, "key_config", ""},
    {&GameConfigKeyBindParam::kRflClass, "key_config_nx_joy_left", ""},
    {&GameConfigKeyBindParam::kRflClass, "key_config_nx_joy_right", ""},
    {&ContentItemParam::kRflClass, "content_item_param", ""},
    {&InputParam::kRflClass, "input_param", ""},
    {&DisconnectedDeviceNoticeParam::kRflClass, "device_disconnection_param", ""},
};

}  // namespace

std::span<const ParameterFileEntry> GetParameterFileTable() { return kTable; }

const ParameterFileEntry& GetParameterFileEntry(ParameterFile file) {
    return kTable[static_cast<uint32_t>(file)];
}

}  // namespace app::game

#include "src/ui/teamsetting/team_setting_texts.h"

#include <cstdio>

#include "src/game/character_info.h"

namespace app::ui::teamsetting {

std::string CharacterNameKey(uint32_t id) {
    if (id >= CharacterInfo::kCharacterCount) return {};
    char key[24];
    std::snprintf(key, sizeof key, "chara_name_%02u", id);
    return key;
}

}  // namespace app::ui::teamsetting

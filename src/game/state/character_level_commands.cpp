#include "src/game/state/character_level_commands.h"

#include <algorithm>
#include <cstdlib>

#include "src/game/state/game_state.h"
#include "src/game/param/ability_param.h"
#include "src/game/param/game_config.h"

namespace app::dbg {
namespace {

constexpr uint32_t kMaxExperience = 99999999;
constexpr int32_t kMaxLevel = 99;

constexpr const char* kUp1[] = {"AddCharacterLevels", "1"};
constexpr const char* kUp5[] = {"AddCharacterLevels", "5"};
constexpr const char* kUp10[] = {"AddCharacterLevels", "10"};
constexpr const char* kDown1[] = {"AddCharacterLevels", "-1"};
constexpr const char* kDown5[] = {"AddCharacterLevels", "-5"};
constexpr const char* kDown10[] = {"AddCharacterLevels", "-10"};

constexpr DevCommand kCommands[] = {
    {"キャラレベルMAX", &SetAllCharacterLevelsMax, 0, nullptr},
    {"キャラレベルMIN", &ResetAllCharacterLevels, 0, nullptr},
    {"キャラレベル1UP", &AddCharacterLevels, 2, kUp1},
    {"キャラレベル5UP", &AddCharacterLevels, 2, kUp5},
    {"キャラレベル10UP", &AddCharacterLevels, 2, kUp10},
    {"キャラレベル1DOWN", &AddCharacterLevels, 2, kDown1},
    {"キャラレベル5DOWN", &AddCharacterLevels, 2, kDown5},
    {"キャラレベル10DOWN", &AddCharacterLevels, 2, kDown10},
};

template <class Change>
int32_t ForEachCharacter(Change change) {
    SaveMainBlock* save = GetPrimarySaveMain();
    if (save == nullptr) return -1;
    for (CharacterSkillProgress& progress : save->characterProgress) change(progress);
    return 0;
}

}  // namespace

std::span<const DevCommand> GetCharacterLevelCommands() { return kCommands; }

int32_t SetAllCharacterLevelsMax(int32_t, const char* const*) {
    return ForEachCharacter([](CharacterSkillProgress& progress) {
        progress.experience = kMaxExperience;
        progress.level = kMaxLevel;
    });
}

int32_t ResetAllCharacterLevels(int32_t, const char* const*) {
    return ForEachCharacter([](CharacterSkillProgress& progress) {
        progress.experience = 0;
        progress.level = 0;
    });
}

int32_t AddCharacterLevels(int32_t argumentCount, const char* const* arguments) {
    if (argumentCount < 2 || arguments == nullptr || arguments[1] == nullptr) return -1;
    const long delta = std::strtol(arguments[1], nullptr, 10);
    const game::GameConfig* config = game::GameConfig::GetInstance();
    const rfl::AbilityParam* ability = config != nullptr ? config->GetAbilityParam() : nullptr;
    return ForEachCharacter([&](CharacterSkillProgress& progress) {
        if (ability == nullptr) return;
        const long level = std::clamp<long>(static_cast<long>(progress.level) + delta, 0, kMaxLevel);
        progress.level = static_cast<uint8_t>(level);
        progress.experience = ability->levelUpTable.experiencePoint[level];
    });
}

}  // namespace app::dbg

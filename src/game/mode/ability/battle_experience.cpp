#include "src/game/mode/ability/battle_experience.h"

#include <algorithm>
#include <array>

#include "src/game/mode/ability/ability_boss_lookup.h"
#include "src/game/mode/ability/team_growth.h"
#include "src/game/mode/mode_context.h"
#include "src/game/param/ability_battle_param.h"
#include "src/game/param/ability_boss_param.h"
#include "src/game/param/ability_param.h"
#include "src/game/param/adventure_common_param.h"
#include "src/game/param/game_config.h"
#include "src/game/state/game_state.h"

namespace Ability {

namespace {

// Only the first forty ids are characters the unlock data can grant.
constexpr int32_t kBattleExperienceUnlockableIds = 40;
static_assert(sizeof(app::rfl::LevelUpParam::experiencePoint) == sizeof(LevelUpTable));

const app::rfl::AbilityParam* BattleExperienceAbilityParams() {
    if (const app::rfl::AbilityParam* own = Gumo::ModeContext::Current().abilityParams) return own;
    const app::game::GameConfig* config = app::game::GameConfig::GetInstance();
    return config ? config->GetAbilityParam() : nullptr;
}

ExperiencePass BattleExperiencePass(bool won, const BattleExperienceSources& sources) {
    ExperiencePass pass;
    pass.battleExperience = won ? sources.drop->winExp : sources.drop->loseExp;
    pass.noEntryRate = sources.noEntryRate;
    if (sources.team) {
        for (size_t k = 0; k < pass.members.size(); ++k) pass.members[k] = sources.team->heads[k].characterId;
    }
    return pass;
}

}  // namespace

BattleExperienceSources CurrentBattleExperienceSources() {
    BattleExperienceSources sources;
    sources.drop = app::ability::GetCurrentDropItem(app::ability::CurrentBossParams(), *GetGameState());
    if (const app::rfl::AbilityParam* params = BattleExperienceAbilityParams()) sources.levelUp = &params->levelUpTable;
    if (const app::rfl::AdventureCommonParam* story = app::ability::CurrentAdventureParams()) {
        sources.noEntryRate = story->earnExpRateNoEntryChara;
    }
    if (SaveMainBlock* save = GetPrimarySaveMain()) sources.progress = save->characterProgress;
    const uint32_t firstPlayer = 0;
    if (const GameState::PlayerSetup* setup = GetPlayerSetup(&firstPlayer)) sources.team = setup->teamData;
    sources.hasCharacter = &IsCharacterUnlockedGlobal;
    return sources;
}

bool AddBattleExperience(int32_t* levelledOutsideTeam, bool won, const BattleExperienceSources& sources) {
    if (!sources.drop || !sources.levelUp) return false;
    const size_t count = std::min(sources.progress.size(), kProgressCharacters);
    std::array<CharacterProgress, kProgressCharacters> progress{};
    std::array<bool, kProgressCharacters> owned{};
    for (size_t character = 0; character < count; ++character) {
        progress[character] = {sources.progress[character].experience, sources.progress[character].level};
        const auto id = static_cast<int32_t>(character);
        owned[character] = id < kBattleExperienceUnlockableIds && sources.hasCharacter && sources.hasCharacter(id);
    }
    LevelUpTable table{};
    std::copy(std::begin(sources.levelUp->experiencePoint), std::end(sources.levelUp->experiencePoint), table.begin());
    const int32_t levelled = AddBattleExperience(std::span(progress.data(), count), std::span(owned.data(), count),
                                                 BattleExperiencePass(won, sources), table);
    for (size_t character = 0; character < count; ++character) {
        sources.progress[character].experience = progress[character].experience;
        sources.progress[character].level = progress[character].level;
    }
    if (levelledOutsideTeam) *levelledOutsideTeam += levelled;
    return true;
}

bool AddBattleExperience(int32_t* levelledOutsideTeam, bool won) {
    return AddBattleExperience(levelledOutsideTeam, won, CurrentBattleExperienceSources());
}

}  // namespace Ability

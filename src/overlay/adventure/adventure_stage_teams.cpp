#include "src/overlay/adventure/adventure_stage_teams.h"

#include <algorithm>

#include "src/game/mode/ability/team_data_build.h"
#include "src/game/param/adventure_common_param.h"
#include "src/game/state/game_state.h"
#include "src/overlay/adventure/primary_adventure_book.h"
#include "src/ui/teamselect/skill_battle_entry.h"
#include "src/ui/teamselect/team_setup.h"

namespace app::adventure {
namespace {

namespace teamselect = app::ui::teamselect;

constexpr uint32_t kPlayerSide = 0;
constexpr uint32_t kComputerSide = 1;
constexpr uint8_t kDarkFormCharacter = 25;
constexpr uint8_t kDarkFormFlag = 1;
constexpr int8_t kFirstCardCategory = 1;
constexpr int8_t kLastCardCategory = 5;
constexpr uint8_t kCardLevelLimit = 16;
// A card of the stage is no owned card: it stands in its place under an id no owned card has.
constexpr uint16_t kStageCardMarker = 0xFF;
constexpr int32_t kMaxTeamLevel = 100;

ItemCardData StageCard(const app::rfl::ItemCardBaseDataParam& source) {
    ItemCardData card;
    card.Clear();
    card.level = source.level;
    card.categoryType = static_cast<uint8_t>(source.category);
    card.baseValue = source.baseValue;
    card.bonusFlag = source.maxLevel ? 1 : 0;
    for (uint32_t k = 0; k < ItemCardData::kSkillCount; ++k) {
        card.skills[k].skillType = static_cast<uint8_t>(source.itemSkillDatas[k].skillType);
        card.skills[k].value = source.itemSkillDatas[k].value;
    }
    const bool counts = source.category >= kFirstCardCategory && source.category <= kLastCardCategory &&
                        source.level < kCardLevelLimit;
    if (counts) card.cardId = kStageCardMarker;
    return card;
}

TeamData StageTeam(const app::rfl::AdventureAbilityBattleTeamData& row, uint32_t side, const Ability::TeamSources& sources) {
    TeamData team;
    teamselect::ClearTeamRecord(team);
    for (uint32_t m = 0; m < TeamData::kMemberCount; ++m) {
        const auto character = static_cast<uint8_t>(row.charaId[m]);
        team.heads[m].characterId = character;
        if (character == kDarkFormCharacter && row.useDarkChr25[m]) team.heads[m].flags = kDarkFormFlag;
        const app::rfl::AdventureAbilityDataSet& skill = row.charaAbility[m];
        const auto type = static_cast<uint8_t>(skill.skillType);
        int32_t level = skill.skillLevel;
        if (side == kPlayerSide) {
            // The player's members play at their own saved levels.
            team.heads[m].level = Ability::GetCharacterLevelByte(sources, character);
            level = Ability::MakeCharaSkillInfoByType(sources, character, type).specialSkillLevel;
        }
        team.extras[m] = {type, static_cast<uint8_t>(level), skill.voiceIndex};
    }
    for (uint32_t k = 0; k < TeamData::kItemCardCount; ++k) team.itemCards[k] = StageCard(row.itemCard[k]);
    const uint16_t values[] = {row.hp, row.mp, row.atk, row.def, row.rec};
    std::copy(std::begin(values), std::end(values), team.values);
    teamselect::StyleOf(team) = static_cast<uint8_t>(row.skillStyle);
    team.teamLevel = static_cast<uint8_t>(std::clamp(Ability::GetTeamStrength(team), 1, kMaxTeamLevel));
    return team;
}

}  // namespace

void SetupSkillBattleTeams(AdventureBook& book) {
    const app::rfl::AdventureAbilityBattleParam* row = FindCurrentSkillBattleParam(book);
    if (row == nullptr) return;
    const Ability::TeamSources sources = Ability::CurrentTeamSources();
    GameState::TeamTable table = *GetTeamDataTable();
    table.skillBattleTeams[teamselect::kAdventurePlayerRecord] = StageTeam(row->teamData[kPlayerSide], kPlayerSide, sources);
    table.skillBattleTeams[teamselect::kAdventureOpponentRecord] =
        StageTeam(row->teamData[kComputerSide], kComputerSide, sources);
    SetTeamDataTable(&table);
}

void SaveStageResult() {
    PrimaryAdventureBook book;
    SetupSkillBattleTeams(book.Book());
}

void RegisterAdventureStageTeams() { teamselect::SetAdventureStageTeamWriter(&SaveStageResult); }

}  // namespace app::adventure

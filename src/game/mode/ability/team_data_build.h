#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "src/game/mode/ability/team_growth.h"
#include "src/game/mode/ability/team_stats.h"
#include "src/game/state/save_blocks.h"
#include "src/game/state/team_data.h"

namespace app::rfl {
struct AbilityParam;
struct CharaPersonalStatusParam;
struct SkillTypeData;
}  // namespace app::rfl

namespace Ability {

constexpr uint8_t kNoSpecialSkill = 0xFF;
constexpr size_t kTeamMemberCount = 3;

// A character's special and automatic skill as a team carries them.
struct CharaSkillInfo {
    uint8_t characterId = kNoCharacter;
    uint8_t specialSkillId = kNoSpecialSkill;
    int32_t specialSkillLevel = -1;  // -1 while the slot is still locked
    int32_t autoSkillType = -1;
    uint8_t autoSkillLevel = 0;
    uint8_t specialSlot = 0;
};

// What the team computations read besides the team: the skill parameters (null: built-in
// defaults), the saved character progress and the owned cards (empty: nothing saved).
struct TeamSources {
    const app::rfl::AbilityParam* param = nullptr;
    std::span<const CharacterSkillProgress> progress;
    std::span<const ItemCardData> ownedCards;
};
// The loaded parameters and the primary user's save.
[[nodiscard]] TeamSources CurrentTeamSources();

// A character's skills and voices; ids outside 0..39 read the unknown entry.
[[nodiscard]] const app::rfl::SkillTypeData& GetCharaSkillType(const app::rfl::AbilityParam* param, int32_t characterId);
// Whether a special skill may be used by a team of the style (0 the blob game, 1 the
// four-block game): a skill made for one game suits that game only. Without the parameters,
// or for a type outside their table, every skill suits.
[[nodiscard]] bool IsSkillUsableWithStyle(const app::rfl::AbilityParam* param, int32_t skillType, uint8_t style);
// A character's stat range; ids outside 0..39 read the unknown entry.
[[nodiscard]] const app::rfl::CharaPersonalStatusParam& GetCharaStatus(const app::rfl::AbilityParam* param,
                                                                       int32_t characterId);

// The saved level byte of a character (0 without progress) and its level, the byte plus one
// (1 for characters without a progress entry).
[[nodiscard]] uint8_t GetCharacterLevelByte(const TeamSources& sources, uint8_t characterId);
[[nodiscard]] int32_t GetCharacterLevel(const TeamSources& sources, uint8_t characterId);

// Strength level 0..2 of special slot 0..2 at a character level, -1 while locked.
[[nodiscard]] int32_t SpecialSkillLevelAt(uint32_t slot, int32_t characterLevel);
[[nodiscard]] uint8_t AutoSkillLevelAt(int32_t characterLevel);
[[nodiscard]] int32_t GetSpecialSkillLevel(const TeamSources& sources, uint8_t characterId, uint32_t slot);
[[nodiscard]] uint8_t GetAutoSkillLevel(const TeamSources& sources, uint8_t characterId);

// The skill entry of a character with a special skill; the slot is where the skill stands in
// the character's list (the last match, 0 when it is not there).
[[nodiscard]] CharaSkillInfo MakeCharaSkillInfo(const TeamSources& sources, uint8_t characterId, uint8_t specialSkill,
                                                int32_t autoSkillType);
[[nodiscard]] CharaSkillInfo MakeCharaSkillInfoBySlot(const TeamSources& sources, uint8_t characterId, uint32_t slot);
[[nodiscard]] CharaSkillInfo MakeCharaSkillInfoByType(const TeamSources& sources, uint8_t characterId, uint8_t skill);
// A team record's skill entry for a character with a skill: the skill, its strength level at
// the character's saved level (255 while locked) and the slot it stands in. Nothing without an
// entry to fill.
void MakeSkillEntry(TeamData::MemberExtra* out, const TeamSources& sources, uint8_t characterId, uint8_t skill);

// Raises the stats by the automatic skills of three characters (255: none).
void ApplyAutoSkills(TeamStats& stats, const std::array<uint8_t, kTeamMemberCount>& characters,
                     const TeamSources& sources);
void ApplyTeamAutoSkills(TeamStats& stats, const TeamData& team, const TeamSources& sources);
// Adds the stats of the team's cards that count, with the set bonus; false for a null output.
bool SumItemCards(TeamStats* stats, std::span<const ItemCardData> cards);

// Fills a team record from a saved team: members, skill entries, style, the owned cards its
// ids name, and the team's stats.
void BuildTeamData(TeamData& team, const SavedSkillBattleTeam& saved, const TeamSources& sources);
// The team's stats: members at their levels, the cards, then the automatic skills.
bool ComputeTeamStats(const TeamData& team, TeamStats* out, const TeamSources& sources);
// The saved team's stats with its members or its cards replaced; an empty list keeps the
// saved team's. Fails unless a given list holds exactly three characters or four cards.
bool ComputeTeamStatsWith(const SavedSkillBattleTeam& saved, TeamStats* out, std::span<const uint8_t> characters,
                          std::span<const ItemCardData> cards, const TeamSources& sources);
// The stats stored in the record plus the stats of its cards.
bool GetTeamTotalStats(const TeamData& team, TeamStats* out);

[[nodiscard]] int32_t GetTeamStrength(const TeamData& team);
[[nodiscard]] int32_t GetSavedTeamStrength(const SavedSkillBattleTeam& saved, const TeamSources& sources);
// Whether some saved team is strong enough for the boss difficulty.
[[nodiscard]] bool HasTeamForBossDifficulty(int32_t difficulty, std::span<const SavedSkillBattleTeam> savedTeams,
                                            const TeamSources& sources, bool debugUnlock);

}  // namespace Ability
